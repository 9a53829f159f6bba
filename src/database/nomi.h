#pragma once
// Names of tables, columns and queries are compared as Jet compared them: without regard
// to the case of ASCII letters.
#include <string_view>

namespace vordan::database {

inline bool stessoNome(std::string_view a, std::string_view b) {
  auto minuscola = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscola(a[i]) != minuscola(b[i])) return false;
  return true;
}

}  // namespace vordan::database
