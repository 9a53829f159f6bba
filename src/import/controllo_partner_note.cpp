/*
 * Walks the unrejected staged credit notes in file order and looks up, for each, the partner of
 * the invoice it refers to among the stored documents. A differing partner marks the row's ERRORE
 * at once and, while the user stops on errors, shows the row prompt. The user's answer is read
 * after each step forward. Any failure closes the recordset, is reported, and sets
 * ctx.ErroreImprevisto.
 */
#include "import/controllo_partner_note.h"

#include <string>

#include "core/errore_intercettato.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/errore_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

// Null and Empty both read as "", so the comparison below is of text only.
std::string testo(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return "";
  return text::CStr(valore);
}

}  // namespace

bool Controlla_Dati_In_Appoggio_NNAA4(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kMessaggio = "Partner diverso nella fattura di riferimento.";
  // In the reduced layout the rows are still walked and counted, but none is ever marked.
  const bool ridotto = ctx.TipoTracciato == "UT_Vordan";
  db::Recordset note;
  try {
    // The row id finds each staged row again at once when it is saved (no key).
    note.open(connessione,
              "SELECT rowid, * FROM NoteAccredito_PROVVI WHERE ERRORE IS NULL ORDER BY NUM_RIGA", {},
              "NoteAccredito_PROVVI");
    while (!note.eof()) {
      const Variant partner = note.field("PartnerCodFiscale");
      // Any document of the database with that number, date and supplier code.
      const Variant fattura = connessione.scalar(
          "SELECT PartnerCodFiscale FROM ElencoGiustif WHERE NumFattura = ?1 AND Riferimento_CodFisc = ?2"
          " AND Data = (SELECT DataFatturaAcc FROM NoteAccredito_PROVVI WHERE NUM_RIGA = ?3)"
          " ORDER BY rowid LIMIT 1",
          {note.field("NumFatturaAcc"), note.field("CodFiscFatturaAcc"), note.field("NUM_RIGA")});
      // A staged partner of Null is never refused; otherwise the two partners are compared as
      // text, a Null or Empty invoice partner counting as "".
      if (!partner.isNull() && testo(partner) != testo(fattura) && !ridotto) {
        // update() saves the mark before any prompt is shown.
        note.setField("ERRORE", std::string("GrupOpe_UT - ") + kMessaggio);
        note.update();
        if (ctx.gFermaSuErrore) {
          MostraErroreRiga(ctx, testo(note.field("NUM_RIGA")),
                           testo(note.field("ProgrGiustificativo_UT")), kMessaggio);
        }
      }
      note.moveNext();
      // The answer is read after moveNext, so a block leaves the refused row saved and returns
      // false without counting it.
      if (ctx.gMessaggioImport == BloccaImport) {
        note.close();
        return false;
      }
      AvanzaOperazione(ctx, "Controlla_Dati_In_Appoggio_NNAA4");
    }
    note.close();
    return true;
  } catch (...) {
    const ErroreIntercettato errore = ErroreCorrenteImport();
    try {
      if (note.isOpen()) {
        // An unsaved edit is dropped before closing; the marks saved by earlier update() calls
        // stay.
        note.cancelUpdate();
        note.close();
      }
    } catch (...) {
      (void)erroreCorrente();
    }
    forms::MsgBox("Controlla_Dati_In_Appoggio_NNAA4 - " + std::to_string(errore.numero) + " - " +
                      errore.descrizione + "\r\nImpossibile continuare l'operazione.",
                  forms::Buttons::OK, forms::Icon::Critical, "Vordan");
    ctx.ErroreImprevisto = true;
    return false;
  }
}

}  // namespace vordan::import
