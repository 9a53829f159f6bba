/*
 * Looks in the database for CIF shares on activities that should not carry them. When any are
 * found, it tells the user, saves the list as a report and removes the shares. The three steps are
 * supplied as replaceable operations in OperazioniQuoteCIFEscluse; the default set wires in the
 * cif functions. The shared gAttivitaCIFEscluse list in the global state links the listing to the
 * removal of listed activities. Calls run in a fixed order: clear, list, message, report, remove
 * excluded courses, then remove listed activities.
 */
#include "dossiers/quote_cif_escluse.h"

#include "cif/cif_corsi_esclusi.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/crlf.h"

namespace vordan::dossiers {

namespace {

std::string messaggio(const std::string& elenco) {
  const std::string a(text::CRLF);
  return "E' stato effettuato un controllo sulle quote parte CIF presenti nella base dati." + a +
         a + "Sono state individuate quote parte CIF su attività che non le prevedono" + a +
         "( Voucher - Corsi per Occupati con Formazione Diretta - Moduli Apprendistato)." + a +
         "Ciò è dovuto ad un mancato controllo in fase di inserimento delle precedenti "
         "versioni di Vordan" +
         a + a + "Le attività interessate sono le seguenti:" + a + elenco + a + a +
         "Tali quote parte verranno ora rimosse." + a + a + a +
         "  E' necessario verificare le pratiche coinvolte." + a;
}

std::string avvisoReport() {
  const std::string a(text::CRLF);
  return "Contenente l'elenco delle pratiche per le quali erano presenti " + a +
         "quote parte CIF su attività che non le prevedono. " + a +
         "Purtroppo, nel caso in cui per le pratiche coinvolte sia già avvenuta la stampa del "
         "consuntivo e la richiesta del revisore, " +
         a +
         "sarà necessario inviare la richiesta di sblocco del Consuntivo e verificare la nuova "
         "situazione delle quote parte.";
}

}  // namespace

// Default operations: listing, course removal and listed-activity removal, in that field order.
OperazioniQuoteCIFEscluse OperazioniQuoteCIFEsclusePredefinite() {
  return {ElencaCIFCorsiEsclusi, EliminaCIFCorsiEsclusi, EliminaCIFAttivitaElencate};
}

void ControllaQuoteParteCIF(db::Connection& connessione) {
  ControllaQuoteParteCIF(connessione, OperazioniQuoteCIFEsclusePredefinite());
}

void ControllaQuoteParteCIF(db::Connection&, const OperazioniQuoteCIFEscluse& operazioni) {
  // The removal of the listed activities must act on this listing's activities only, never
  // on what an earlier check left behind.
  stato().gAttivitaCIFEscluse.clear();
  const std::string elenco = operazioni.elenca();
  // An empty listing means nothing was found, so no message, report or removal follows.
  if (elenco.empty()) return;
  forms::MsgBox(messaggio(elenco), forms::Buttons::OK, forms::Icon::Information,
                "Vordan controllo su quote parte CIF.");
  // The report is written before any removal, so it records what is about to be removed.
  SalvaTestoSuFile("ElencoQQPPcifErrateDaRimuovere", "ResocontiVD", elenco, avvisoReport());
  operazioni.eliminaCorsiEsclusi();
  // The listed activities are removed only when the earlier steps have left entries in
  // gAttivitaCIFEscluse.
  if (!stato().gAttivitaCIFEscluse.empty()) operazioni.eliminaAttivitaElencate();
}

}  // namespace vordan::dossiers
