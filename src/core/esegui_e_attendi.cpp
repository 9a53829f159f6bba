#include "core/esegui_e_attendi.h"

#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {
// The shell's status when it could not find the command.
constexpr int ComandoNonTrovato = 127;
}  // namespace

bool EseguiEAttendi(const std::string& rigaComando, int /*stileFinestra*/) {
  const int esito = forms::runTime().runAndWait(rigaComando);
  if (esito < 0 || esito == ComandoNonTrovato)
    throw RuntimeError(errors::FileNotFound,
                       errorDescription(errors::FileNotFound) + ": " + rigaComando);
  return false;
}

}  // namespace vordan
