/*
 * Folds case byte by byte over UTF-8 text, keeping its length, and matches '*' patterns by going
 * back to the last star seen.
 */
#include "platform/db/text_match.h"

namespace vordan::db::detail {

std::string foldCase(std::string_view utf8) {
  std::string out(utf8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE (À..Þ, but not ×) fold to U+00E0..U+00FE.
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      // The continuation byte is skipped whether it was folded or not, so it is never taken for a
      // letter: C3 88 (È) becomes C3 A8 (è).
      ++i;
    }
  }
  return out;
}

bool wildcardMatch(std::string_view text, std::string_view pattern) {
  std::size_t t = 0, p = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Only the last star is retried, swallowing one more character each time: abcd against a*d
      // fails d at b and at c, then matches at t = 3.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace vordan::db::detail
