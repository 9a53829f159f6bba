/*
 * Converts text between Windows-1252 bytes and UTF-8. Both directions copy runs of ASCII bytes
 * unchanged and convert only the bytes between those runs. A 1252 byte becomes its character (from
 * kHighControls for 0x80 to 0x9F, its own value otherwise), written as two or three UTF-8 bytes.
 * In the other direction, nextCodePoint decodes each UTF-8 sequence strictly and the character is
 * mapped back, with '?' for an invalid sequence or for a character the code page lacks.
 */
#include "platform/text/encoding.h"

#include <array>

#include "platform/text/textfile.h"

namespace vordan::text {
namespace detail {
namespace {

// Characters of the bytes 0x80 to 0x9F; the five undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOfByte(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

// The byte of a character, or '?' when Windows-1252 has none.
char byteOfCharacter(char32_t c) {
  // Bytes 0xA0 to 0xFF map to the same code points; any other character is a search of the 32
  // table entries, e.g. U+20AC gives 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Three bytes are enough here, because every character of a Windows-1252 byte is below U+10000.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the run of ASCII bytes starting at `i`: both encodings copy it as it is.
std::size_t asciiRun(std::string_view s, std::size_t i) {
  std::size_t j = i;
  while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;
  return j - i;
}

}  // namespace

std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t length = 0;
  char32_t c = 0;
  // The limits on the second byte alone rule out overlong forms, surrogates and values above
  // U+10FFFF; later bytes only need to be continuation bytes.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the invalid branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) {
    // Moving one byte lets the next call start again at the following byte, so each bad byte
    // becomes its own '?'.
    ++i;
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (!isContinuation(byte(i + k))) {
      ++i;
      return std::nullopt;
    }
    // Example: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return c;
}

void appendUtf8FromWindows1252(std::string& out, std::string_view bytes) {
  // Room for the input plus an eighth, since non-ASCII bytes grow to two or three bytes each.
  out.reserve(out.size() + bytes.size() + bytes.size() / 8);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t run = asciiRun(bytes, i);
    out.append(bytes, i, run);
    i += run;
    if (i < bytes.size()) appendUtf8(out, characterOfByte(static_cast<unsigned char>(bytes[i++])));
  }
}

void appendWindows1252FromUtf8(std::string& out, std::string_view utf8) {
  out.reserve(out.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t run = asciiRun(utf8, i);
    out.append(utf8, i, run);
    i += run;
    // nextCodePoint reads s[i] without a bounds check, so it must not be called at the end.
    if (i == utf8.size()) break;
    const auto c = nextCodePoint(utf8, i);
    out += c ? byteOfCharacter(*c) : '?';
  }
}

}  // namespace detail

std::string fromWindows1252(std::string_view bytes) {
  std::string out;
  detail::appendUtf8FromWindows1252(out, bytes);
  return out;
}

std::string toWindows1252(std::string_view utf8) {
  std::string out;
  detail::appendWindows1252FromUtf8(out, utf8);
  return out;
}

}  // namespace vordan::text
