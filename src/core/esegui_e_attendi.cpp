#include "core/esegui_e_attendi.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "core/visualizzatore_testo.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

[[noreturn]] void nonAvviabile(const std::string& programma) {
  throw RuntimeError(errors::FileNotFound,
                     errorDescription(errors::FileNotFound) + ": " + programma);
}

// The system editor the program hands its text files to: there is none here, so the
// program's own viewer shows the file.
bool eEditorDiSistema(const std::string& programma) {
  std::string nome = std::filesystem::path(programma).filename().string();
  std::transform(nome.begin(), nome.end(), nome.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return nome == "notepad" || nome == "notepad.exe";
}

}  // namespace

bool EseguiProgrammaEAttendi(const std::string& programma,
                             const std::vector<std::string>& argomenti) {
  if (programma.empty()) nonAvviabile(programma);
  if (eEditorDiSistema(programma)) {
    if (argomenti.empty()) nonAvviabile(programma);
    // The editor took the rest of its command line as one file name, blanks and all.
    std::string file = argomenti.front();
    for (std::size_t i = 1; i < argomenti.size(); ++i) file += " " + argomenti[i];
    VisualizzaTestoEAttendi(file);
    return false;
  }
  if (forms::runTime().runAndWait(programma, argomenti) < 0) nonAvviabile(programma);
  return false;
}

bool EseguiEAttendi(const std::string& rigaComando, int /*stileFinestra*/) {
  std::vector<std::string> parole = DividiRigaComando(rigaComando);
  if (parole.empty()) nonAvviabile(rigaComando);
  const std::string programma = std::move(parole.front());
  parole.erase(parole.begin());
  return EseguiProgrammaEAttendi(programma, parole);
}

std::vector<std::string> DividiRigaComando(const std::string& rigaComando) {
  std::vector<std::string> parole;
  std::string parola;
  bool inParola = false;  // also true for a pair of quotes with nothing between them
  bool traVirgolette = false;
  for (const char c : rigaComando) {
    if (c == '"') {
      traVirgolette = !traVirgolette;
      inParola = true;
    } else if ((c == ' ' || c == '\t') && !traVirgolette) {
      if (inParola) parole.push_back(std::move(parola));
      parola.clear();
      inParola = false;
    } else {
      parola += c;
      inParola = true;
    }
  }
  if (inParola) parole.push_back(std::move(parola));
  return parole;
}

}  // namespace vordan
