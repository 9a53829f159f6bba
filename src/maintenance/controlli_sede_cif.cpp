/*
 * Runs the start-up checks on head-office shares (GiustifSede) and on CIF shares. Each check first
 * looks for rows the rules forbid and flags the start as anomalous with AnomaliaControlliAvvio;
 * where a correction is possible, the user is asked through message boxes. Every correction that
 * writes runs in a transaction. The SQL condition strings below are shared by the queries that
 * find rows and the statements that change them, so both always touch the same rows.
 * ControllaAnomalieQuoteCIF reads through the global connection and then discards the share
 * summary that the CIF probes fill.
 */
#include "maintenance/controlli_sede_cif.h"

#include <filesystem>
#include <vector>

#include "cif/quote_cif.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "maintenance/riepilogo_quote.h"
#include "maintenance/segno_controlli.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/clock.h"
#include "platform/text/format.h"
#include "platform/text/textfile.h"

namespace vordan::maintenance {

namespace {

using forms::Buttons;
using forms::Icon;

// The condition begins with " FROM", so it can follow either "SELECT count(*)" or a bare "DELETE";
// the rows counted are then the rows deleted.
constexpr const char* CondizioneSedeZero = " FROM GiustifSede WHERE GiustifSede.QuotaParteEuro = 0";

// Head-office shares on 'q' whose item and sub-item pair the chart does not list.
constexpr const char* CondizioneSedeAnomala =
    " FROM GiustifSede WHERE GiustifSede.CodVoceSpesa = 'q' AND NOT EXISTS"
    " (SELECT 1 FROM SottoVociSpesa WHERE SottoVociSpesa.CodVoceSpesa = GiustifSede.CodVoceSpesa"
    " AND SottoVociSpesa.CodSottoVoceSpesa = GiustifSede.CodSottoVoceSpesa)";

// Counts again on each call, so calling it after the delete shows whether any rows survived.
bool esistonoQuoteSedeZero(db::Connection& connessione) {
  return connessione.scalar(std::string("SELECT count(*)") + CondizioneSedeZero).number() > 0;
}

// Column 0 (Contatore) is the key the UPDATE matches on; riga is kept to report a share that could
// not move.
struct QuotaDaSpostare {
  Variant contatore;
  std::string riga;  // as the list file shows it
};

// Moves each share to q-31 on its own, all in one unit of work. A share whose move would
// duplicate another share of its document on q-31 stays as it was, and the start goes on:
// the lines of those shares, "" when every share moved.
std::string spostaSuQ31(db::Connection& connessione, const std::vector<QuotaDaSpostare>& quote) {
  std::string nonSpostate;
  // The outer transaction holds every move; each inner one wraps a single UPDATE, so one failed
  // share does not undo the others.
  db::Transaction transazione(connessione);
  for (const QuotaDaSpostare& quota : quote) {
    try {
      db::Transaction spostamento(connessione);
      connessione.execute("UPDATE GiustifSede SET CodSottoVoceSpesa = 31 WHERE Contatore = ?1",
                          {quota.contatore});
      spostamento.commit();
    } catch (const db::DbError& errore) {
      // Only a duplicate-key error is absorbed. Any other error leaves by throw before the outer
      // commit, so no share is moved.
      if (errore.number() != db::errors::DuplicateKey) throw;
      nonSpostate += quota.riga + "\r\n";
    }
  }
  transazione.commit();
  return nonSpostate;
}

}  // namespace

// Asks once for all zero-amount rows, deletes them together, then counts again to catch any that
// remain.
void ControllaQuoteSedeZero(db::Connection& connessione) {
  if (!esistonoQuoteSedeZero(connessione)) return;
  AnomaliaControlliAvvio();
  const auto risposta = forms::MsgBox(
      "E' stata rilevata la presenza di almeno una quota parte a livello di sede organismo con "
      "importo pari a zero.\r\n"
      "Si tratta di una anomalia che deve essere corretta.\r\n"
      "Se si desidera effettuarne la cancellazione ora premere il tasto di conferma.\r\n"
      "In caso contrario occorre accedere alla sezione 'Quote Parte Sede Organismo'e rimuovere "
      "manualmente il record\r\n"
      "Cancellare i record?",
      Buttons::YesNo, Icon::None, "Cancellazione record anomali");
  // Any answer but Yes leaves the rows in place and shows no further message.
  if (risposta != forms::Answer::Yes) return;
  {
    // The block closes the transaction before the recount, so the recount sees the committed
    // state.
    db::Transaction transazione(connessione);
    connessione.execute(std::string("DELETE") + CondizioneSedeZero);
    transazione.commit();
  }
  if (!esistonoQuoteSedeZero(connessione)) return;
  forms::MsgBox(
      "Si è verificata una anomalia, la cancellazione dei record con importo pari a zero non è "
      "stata effettuata.\r\n"
      "E' necessario procedere manualmente alla rimozione dei record anomali.",
      Buttons::OK, Icon::Exclamation, "Cancellazione non avvenuta");
}

void ControllaSedeOrganismoAnomali(db::Connection& connessione) {
  auto lettura = connessione.prepare(
      std::string("SELECT Contatore, GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
                  " CodSottoVoceSpesa") +
      CondizioneSedeAnomala + " ORDER BY Contatore");
  // quote and righe grow together, one entry per row read, so righe is empty exactly when no
  // anomalous share exists.
  std::vector<QuotaDaSpostare> quote;
  std::string righe;
  while (lettura.step()) {
    std::string riga;
    // Columns 1 to 5 are joined with " - ". For example, 2, 15, "000123", 'q', 7 becomes "2 - 15 -
    // 000123 - q - 7", the same text used in the list file and in the not-moved report.
    for (int i = 1; i <= 5; ++i) {
      if (i > 1) riga += " - ";
      riga += ConvertiInTesto(lettura.column(i), "str");
    }
    righe += riga + "\r\n";
    quote.push_back({lettura.column(0), riga});
  }
  if (righe.empty()) return;  // no list is left behind
  AnomaliaControlliAvvio();

  // A single clock reading feeds both the date part and the time part of the name, so the two
  // always agree.
  const Date adesso = text::Now();
  const std::string nome = text::Format(adesso, "dd-mm-yyyy") + "_" +
                           text::Format(adesso, "hh-mm-ss") + "ElencoSedeOrganismoAnomali.txt";
  // The name is appended with no separator, so gCartellaProgramma must already end in one.
  const std::string percorso = stato().gCartellaProgramma + nome;
  text::writeAllText(percorso,
                     "GruppoOperatore - CodiceOperatore, Progressivo Giustificativo - VoceSpesa "
                     "- SottoVoceSpesa\r\n" +
                         righe + "\r\nEOF\r\n");

  forms::MsgBox(
      "A causa di una anomalia nella visualizzazione delle Sotto Voci di spesa nella sezione "
      "Quote Parte Sede Organismo,\r\n"
      "è stato possibile selezionare sotto voci di spesa non previste  (appartenenti alla voce "
      "'e' e non alla 'q').\r\n"
      "E' stato creato il file " +
          percorso +
          "\r\n"
          "in modo che sia possibile verificarle.\r\n"
          "Attenzione: devono essere verificate anche tutte le altre quote di Sede Organismo "
          "parte perchè il loro codice è stato salvato in base ad una descrizone errata.",
      Buttons::OK, Icon::Information,
      "Quote parte Sede Organismo - Controllo quote parte su VoceSpesa 'q'");
  const auto risposta = forms::MsgBox(
      "Le quote quote parte individuate devono essere corrette ma per poter essere visualizzate "
      "la voce di spesa deve essere forzata ad un valore ammissibile.\r\n"
      "Confermando l'operazone queste quote parte verranno spostate automaticamente sulla "
      "sottovoce q-31 in modo da poter essere corrette.\r\n"
      "Procedere alla correzione automatica ora?",
      Buttons::YesNo, Icon::None, "");
  // Declining still leaves the list file behind, and the shares stay as they were.
  if (risposta != forms::Answer::Yes) return;
  const std::string nonSpostate = spostaSuQ31(connessione, quote);
  // Empty means every share moved, so nothing is reported.
  if (nonSpostate.empty()) return;
  forms::MsgBox(
      "Si è verificata una anomalia, le seguenti quote parte non sono state spostate sulla "
      "sottovoce q-31 perchè esiste già una quota parte dello stesso giustificativo su tale "
      "sottovoce:\r\n" +
          nonSpostate +
          "E' necessario procedere manualmente alla correzione dei record anomali.",
      Buttons::OK, Icon::Exclamation, "Correzione non avvenuta");
}

void CorreggiPartnerDenomNull(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  // Runs unconditionally in its own transaction; rows that already have a PartnerDenom are not
  // matched.
  connessione.execute("UPDATE ElencoGiustif SET PartnerDenom = '' WHERE PartnerDenom IS NULL");
  transazione.commit();
}

std::string ControllaAnomalieQuoteCIF() {
  auto lettura = connessione().prepare(
      "SELECT NumPratica, ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita ORDER BY NumPratica");
  std::string righe;
  while (lettura.step()) {
    const std::string numPratica = ConvertiInTesto(lettura.column(0), "str");
    const Variant forfait = lettura.column(1);
    // Both probes run for every row, whatever the mode, a row without one included: a
    // probe that fails stops the start as any other read does. They ask the checks'
    // summary of the shares, read once for all the dossiers.
    const bool annualita = QuoteCIFPratica(connessione(), numPratica, false);
    const bool forfettarie = QuoteCIFPratica(connessione(), numPratica, true);
    if (forfait.isNull()) continue;  // no mode chosen: nothing to contradict
    const std::string scelta = ConvertiInTesto(forfait, "str");
    // Only "S" and "N" are compared. For example, dossier 12 with ForfaitCIF "S" that still has
    // yearly shares gives "pratica 12 Forfait CIF = S"; any other value is never listed.
    if ((scelta == "S" && annualita) || (scelta == "N" && forfettarie))
      righe += "pratica " + numPratica + " Forfait CIF = " + scelta + "\r\n";
  }
  // The structure steps that may follow find no object of the summary on the shares.
  ScartaRiepilogoQuote(connessione());
  // No file is written when no dossier contradicts its mode.
  if (righe.empty()) return righe;
  text::writeAllText(std::filesystem::path(stato().gCartellaProgramma) / FileAnomalieQuoteCIF,
                     "Per le seguenti pratiche esistono quota parte CIF gestite in modalità "
                     "inversa rispetto alla scelta effettuata.\r\n" +
                         righe + "\r\n");
  return righe;
}

void CorreggiVoceQuoteCIF(db::Connection& connessione) {
  try {
    // The shares are written only when one is on another item, which the checks' summary
    // answers without reading them.
    if (!QuoteCIFFuoriVoce(connessione)) return;
    db::Transaction transazione(connessione);
    // Document "000000" marks the CIF shares; rows already on 'q' or 'e' are left alone.
    connessione.execute(
        "UPDATE GiustifCorsi SET CodVoceSpesa = 'q', CodSottoVoceSpesa = 31"
        " WHERE ProgrGiustificativo = '000000' AND CodVoceSpesa <> 'q' AND CodVoceSpesa <> 'e'");
    transazione.commit();
  } catch (const std::exception&) {
    erroreCorrente();
    AnomaliaControlliAvvio();
    MsgDebug("");
  }
}

}  // namespace vordan::maintenance
