#pragma once
// Small text helpers of the import's file reading.
#include <string_view>

namespace vordan::import {

// Without leading and trailing blanks (spaces only, as the file's lines are trimmed).
inline std::string_view TrimBlanks(std::string_view testo) {
  const std::size_t inizio = testo.find_first_not_of(' ');
  if (inizio == std::string_view::npos) return {};
  return testo.substr(inizio, testo.find_last_not_of(' ') - inizio + 1);
}

// Whether `testo` begins with `prefisso`, ASCII letters compared without regard to case.
inline bool IniziaSenzaMaiuscole(std::string_view testo, std::string_view prefisso) {
  if (testo.size() < prefisso.size()) return false;
  for (std::size_t i = 0; i < prefisso.size(); ++i) {
    char a = testo[i], b = prefisso[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace vordan::import
