/*
 * Runs the shared staging load behind each record kind's loader. CaricaInAppoggio opens the file,
 * a transaction, a row inserter and the column rules, and empties the staging table. It then reads
 * line by line, staging an error row for each blank line and handing each line of kind `tipo` to
 * the loader's ScriviRecord through a RigaAppoggio. Each step runs inside `passo`, which turns any
 * exception into a reported failure that commits the rows saved so far and ends the load.
 * RigaAppoggio checks each field against the ColumnRules; on a refusal it writes ERRORE and may
 * open MostraErroreRiga's prompt, whose answer the loop reads back from ctx.gMessaggioImport.
 */
#include "import/caricamento_appoggio.h"

#include <optional>
#include <string>

#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "import/contesto_import.h"
#include "import/errore_import.h"
#include "import/opzioni_import.h"
#include "import/testo_import.h"
#include "platform/db/column_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_inserter.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace {

// Saves the row and counts it.
void salva(db::RowInserter& riga, std::int64_t& salvate) {
  riga.insert();
  ++salvate;
}

}  // namespace

Variant DataDelCampo(std::string_view testo) {
  // An empty text gives Null without reaching CDate, so a missing date never ends the load.
  if (testo.empty()) return Variant(Null{});
  return Variant(text::CDate(Variant(std::string(testo))));
}

void Separa_Campi_Record(ContestoImport& ctx, std::string_view riga) {
  ScomponiRecord(riga, ctx.CampiRecordImport);
}

void MostraErroreRiga(ContestoImport& ctx, const std::string& riga, const std::string& chiave,
                      const std::string& messaggio) {
  // Both callbacks are checked before use, so a context with no dialog or redraw still gets the
  // composed text in gMessaggioImport.
  ctx.gChiamanteSelCorsoQP = ModoMessaggiErrore;
  ctx.gMessaggioImport = "La riga " + riga + " con chiave " + chiave + "\r\n" +
                         "presenta il seguente errore:\r\n\r\n<<" + messaggio + ">>\r\n";
  if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
}

void RigaAppoggio::scrivi(std::string_view colonna, const Variant& valore) {
  riga_.set(colonna, valore);
}

bool RigaAppoggio::adatto(std::string_view colonna, const Variant& valore) {
  return regole_.accepts(colonna, valore);
}

bool RigaAppoggio::scrivi(std::string_view colonna, const Variant& valore, int posizione,
                          std::string_view messaggio, const std::string& chiave) {
  if (!adatto(colonna, valore)) {
    fallisce(posizione, messaggio, chiave);
    return false;
  }
  riga_.set(colonna, valore);
  return true;
}

void RigaAppoggio::fallisce(int posizione, std::string_view messaggio, const std::string& chiave) {
  const std::string testo(messaggio);
  // Positions count from 0 in the code but from 1 in ERRORE: a refusal at posizione 2 writes "3- "
  // followed by the message.
  riga_.set("ERRORE", std::to_string(posizione + 1) + "- " + testo);
  if (ctx_.gFermaSuErrore) MostraErroreRiga(ctx_, std::to_string(numero_), chiave, testo);
}

