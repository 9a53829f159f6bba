#pragma once
// Trimming as the program's files and settings need it: blanks only (a tab inside a record
// is data), or blanks and tabs (the settings file's layout).
#include <string>
#include <string_view>

namespace vordan::text {

inline std::string_view trimBlanks(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

inline std::string trimmedBlanks(std::string_view text) { return std::string(trimBlanks(text)); }

inline std::string_view trimBlanksAndTabs(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace vordan::text
