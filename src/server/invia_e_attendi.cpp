#include "server/invia_e_attendi.h"

#include <charconv>

#include "core/cfileini.h"
#include "platform/forms/runtime.h"
#include "platform/text/trim.h"
#include "platform/transfer/transfer_control.h"
#include "server/stato_richiesta.h"

namespace vordan {

const std::string BloccoIntestazioni =
    "Content-Type: application/x-www-form-urlencoded\r\nProxy-Connection: Keep-Alive\r\n"
    "HTTP: Protocol Version = HTTP/1.1 \r\n";

namespace {

long secondiDelleImpostazioni(const char* chiave, long predefiniti) {
  cFileINI& ini = fileINI();
  // The settings' current section is the caller's: it is left as it was.
  const std::string sezione = ini.Sezione();
  ini.setSezione("CONNESSIONE");
  const std::string valore = ini.Leggi(chiave, "");
  ini.setSezione(sezione);
  const std::string_view cifre = text::trimBlanks(valore);
  long long secondi = 0;
  const auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), secondi);
  if (fine != cifre.data() + cifre.size()) return predefiniti;
  // Too many digits for any number: a very long limit, held as the longest.
  if (errore == std::errc::result_out_of_range)
    return cifre.front() == '-' ? predefiniti : TempoLimiteMassimo;
  // No limit at all is not on offer: a silent server would hold the window for ever.
  if (errore != std::errc() || secondi <= 0) return predefiniti;
  return secondi > TempoLimiteMassimo ? TempoLimiteMassimo : static_cast<long>(secondi);
}

}  // namespace

long TempoLimiteRichiesta() {
  return secondiDelleImpostazioni(ChiaveTempoLimite, TempoLimitePredefinito);
}

long TempoMassimoRichiesta() {
  return secondiDelleImpostazioni(ChiaveTempoMassimo, TempoMassimoPredefinito);
}

void PreparaTrasferimento(transfer::TransferControl&, StatoRichiesta& richiesta) {
  richiesta.risposta.clear();
}

void InviaEAttendi(transfer::TransferControl& controllo, const std::string& indirizzo,
                   const std::string& corpo, const std::string& intestazioni) {
  controllo.setRequestTimeout(TempoLimiteRichiesta());
  controllo.setRequestDeadline(TempoMassimoRichiesta());
  controllo.execute(indirizzo, "POST", corpo, intestazioni);
  while (controllo.stillExecuting()) forms::runTime().waitEvents();
}

bool AnnullaRichiestaInCorso(transfer::TransferControl& controllo) {
  if (!controllo.stillExecuting()) return false;
  controllo.cancel();
  return true;
}

}  // namespace vordan
