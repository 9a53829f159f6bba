#pragma once
// The command line: --porta N --fixture DIR [--guasto MODE] [--stato FILE].
#include <filesystem>
#include <string>
#include <vector>

#include "guasti.h"

namespace standin {

struct Opzioni {
  int porta = -1;  // 0: any free port, printed on start
  std::filesystem::path fixture;
  Guasto guasto = Guasto::Nessuno;
  // Where the CIF choices written are kept between runs; empty: only while it runs.
  std::filesystem::path stato;
};

struct OpzioniLette {
  Opzioni opzioni;
  std::string errore;  // "" when the line is good
};

OpzioniLette leggiOpzioni(const std::vector<std::string>& argomenti);

inline constexpr const char* kUso =
    "uso: standin-server --porta N --fixture CARTELLA [--guasto html|errore|chiudi|lento|muto] "
    "[--stato FILE]";

}  // namespace standin
