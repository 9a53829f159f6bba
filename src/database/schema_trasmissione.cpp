// The per-dossier transmission counter and the diary of uploads.
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

std::vector<db::TableDef> tabelleTrasmissione() {
  return {
      tabella("Trasmessi",
              {testo("GrupOpe", 1), lungo("Operatore"), byte("CodDiret"), testo("AnnGest", 4),
               testo("NumPratica", 20), lungo("NumTrasm")},
              {chiavePrimaryKey({"GrupOpe", "Operatore", "CodDiret", "AnnGest", "NumPratica"})}),
      // No key: the upload window finds a row by its first ten columns.
      tabella("DiarioTrasmissioni",
              {testo("GrupOpe", 1), lungo("Operatore"), byte("CodDiret"), testo("AnnGest", 4),
               testo("NumPratica", 20), testo("NumDetermina", 20), testo("DataDetermina", 10),
               testo("NomeFile", 255), dataOra("DataTrasm"), dataOra("OraIniTrasm"),
               dataOra("OraFineTrasm")}),
  };
}

}  // namespace vordan::database
