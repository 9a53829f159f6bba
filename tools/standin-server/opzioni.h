#pragma once
// The command line: --porta N --fixture DIR [--guasto MODE].
#include <filesystem>
#include <string>
#include <vector>

#include "guasti.h"

namespace standin {

struct Opzioni {
  int porta = -1;  // 0: any free port, printed on start
  std::filesystem::path fixture;
  Guasto guasto = Guasto::Nessuno;
};

struct OpzioniLette {
  Opzioni opzioni;
  std::string errore;  // "" when the line is good
};

OpzioniLette leggiOpzioni(const std::vector<std::string>& argomenti);

inline constexpr const char* kUso =
    "uso: standin-server --porta N --fixture CARTELLA [--guasto html|errore|chiudi|lento|muto]";

}  // namespace standin
