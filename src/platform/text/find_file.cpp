// Finding a file by name without regard to case, as names are found on Windows.
#include <algorithm>

#include "platform/text/encoding.h"
#include "platform/text/textfile.h"

namespace vordan::text {
namespace {

namespace fs = std::filesystem;

// Lower case for ASCII and the Latin letters of Windows-1252; a byte that is no valid
// UTF-8 stands for itself, kept apart from real characters.
char32_t folded(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x0152:
    case 0x0160:
    case 0x017D:
      return c + 1;  // Œ Š Ž
    case 0x0178:
      return 0xFF;  // Ÿ
    default:
      return c;
  }
}

}  // namespace

bool sameNameNoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t ai = i, bj = j;
    const auto ca = detail::nextCodePoint(a, i);
    const auto cb = detail::nextCodePoint(b, j);
    const char32_t x = ca ? folded(*ca) : 0x110000 + static_cast<unsigned char>(a[ai]);
    const char32_t y = cb ? folded(*cb) : 0x110000 + static_cast<unsigned char>(b[bj]);
    if (x != y) return false;
  }
  return i == a.size() && j == b.size();
}

std::optional<fs::path> findFileNoCase(const fs::path& folder, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;  // the first match in name order, for a stable answer
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string entry = it->path().filename().string();
    if (entry == name) return folder / entry;
    if (sameNameNoCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

}  // namespace vordan::text
