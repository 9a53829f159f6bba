#include "platform/settings/profile_layout.h"

#include <algorithm>

namespace vordan::settings::detail {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

// The upper-case letter of a Windows-1252 byte, for comparisons without regard to case.
unsigned char upperCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return upperCase(static_cast<unsigned char>(x)) == upperCase(static_cast<unsigned char>(y));
  });
}

// The section name of a header line, nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view name;
  std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
  line = trimBlanks(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
}

bool endsWithLineEnd(std::string_view bytes) {
  return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return trimTrailingBlanks(text);
}

ProfileLayout::ProfileLayout(std::string_view bytes) : bytes_(bytes) {
  // A UTF-8 byte-order mark that an editor put before the first line is not part of it,
  // or it would hide the file's first section. It stays in the file on every write.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) start_ = kByteOrderMark.size();
  std::size_t begin = start_;
  while (begin < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", begin), bytes.size());
    std::size_t next = end;
    if (next < bytes.size()) {
      const bool crLf = bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n';
      next += crLf ? 2 : 1;
    }
    lines_.push_back({begin, end, next});
    begin = next;
  }
}

std::string_view ProfileLayout::text(const Line& line) const {
  return bytes_.substr(line.begin, line.end - line.begin);
}

ProfileLayout::Place ProfileLayout::find(std::string_view section, std::string_view key) const {
  Place place;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = text(lines_[i]);
    if (const auto name = sectionName(line)) {
      if (place.header) break;  // the end of the first matching section
      if (equalNoCase(*name, section)) place.header = place.lastFilled = i;
      continue;
    }
    if (!place.header) continue;
    if (!trimBlanks(line).empty()) place.lastFilled = i;
    const auto entry = keyLine(line);
    if (!place.key && entry && equalNoCase(entry->name, key)) place.key = i;
  }
  return place;
}

std::optional<std::string_view> ProfileLayout::value(std::string_view section,
                                                     std::string_view key) const {
  const Place place = find(section, key);
  if (!place.key) return std::nullopt;
  return keyLine(text(lines_[*place.key]))->value;
}

std::string ProfileLayout::withValue(std::string_view section, std::string_view key,
                                     std::string_view value) const {
  const Place place = find(section, key);
  std::string out;
  out.reserve(bytes_.size() + section.size() + key.size() + value.size() + 8);

  if (place.key) {
    const Line& line = lines_[*place.key];
    out.append(bytes_.substr(0, line.begin));
    out.append(keyLine(text(line))->name).append("=").append(value);
    out.append(bytes_.substr(line.end));
    return out;
  }

  if (place.header) {
    const Line& after = lines_[place.lastFilled];
    out.append(bytes_.substr(0, after.next));
    if (after.next == after.end) out.append(kLineEnd);  // the file's last line had no end
    out.append(key).append("=").append(value).append(kLineEnd);
    out.append(bytes_.substr(after.next));
    return out;
  }

  out.append(bytes_);
  if (bytes_.size() > start_ && !endsWithLineEnd(bytes_)) out.append(kLineEnd);
  out.append("[").append(section).append("]").append(kLineEnd);
  out.append(key).append("=").append(value).append(kLineEnd);
  return out;
}

}  // namespace vordan::settings::detail
