#include "import/caricamento_appoggio.h"

#include <optional>

#include "core/errore_intercettato.h"
#include "core/record.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace {

// Saves the row and counts it.
void salva(db::Recordset& riga, std::int64_t& salvate) {
  riga.update();
  ++salvate;
}

}  // namespace

void Separa_Campi_Record(ContestoImport& ctx, std::string_view riga) {
  ScomponiRecord(riga, ctx.CampiRecordImport);
}

void MostraErroreRiga(ContestoImport& ctx, const std::string& riga, const std::string& chiave,
                      const std::string& messaggio) {
  ctx.gMessaggioImport = "La riga " + riga + " con chiave " + chiave + "\r\n" +
                         "presenta il seguente errore:\r\n\r\n<<" + messaggio + ">>\r\n";
  if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
}

void RigaAppoggio::scrivi(std::string_view colonna, const Variant& valore) {
  riga_.setField(colonna, valore);
}

void RigaAppoggio::fallisce(int posizione, std::string_view messaggio, const std::string& chiave) {
  const std::string testo(messaggio);
  riga_.setField("ERRORE", std::to_string(posizione + 1) + "- " + testo);
  if (ctx_.gFermaSuErrore) MostraErroreRiga(ctx_, std::to_string(numero_), chiave, testo);
}

bool CaricaInAppoggio(ContestoImport& ctx, db::Connection& connessione, const Caricatore& caricatore,
                      std::string_view tipo) {
  std::int64_t numeroRiga = 0;
  std::int64_t salvate = 0;
  std::optional<db::Transaction> transazione;
  db::Recordset riga;
  try {
    std::optional<text::TextReader> file;
    file.emplace(ctx.PercorsoFileImport);
    // One transaction for the run's rows, for speed; it is committed on every end, so the
    // rows saved before a block or a failure stay, as the import's log and undo expect.
    transazione.emplace(connessione);
    connessione.execute("DELETE FROM " + caricatore.tabella);
    riga.open(connessione, caricatore.tabella);
    if (caricatore.contatore != nullptr) ctx.*caricatore.contatore = 0;

    while (!file->eof()) {
      const std::string letta = file->readLine();
      const std::string_view testo = TrimBlanks(letta);
      ++numeroRiga;
      if (testo.empty()) {
        riga.addNew();
        riga.setField("NUM_RIGA", numeroRiga);
        riga.setField("IMPORTABILE", false);
        riga.setField("ERRORE", "Riga vuota.");
        salva(riga, salvate);
      } else {
        Separa_Campi_Record(ctx, testo);
        if (ctx.CampiRecordImport[0] == tipo) {
          if (caricatore.contatore != nullptr) ++(ctx.*caricatore.contatore);
          riga.addNew();
          riga.setField("NUM_RIGA", numeroRiga);
          riga.setField("IMPORTABILE", false);
          RigaAppoggio record(ctx, riga, numeroRiga);
          if (caricatore.ScriviRecord) caricatore.ScriviRecord(ctx, record);
          salva(riga, salvate);
        }
      }
      if (ctx.gMessaggioImport == BloccaImport) {
        riga.close();
        transazione->commit();
        return false;
      }
      ctx.PassoCorrente = caricatore.etichetta;
      ctx.NumOperazione += 1;
      if (ctx.Ridisegna) ctx.Ridisegna(ctx);
    }
    file.reset();
    riga.close();
    transazione->commit();
    ctx.NumRigheElaborate += salvate;
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    // The row in hand was not saved; those before it are kept.
    try {
      if (riga.isOpen()) {
        riga.cancelUpdate();
        riga.close();
      }
      if (transazione) transazione->commit();
    } catch (...) {
      (void)erroreCorrente();
    }
    std::string descrizione = errore.descrizione;
    if (numeroRiga > 0) descrizione += " (riga " + std::to_string(numeroRiga) + ")";
    forms::MsgBox(caricatore.nome + " - " + std::to_string(errore.numero) + " - " + descrizione +
                      "\r\nImpossibile continuare l'operazione.",
                  forms::Buttons::OK, forms::Icon::Critical, "Vordan");
    ctx.ErroreImprevisto = true;
    return false;
  }
}

}  // namespace vordan::import
