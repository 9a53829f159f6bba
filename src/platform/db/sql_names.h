#pragma once
// Small helpers for writing SQL text: quoted identifiers and literals, and the
// case-insensitive name comparisons that Jet used for every object name.
#include <string>
#include <string_view>

namespace vordan::db::detail {

std::string quoteIdent(std::string_view name);    // "name", inner quotes doubled
std::string quoteLiteral(std::string_view text);  // 'text', inner quotes doubled
bool iequals(std::string_view a, std::string_view b);  // ASCII case-insensitive
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
std::string_view trimmed(std::string_view text);

}  // namespace vordan::db::detail
