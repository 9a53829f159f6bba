#pragma once
// Upper case as the run time's UCase gives it for the program's texts: each byte through
// the C library's toupper, so letters outside ASCII stay as they are.
#include <cctype>
#include <string>
#include <string_view>

namespace vordan::text {

inline std::string toUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace vordan::text
