/*
 * Commits staged credit notes by handing CommitAppoggio a callback for each row. The callback
 * matches the row against a keyed copy of the stored documents. On a match it overwrites the
 * document once RimanenteSeSovrascritto allows it; otherwise it writes a new document under the
 * next number. The copy is refreshed after an overwrite and extended after an insert, so later
 * notes of the same file find the ones just written.
 */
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
  // Made at the first note: a file without notes pays nothing for the documents' copy.
  std::optional<DocumentiPerChiave> documenti;
  db::Recordset nuovi;
  const auto copia = [&](db::Recordset& appoggio, NumeratoreImport& numeri) {
    if (!documenti) documenti.emplace(connessione, "NoteAccredito_PROVVI");
    const double totale = TotaleDocumentoInAppoggio(appoggio);
    // A missing date finds a stored document without one.
    const Variant data = appoggio.field("Data");
    // The third value is bound only when there is a date, so the vector always fits the
    // placeholders: a Null date gives two values and the condition ends with "Data IS NULL".
    const std::optional<std::int64_t> trovato = documenti->primo(
        std::string("NumFattura=?1 AND Riferimento_CodFisc=?2 AND ") + (data.isNull() ? "Data IS NULL" : "Data=?3"),
        data.isNull() ? std::vector<Variant>{appoggio.field("NumFattura"), appoggio.field("Riferimento_CodFisc")}
                      : std::vector<Variant>{appoggio.field("NumFattura"), appoggio.field("Riferimento_CodFisc"), data});
    if (!trovato) {
      // Past 999999 no number is left: this note is refused on its own, the others go in.
      const std::optional<std::string> numero = numeri.assegna(appoggio);
      if (!numero) {
        RifiutaRigaAppoggio(appoggio, MsgNumerazioneEsaurita);
        return false;
      }
      // For a new note the total goes in as both the total and the remaining amount.
      db::Recordset& definitivo = ApriPerNuovi(connessione, nuovi);
      definitivo.addNew();
      AggiornaDatiNNAA(appoggio, definitivo, *numero, totale, totale, tipo);
      documenti->aggiungi(connessione.lastInsertRowId());
      return true;
    }
    db::Recordset definitivo;
    ApriDocumento(connessione, definitivo, *trovato);
    // No value means the overwrite was refused or left unanswered: nothing is written, the copy is
    // not refreshed and the callback answers false.
    const auto rimanente = RimanenteSeSovrascritto(ctx, connessione, appoggio, definitivo, totale);
    if (rimanente) {
      // An overwrite keeps the full total but takes the remaining amount computed against the
      // stored document.
      AggiornaDatiNNAA(appoggio, definitivo, appoggio.field("ProgrGiustificativo_VD"), totale, *rimanente, tipo);
      documenti->rinfresca(*trovato);
    }
    return rimanente.has_value();
  };
  // The counter follows the flag: "S" counts into NumNoteAccCIFAcquisiti, and any other value
  // counts into NumNoteAccAcquisiti.
  CommitAppoggio(ctx, connessione, "NoteAccredito_PROVVI", "Carica_Dati_su_Definitivo_NNAA - " + tipo,
                 tipo == "S" ? &ContestoImport::NumNoteAccCIFAcquisiti : &ContestoImport::NumNoteAccAcquisiti, copia);
}

}  // namespace vordan::import
