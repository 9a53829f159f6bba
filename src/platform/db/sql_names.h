#pragma once
// Small helpers for writing SQL text: quoted identifiers and literals, and the
// case-insensitive name comparisons that Jet used for every object name.
#include <cstddef>
#include <string>
#include <string_view>

namespace vordan::db::detail {

std::string quoteIdent(std::string_view name);    // "name", inner quotes doubled
std::string quoteLiteral(std::string_view text);  // 'text', inner quotes doubled
bool iequals(std::string_view a, std::string_view b);  // ASCII case-insensitive
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
std::string_view trimmed(std::string_view text);

// Hash and equality of names without regard to ASCII case, for a map of names that is
// looked up with a string_view as given, without a lower-case copy of it.
struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return iequals(a, b); }
};

}  // namespace vordan::db::detail
