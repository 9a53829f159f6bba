/*
 * Converts the program's bar-separated dialog filters to Qt's form: splitOnBars cuts the text at
 * each '|', qtFileFilter reads the parts as description and pattern pairs, qtPatterns turns ';'
 * into spaces, and the entries are joined with ";;".
 */
#include "platform/forms/file_filter.h"

#include <algorithm>
#include <vector>

namespace vordan::forms {

namespace {

std::vector<std::string_view> splitOnBars(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    // Consecutive bars give empty parts; "A|*.a|B" gives "A", "*.a" and "B", the last part running
    // to the end.
    parts.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return parts;
    start = bar + 1;
  }
}

std::string qtPatterns(std::string_view patterns) {
  std::string list(patterns);
  std::replace(list.begin(), list.end(), ';', ' ');
  return list;
}

}  // namespace

std::string qtFileFilter(std::string_view programFilter) {
  if (programFilter.empty()) return {};
  const std::vector<std::string_view> parts = splitOnBars(programFilter);
  std::string filter;
  // i + 1 < size keeps whole pairs only: "Testi|*.txt;*.log|Altro" gives "Testi (*.txt *.log)".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!filter.empty()) filter += ";;";
    // A description that already shows its patterns ("Tutti i files (*.*)") keeps them
    // once: Qt would otherwise print them twice.
    const std::string description(parts[i]);
    const std::string shown = "(" + qtPatterns(parts[i + 1]) + ")";
    // "All (*.*)|*.*" gives shown "(*.*)"; the description already ends with it, so "All (*.*)"
    // goes in alone.
    const bool showsThem = description.size() >= shown.size() &&
                           description.compare(description.size() - shown.size(), shown.size(), shown) == 0;
    filter += showsThem ? description : description + " " + shown;
  }
  return filter;
}

}  // namespace vordan::forms
