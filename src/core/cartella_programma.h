#pragma once
// The program folder: `--cartella DIR` on the command line, else the environment
// variable VORDAN_CARTELLA, else the folder of the executable. The rest of the command
// line is the program's own argument ("DEBUG", "TEST").
#include <filesystem>
#include <string>
#include <vector>

namespace vordan {

struct RigaComando {
  std::filesystem::path cartella;  // empty when neither the option nor the variable says
  std::string argomenti;           // the remaining arguments joined by a blank
};

RigaComando leggiRigaComando(const std::vector<std::string>& argomenti);

// Decides the program folder from the command line, the environment value (may be null)
// and the executable's path.
std::filesystem::path risolviCartellaProgramma(const RigaComando& riga, const char* ambiente,
                                               const std::filesystem::path& eseguibile);

// Sets gCartellaProgramma (with its trailing "/").
void impostaCartellaProgramma(const std::filesystem::path& cartella);

// A file of the program folder by name, found without regard to case as on Windows;
// the path it would have when it does not exist.
std::filesystem::path fileNelProgramma(const std::string& nome);

// A path as the program writes it ("C:\dir\file" style separators) on this system.
std::string percorsoLocale(std::string percorso);

}  // namespace vordan
