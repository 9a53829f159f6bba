#pragma once
// Whether a message or a file's text holds a part: the cases check what matters of a long
// text, not every word of it.
#include <string_view>

namespace vordan::testing {

inline bool contiene(std::string_view testo, std::string_view parte) { return testo.find(parte) != std::string_view::npos; }

}  // namespace vordan::testing
