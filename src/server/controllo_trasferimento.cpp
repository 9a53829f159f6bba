#include "server/controllo_trasferimento.h"

#include "platform/transfer/inet.h"

namespace vordan {

namespace {
FabbricaControllo& fabbrica() {
  static FabbricaControllo f;
  return f;
}
}  // namespace

std::unique_ptr<transfer::TransferControl> NuovoControlloTrasferimento() {
  if (fabbrica()) return fabbrica()();
  return std::make_unique<transfer::Inet>();
}

void impostaFabbricaControllo(FabbricaControllo f) { fabbrica() = std::move(f); }

}  // namespace vordan
