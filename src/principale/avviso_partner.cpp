#include "principale/avviso_partner.h"

#include "core/stato_globale.h"
#include "dossiers/report_variazioni.h"
#include "platform/forms/runtime.h"

namespace vordan {

bool AvvisaPartnerNonSelezionabili(const std::string& numPratica) {
  const StatoGlobale& s = stato();
  const std::string elenco =
      dossiers::ScriviVariazioniPartner(connessione(), s.gCartellaProgramma, numPratica);
  if (elenco.empty()) return false;
  forms::MsgBox(
      "E' stata effettuata una verifica relativa ai dati dei Partner presenti.\r\n"
      "Risultano ancora presenti giustificativi associati a Partner non più selezionabili.\r\n"
      "E' necessario correggere i giustificativi di seguito elencati.\r\n"
      "(Se i dati non saranno corretti non sarà possibile procedere alla stampa/trasmissione "
      "di dati da TM5800).\r\n\r\n" +
          elenco,
      forms::Buttons::OK, forms::Icon::Information, "Controllo Partner utilizzati.");
  return true;
}

}  // namespace vordan
