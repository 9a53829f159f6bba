#include "server/invia_e_attendi.h"

#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_control.h"
#include "server/stato_richiesta.h"

namespace vordan {

const std::string BloccoIntestazioni =
    "Content-Type: application/x-www-form-urlencoded\r\nProxy-Connection: Keep-Alive\r\n"
    "HTTP: Protocol Version = HTTP/1.1 \r\n";

void PreparaTrasferimento(transfer::TransferControl& controllo, StatoRichiesta& richiesta) {
  richiesta.risposta.clear();
  controllo.setRequestTimeout(0);
}

void InviaEAttendi(transfer::TransferControl& controllo, const std::string& indirizzo,
                   const std::string& corpo) {
  controllo.execute(indirizzo, "POST", corpo, BloccoIntestazioni);
  while (controllo.stillExecuting()) forms::DoEvents();
}

}  // namespace vordan
