#include "core/esegui_e_attendi.h"

#include <utility>

#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

[[noreturn]] void nonAvviabile(const std::string& programma) {
  throw RuntimeError(errors::FileNotFound,
                     errorDescription(errors::FileNotFound) + ": " + programma);
}

}  // namespace

bool EseguiProgrammaEAttendi(const std::string& programma,
                             const std::vector<std::string>& argomenti) {
  if (programma.empty()) nonAvviabile(programma);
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
