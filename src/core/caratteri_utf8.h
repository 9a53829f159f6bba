#pragma once
// Texts inside the program are UTF-8, while the routines that count "characters" mean
// letters as the user sees them: these helpers step over whole code points. They never
// read past the end of the text and tolerate malformed sequences (a stray continuation
// byte is taken together with the byte before it).
#include <cstddef>
#include <string_view>

namespace vordan::utf8 {

inline bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The index just past the character that starts at `pos`; the end of the text when `pos`
// is already there.
inline std::size_t afterCharacter(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && isContinuation(text[pos])) ++pos;
  return pos;
}

inline std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += isContinuation(byte) ? 0 : 1;
  return count;
}

// The byte index of character number `index` (from 0); the end of the text beyond it.
inline std::size_t byteOffset(std::string_view text, std::size_t index) {
  std::size_t pos = 0;
  while (index > 0 && pos < text.size()) {
    pos = afterCharacter(text, pos);
    --index;
  }
  return pos;
}

// Mid: `count` characters from character `start` (from 0), clipped to the text.
inline std::string_view mid(std::string_view text, std::size_t start, std::size_t count) {
  const std::size_t from = byteOffset(text, start);
  const std::string_view rest = text.substr(from);
  return rest.substr(0, byteOffset(rest, count));
}

}  // namespace vordan::utf8