bool CaricaInAppoggio(ContestoImport& ctx, db::Connection& connessione, const Caricatore& caricatore,
                      std::string_view tipo) {
  // numeroRiga counts every line read, blank or of any kind, so NUM_RIGA follows the file. salvate
  // counts only inserted rows and reaches ctx.NumRigheElaborate only at a normal end.
  std::int64_t numeroRiga = 0;
  std::int64_t salvate = 0;
  // Each resource is optional, so the failure path can release only what exists, in its own order.
  std::optional<text::TextReader> file;
  std::optional<db::Transaction> transazione;
  std::optional<db::ColumnRules> regole;
  std::optional<db::RowInserter> riga;

  // The row in hand, never saved, is dropped.
  const auto scartaRigaInCorso = [&riga] {
    if (riga) riga->discard();
  };

  // Runs one step of the load. A failure is reported; under "DEBUG", when the loader offers
  // it, the developer may run the step again (`riprendi` first takes back what the failed
  // attempt changed). False when the step failed and was given up: the load has then
  // ended, its rows before the failure kept, ctx.ErroreImprevisto set.
  const auto passo = [&](const std::function<void()>& lavoro,
                         const std::function<void()>& riprendi) -> bool {
    for (;;) {
      try {
        lavoro();
        return true;
      } catch (...) {
        // The failure's number and description are taken before the unsaved row is discarded.
        const ErroreIntercettato errore = ErroreCorrenteImport();
        scartaRigaInCorso();
        std::string descrizione = errore.descrizione;
        // numeroRiga is 0 only when the opening failed, so no line is named; a failure on the
        // file's twelfth line appends " (riga 12)".
        if (numeroRiga > 0) descrizione += " (riga " + std::to_string(numeroRiga) + ")";
        const std::string testo = caricatore.nome + " - " + std::to_string(errore.numero) + " - " +
                                  descrizione + "\r\nImpossibile continuare l'operazione.";
        // When the retry question was asked and refused, the error was already shown in it, so the
        // plain OK box below appears only when no question was asked.
        const bool chiede = caricatore.RiprendeInDebug && ModalitaDebug();
        if (chiede) {
          if (forms::MsgBox(testo, forms::Buttons::RetryCancel, forms::Icon::Critical, "Vordan") ==
              forms::Answer::Retry) {
            if (riprendi) riprendi();
            continue;
          }
        }
        // The rows saved before the failure stay, as the import's log and undo expect.
        try {
          // The inserter is dropped before the commit. A commit failure here is swallowed, so the
          // first error is the one reported.
          riga.reset();
          if (transazione) transazione->commit();
        } catch (...) {
          (void)erroreCorrente();
        }
        file.reset();
        if (!chiede) {
          forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, "Vordan");
        }
        ctx.ErroreImprevisto = true;
        return false;
      }
    }
  };

  const bool aperto = passo(
      [&] {
        if (!file) file.emplace(ctx.PercorsoFileImport);
        // One transaction for the run's rows, for speed; it is committed on every end, so
        // the rows saved before a block or a failure stay.
        if (!transazione) transazione.emplace(connessione);
        // The table is emptied inside the run's transaction, before the inserter and the rules are
        // made for it.
        connessione.execute("DELETE FROM " + caricatore.tabella);
        if (!riga) riga.emplace(connessione, caricatore.tabella);
        if (!regole) regole.emplace(connessione, caricatore.tabella);
        // The counter is a pointer to a member of the context, reset so each run counts from 0. A
        // loader without one leaves the context untouched.
        if (caricatore.contatore != nullptr) ctx.*caricatore.contatore = 0;
      },
      {});
  if (!aperto) return false;

  for (;;) {
    bool fine = false;
    std::string letta;
    if (!passo(
            [&] {
              // Reading is its own step, so a read failure ends the load before the line count
              // advances.
              fine = file->eof();
              if (!fine) letta = file->readLine();
            },
            {})) {
      return false;
    }
    if (fine) break;
    ++numeroRiga;
    // Blanks are trimmed before the empty test, so a line of only spaces gets the "Riga vuota."
    // row.
    const std::string_view testo = TrimBlanks(letta);
    // These values are kept for the retry hook, so a line run again is counted once: a counter at
    // 4 that reached 5 before the failure goes back to 4.
    const std::int64_t contatorePrima =
        caricatore.contatore != nullptr ? ctx.*caricatore.contatore : 0;
    const std::int64_t salvatePrima = salvate;
    const bool elaborata = passo(
        [&] {
          if (testo.empty()) {
            riga->addNew();
            riga->set("NUM_RIGA", numeroRiga);
            riga->set("IMPORTABILE", false);
            riga->set("ERRORE", "Riga vuota.");
            salva(*riga, salvate);
            return;
          }
          Separa_Campi_Record(ctx, testo);
          // A line of another kind is neither staged nor counted; only AltroTipo sees it.
          if (ctx.CampiRecordImport[0] != tipo) {
            if (caricatore.AltroTipo) caricatore.AltroTipo(ctx);
            return;
          }
          if (caricatore.contatore != nullptr) ++(ctx.*caricatore.contatore);
          riga->addNew();
          riga->set("NUM_RIGA", numeroRiga);
          riga->set("IMPORTABILE", false);
          // The wrapper writes into the inserter's new row, so ScriviRecord's values and any
          // ERRORE go into the row saved just below. The row is saved even after a refusal, with
          // IMPORTABILE false.
          RigaAppoggio record(ctx, *riga, *regole, numeroRiga);
          if (caricatore.ScriviRecord) caricatore.ScriviRecord(ctx, record);
          salva(*riga, salvate);
        },
        [&] {
          if (caricatore.contatore != nullptr) ctx.*caricatore.contatore = contatorePrima;
          salvate = salvatePrima;
        });
    if (!elaborata) return false;
    bool bloccato = false;
    if (!passo(
            [&] {
              // The prompt's answer is checked after each line, so the row that raised it is
              // already saved when the block takes effect.
              if (ctx.gMessaggioImport == BloccaImport) {
                bloccato = true;
                file.reset();
                riga.reset();
                // A block commits the rows saved so far instead of dropping them.
                transazione->commit();
                return;
              }
              AvanzaOperazione(ctx, caricatore.etichetta);
            },
            {})) {
      return false;
    }
    if (bloccato) return false;
  }

  const bool chiuso = passo(
      [&] {
        // Resources are released in the same order as on a block: the file, then the inserter,
        // then the commit.
        file.reset();
        riga.reset();
        transazione->commit();
      },
      {});
  if (!chiuso) return false;
  // Only this end adds to NumRigheElaborate. A block or a failure leaves it unchanged, although
  // their rows stay.
  ctx.NumRigheElaborate += salvate;
  return true;
}

}  // namespace vordan::import
