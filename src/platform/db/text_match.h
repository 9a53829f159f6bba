#pragma once
// Text comparison as a Jet filter does it: without regard to case (ASCII letters and the
// accented Latin letters of Italian text), and LIKE patterns in which '*' stands for any
// run of characters and every other character, '%', '_' and '?' included, for itself.
#include <string>
#include <string_view>

namespace vordan::db::detail {

std::string foldCase(std::string_view utf8);
// Both arguments already folded.
bool wildcardMatch(std::string_view text, std::string_view pattern);

}  // namespace vordan::db::detail
