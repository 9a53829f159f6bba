#pragma once
// Internal to the text module: the Windows-1252 and UTF-8 conversions, appending to a
// buffer the caller reuses.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vordan::text::detail {

void appendUtf8FromWindows1252(std::string& out, std::string_view bytes);
void appendWindows1252FromUtf8(std::string& out, std::string_view utf8);

// The character starting at `i`, moving `i` past it; for a byte that starts no valid
// UTF-8 sequence, nothing, and `i` moves one byte.
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& i);

}  // namespace vordan::text::detail
