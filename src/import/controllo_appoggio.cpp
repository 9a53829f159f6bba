#include "import/controllo_appoggio.h"

#include <optional>
#include <string>
#include <vector>

#include "cif/documenti_cif.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/controlli_documenti.h"
#include "import/errore_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

// A failure the check cannot go on from: the import fails, the program goes on.
void segnalaErrore(ContestoImport& ctx, const std::string& nome) {
  const ErroreIntercettato errore = ErroreCorrenteImport();
  forms::MsgBox(nome + " - " + std::to_string(errore.numero) + " - " + errore.descrizione +
                    "\r\nImpossibile continuare l'operazione.",
                forms::Buttons::OK, forms::Icon::Critical, "Vordan");
  ctx.ErroreImprevisto = true;
}

}  // namespace

void SegnalaErroreControllo(ContestoImport& ctx, const std::string& nome) { segnalaErrore(ctx, nome); }

bool ControllaRigheAppoggio(ContestoImport& ctx, db::Connection& connessione, std::string_view tabella,
                            const ControlloRiga& controllo, const OpzioniControllo& opzioni) {
  const std::string nomeTabella(tabella);
  // The row id finds each row again at once when it is written (the staging tables have
  // no key).
  std::string sql = "SELECT rowid, * FROM " + nomeTabella + " WHERE ERRORE IS NULL";
  if (!opzioni.condizione.empty()) sql += " AND (" + opzioni.condizione + ")";
  sql += " ORDER BY NUM_RIGA";
  db::Recordset righe;
  // The markings are written in one transaction for speed; it is committed before every
  // prompt, so no write lock is held while the user reads it, and at every end, so the
  // rows marked before a block or a failure stay marked.
  std::optional<db::Transaction> lavoro;
  try {
    lavoro.emplace(connessione);
    righe.open(connessione, sql, {}, nomeTabella);
    while (!righe.eof()) {
      if (const std::optional<Scarto> scarto = controllo(righe)) {
        righe.setField("ERRORE", opzioni.silenzioso || scarto->colonna.empty()
                                     ? scarto->messaggio
                                     : scarto->colonna + " - " + scarto->messaggio);
        righe.update();
        if (ctx.gFermaSuErrore && !opzioni.silenzioso) {
          const std::string chiave = opzioni.chiave
                                         ? opzioni.chiave(righe)
                                         : ConvertiInTesto(righe.field("ProgrGiustificativo_UT"), "str");
          lavoro->commit();
          lavoro.reset();
          MostraErroreRiga(ctx, ConvertiInTesto(righe.field("NUM_RIGA"), "str"), chiave,
                           scarto->messaggio);
          lavoro.emplace(connessione);
        }
      }
      if (!opzioni.silenzioso && ctx.gMessaggioImport == BloccaImport) {
        righe.close();
        lavoro->commit();
        return false;
      }
      righe.moveNext();
      if (opzioni.progresso) AvanzaOperazione(ctx, opzioni.nome);
    }
    righe.close();
    lavoro->commit();
    return true;
  } catch (...) {
    try {
      if (righe.isOpen()) {
        if (righe.editMode() != db::Recordset::EditMode::None) righe.cancelUpdate();
        righe.close();
      }
      if (lavoro) lavoro->commit();
    } catch (...) {
      (void)erroreCorrente();
    }
    segnalaErrore(ctx, opzioni.nome);
    return false;
  }
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part1(ContestoImport& ctx, db::Connection& connessione) {
  try {
    std::vector<std::string> anni;
    {
      db::Recordset annualita;
      annualita.open(connessione, "SELECT DISTINCT AnnualitaCIF FROM GiustifSede");
      for (; !annualita.eof(); annualita.moveNext())
        anni.push_back(ConvertiInTesto(annualita.field("AnnualitaCIF"), "str"));
    }
    // The pools must be current before a CIF document is compared with them.
    for (const std::string& anno : anni) RicalcolaCIFSede(anno);
  } catch (...) {
    segnalaErrore(ctx, "Controlla_Dati_In_Appoggio_GiustCIF_Part1");
    return false;
  }
  return Controlla_Dati_In_Appoggio_Giust_Part1(ctx, connessione);
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part2(ContestoImport& ctx, db::Connection& connessione) {
  return Controlla_Dati_In_Appoggio_Giust_Part2(ctx, connessione);
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part3(ContestoImport& ctx, db::Connection& connessione) {
  return Controlla_Dati_In_Appoggio_Giust_Part3(ctx, connessione);
}

}  // namespace vordan::import
