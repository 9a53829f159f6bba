#include "import/commit_note.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/variant.h"

namespace vordan::import {

void Carica_Dati_su_Definitivo_NNAA(ContestoImport& ctx, db::Connection& connessione, const std::string& tipo) {
  const std::string passo = "Carica_Dati_su_Definitivo_NNAA - " + tipo;
  std::int64_t ContestoImport::*campo =
      tipo == "S" ? &ContestoImport::NumNoteAccCIFAcquisiti : &ContestoImport::NumNoteAccAcquisiti;
  ctx.*campo = 0;
  std::int64_t acquisiti = 0;

  db::Transaction transazione(connessione);
  SegnaImportabili(connessione, "NoteAccredito_PROVVI");
  NumeratoreImport numeri(connessione);
  db::Recordset appoggio;
  // The row id finds each staged row again at once when it is saved (no key).
  appoggio.open(connessione, "SELECT rowid, * FROM NoteAccredito_PROVVI WHERE IMPORTABILE ORDER BY NUM_RIGA");
  for (; !appoggio.eof(); appoggio.moveNext()) {
    const double totale = TotaleDocumentoInAppoggio(appoggio);
    // A missing date finds a stored document without one.
    const Variant data = appoggio.field("Data");
    db::Recordset definitivo;
    definitivo.open(connessione,
                    std::string("SELECT * FROM ElencoGiustif WHERE NumFattura=?1 AND Riferimento_CodFisc=?2 AND ") +
                        (data.isNull() ? "Data IS NULL" : "Data=?3"),
                    data.isNull() ? std::vector<Variant>{appoggio.field("NumFattura"), appoggio.field("Riferimento_CodFisc")}
                                  : std::vector<Variant>{appoggio.field("NumFattura"),
                                                         appoggio.field("Riferimento_CodFisc"), data});
    if (definitivo.eof()) {
      // Past 999999 no number is left: this note is refused on its own, the others go in.
      if (const std::optional<std::string> numero = numeri.prossimo()) {
        ++acquisiti;
        appoggio.setField("ProgrGiustificativo_VD", *numero);
        appoggio.update();
        definitivo.addNew();
        AggiornaDatiNNAA(appoggio, definitivo, totale, totale, tipo);
      } else {
        RifiutaRigaAppoggio(appoggio, MsgNumerazioneEsaurita);
      }
    } else if (const auto rimanente = RimanenteSeSovrascritto(ctx, connessione, appoggio, definitivo, totale)) {
      ++acquisiti;
      AggiornaDatiNNAA(appoggio, definitivo, totale, *rimanente, tipo);
    }
    AvanzaOperazione(ctx, passo);
  }
  transazione.commit();
  ctx.*campo = acquisiti;
}

}  // namespace vordan::import
