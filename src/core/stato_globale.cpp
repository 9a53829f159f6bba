#include "core/stato_globale.h"

#include "core/cfileini.h"

namespace vordan {

StatoGlobale::StatoGlobale() = default;
StatoGlobale::~StatoGlobale() = default;
StatoGlobale::StatoGlobale(StatoGlobale&&) noexcept = default;
StatoGlobale& StatoGlobale::operator=(StatoGlobale&&) noexcept = default;

StatoGlobale& stato() {
  static StatoGlobale instance;
  return instance;
}

void resetStato() { stato() = StatoGlobale{}; }

}  // namespace vordan
