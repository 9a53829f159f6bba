#include "platform/settings/profile.h"

#include "platform/settings/file_bytes.h"
#include "platform/settings/profile_layout.h"
#include "platform/text/textfile.h"

namespace vordan::settings {

namespace {

using detail::trimBlanks;

// A value between matching quotes (double or single) comes back without them.
std::string_view withoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// What a caller's buffer of `size` characters receives: the text up to a NUL, cut to
// size - 1 characters to leave room for the terminator.
std::string intoBuffer(std::string_view bytes, int size) {
  if (size <= 0) return {};
  bytes = bytes.substr(0, bytes.find('\0'));
  bytes = bytes.substr(0, static_cast<std::size_t>(size - 1));
  return text::fromWindows1252(bytes);
}

// A name or a value that would change the file's layout when written: a line end or a
// NUL anywhere, a key that would read as a comment, a section header or another key, a
// section name that would end early.
bool breaksLayout(std::string_view section, std::string_view key, std::string_view value) {
  const auto hasLineEndOrNul = [](std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (hasLineEndOrNul(section) || hasLineEndOrNul(key) || hasLineEndOrNul(value)) return true;
  if (section.empty() || section.find(']') != std::string_view::npos) return true;
  return key.empty() || key.front() == ';' || key.front() == '[' ||
         key.find('=') != std::string_view::npos;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue,
                                    const std::filesystem::path& file, int size) {
  try {
    const std::string sectionBytes = text::toWindows1252(section);
    const std::string keyBytes = text::toWindows1252(key);
    const detail::FileBytes content = detail::readFileBytes(file);
    if (content.status == detail::FileBytes::Status::Read && !trimBlanks(keyBytes).empty()) {
      const detail::ProfileLayout layout(content.bytes);
      if (const auto value = layout.value(trimBlanks(sectionBytes), trimBlanks(keyBytes))) {
        return intoBuffer(withoutQuotes(*value), size);
      }
    }
    const std::string defaultBytes = text::toWindows1252(defaultValue);
    return intoBuffer(detail::trimTrailingBlanks(defaultBytes), size);
  } catch (...) {
    return {};
  }
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
  try {
    const std::string sectionBytes = text::toWindows1252(section);
    const std::string keyBytes = text::toWindows1252(key);
    const std::string valueBytes = text::toWindows1252(value);
    const std::string_view sectionName = trimBlanks(sectionBytes);
    const std::string_view keyName = trimBlanks(keyBytes);
    if (breaksLayout(sectionName, keyName, valueBytes)) return false;

    const detail::FileBytes content = detail::readFileBytes(file);
    if (content.status == detail::FileBytes::Status::Failed) return false;
    const detail::ProfileLayout layout(content.bytes);
    return detail::replaceFileBytes(file, layout.withValue(sectionName, keyName, valueBytes));
  } catch (...) {
    return false;
  }
}

}  // namespace vordan::settings
