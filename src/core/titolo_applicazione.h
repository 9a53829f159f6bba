#pragma once
// The program's name as its windows show it: the title of every message that has none of
// its own (set as the run time's default title at start) and the start of the main
// window's caption.
#include <string_view>

namespace vordan {

inline constexpr std::string_view TitoloApplicazione = "Pratovel 2001";

}  // namespace vordan
