// The delegation control of a download: the file checked whole, then the replacement of
// the dossier's sub-items and the revocation in one transaction, so that a file that cannot
// be loaded never revokes a delegation.
#include "dossiers/variazioni_deleghe.h"

#include "core/record.h"
#include "dossiers/report_variazioni.h"
#include "dossiers/righe_scaricate.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// The downloaded file the control reads; the archive name below goes to the same
// EseguiControlloFileScaricato call.
constexpr const char* kFileDeleghe = "CorsiVociDelega.txt";
constexpr const char* kArchivioDeleghe = "CorsiVociDelega";

// Turns one checked line (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) into a row. The same
// prepared statement is reset and rebound for each line.
void salvaVoceDelega(db::Statement& inserisci, const RigaScaricata& riga) {
  const std::int64_t idAttivita = NumeroIntero(riga.campi[0], "IdAttivita");
  const std::string& voce = riga.campi[1];
  // An empty item is refused as a bad argument. RicaricaCorsiVociDelega rethrows it with the
  // offending line.
  if (voce.empty())
    throw db::makeError(db::errors::InvalidArgument, {}, "Campo vuoto: CodVoceSpesa.");
  // "05" and "5" name the same sub-item; "00" names none.
  const std::int64_t sottoVoce =
      NumeroIntero(TogliZeriIniziali(riga.campi[2]), "CodSottoVoceSpesa");
  inserisci.reset();
  inserisci.bind(1, Variant(idAttivita), db::JetType::Long);
  inserisci.bind(2, Variant(voce), db::JetType::Text);
  inserisci.bind(3, Variant(sottoVoce), db::JetType::Byte);
  // Steps until the statement has finished; an insert yields no rows.
  while (inserisci.step()) {
  }
}

void avvisaRevoche(const fs::path& cartella, const std::string& numPratica,
                   const std::string& elenco) {
  forms::MsgBox(
      "La situazione delle Voci di Spesa Delegabili è variata.\r\n"
      "Le quote parte delegate per le quali non è più prevista la delega sono state "
      "aggiornate\r\n"
      "(L'elenco delle variazioni è stato salvato all'interno del file\r\n" +
          (cartella / NomeReportVariazioniDeleghe(numPratica)).string() + " )\r\n\r\n" + elenco,
      forms::Buttons::OK, forms::Icon::Information, "Controllo Variazioni Partner");
}

// Every step of the control on the checked lines; the list of the shares revoked.
std::string applicaDeleghe(db::Connection& connessione, const std::vector<RigaScaricata>& righe,
                           const std::string& numPratica) {
  // commit is reached only when the delete, the reload, the list and the revocation have all
  // succeeded.
  db::Transaction transazione(connessione);
  // The dossier's old items go first, so an item the new file no longer lists does not survive the
  // reload.
  CancellaVociDelegaPratica(connessione, numPratica);
  RicaricaCorsiVociDelega(connessione, righe);
  // The list is built after the reload, so it compares against the new items; when it is empty, no
  // share is revoked.
  std::string elenco = TestoVariazioniDeleghe(connessione, numPratica);
  if (!elenco.empty()) RevocaDelegaQuote(connessione, numPratica);
  transazione.commit();
  return elenco;
}

}  // namespace

void CancellaVociDelegaPratica(db::Connection& connessione, const std::string& numPratica) {
  connessione.execute(
      "DELETE FROM CorsiVociDelega "
      "WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)",
      {Variant(numPratica)});
}

void RicaricaCorsiVociDelega(db::Connection& connessione, const std::vector<RigaScaricata>& righe) {
  // NOT EXISTS makes a line repeated in the file insert only once, instead of failing on a
  // duplicate.
  db::Statement inserisci = connessione.prepare(
      "INSERT INTO CorsiVociDelega (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) "
      "SELECT ?1, ?2, ?3 WHERE NOT EXISTS (SELECT 1 FROM CorsiVociDelega "
      "WHERE IdAttivita = ?1 AND CodVoceSpesa = ?2 AND CodSottoVoceSpesa = ?3)");
  for (const RigaScaricata& riga : righe) {
    try {
      salvaVoceDelega(inserisci, riga);
    } catch (const RuntimeError& errore) {
      // The error is raised again with the line attached, so the transaction in applicaDeleghe is
      // never committed.
      RilanciaConRiga(errore, riga);
    }
  }
}

long long RevocaDelegaQuote(db::Connection& connessione, const std::string& numPratica) {
  // Answers the number of shares set to 'N'; the dossier number is bound as the condition's ?1.
  return connessione.execute(
      "UPDATE GiustifCorsi SET QPdelegata = 'N' WHERE " + std::string(CondizioneQuoteSenzaDelega),
      {Variant(numPratica)});
}

bool ControllaVariazioniDeleghe(db::Connection& connessione, const fs::path& cartella,
                                const std::string& numPratica) {
  // Each line has 3 fields; the first callback applies the lines and answers the revoked list, and
  // the second shows that list to the operator.
  return EseguiControlloFileScaricato(
      cartella, {kFileDeleghe, kArchivioDeleghe, NomeReportVariazioniDeleghe(numPratica), 3,
                 [&](const std::vector<RigaScaricata>& righe) {
                   return applicaDeleghe(connessione, righe, numPratica);
                 },
                 [&](const std::string& elenco) { avvisaRevoche(cartella, numPratica, elenco); }});
}

}  // namespace vordan::dossiers
