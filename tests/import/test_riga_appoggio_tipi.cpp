// The loaders' staging row is written by the frame's own insert, not a recordset: every
// value must be stored as a recordset's addition stores it (bound by its column's type, an
// Empty value as Null), or the checks and the commit would read another value or type.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_dati_core.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"
#include "platform/text/convert.h"

namespace vordan::testing {
namespace {

using import::ContestoImport;

class RigaAppoggioTipi : public ConBaseDati {};

TEST_F(RigaAppoggioTipi, OgniValoreComeLoScriveUnRecordset) {
  // Values of every kind, most of them of another kind than their column's.
  const std::vector<std::pair<std::string, Variant>> valori = {
      {"GrupOpe_UT", Variant(std::string("a"))},
      {"Operatore_UT", Variant(std::string("00123"))},
      {"ProgrGiustificativo_UT", Variant(42.0)},
      {"TipoGiustif", Variant(std::string("1"))},
      {"Data", Variant(text::CDate(Variant(std::string("15/03/2004"))))},
      {"DataQuietanza", Variant(38062.0)},
      {"Descrizione", Variant(std::string())},
      {"Riferimento", Variant(std::string("D'Amico"))},
      {"ImponibileTotEuro", Variant(100.5)},
      {"IVATotEuro", Variant(static_cast<std::int64_t>(22))},
      {"CodPag", Variant(2.0)},
      {"AltroPag", Variant()},
      {"PartnerDenom", Variant(Null{})},
      {"IMPORTABILE", Variant(true)},
  };

  ContestoImport ctx;
  ctx.PercorsoFileImport = (cartella.path() / "Vordan_77_5_2008_12-2004_3.A12").string();
  writeBytes(ctx.PercorsoFileImport, "#B#,#x#\r\n");
  import::Caricatore caricatore;
  caricatore.nome = "Carica_Prova";
  caricatore.tabella = "ElencoGiustif_PROVVI";
  caricatore.etichetta = "ge_Carica_Prova";
  caricatore.ScriviRecord = [&valori](ContestoImport&, import::RigaAppoggio& riga) {
    for (const auto& [colonna, valore] : valori) riga.scrivi(colonna, valore);
  };
  ASSERT_TRUE(import::CaricaInAppoggio(ctx, connessione(), caricatore, "B"));

  // The same row through a recordset, as line 2.
  {
    db::Recordset r;
    r.open(connessione(), "ElencoGiustif_PROVVI");
    r.addNew();
    r.setField("NUM_RIGA", static_cast<std::int64_t>(2));
    r.setField("IMPORTABILE", false);
    for (const auto& [colonna, valore] : valori) r.setField(colonna, valore);
    r.update();
  }

  ASSERT_EQ(righe("SELECT count(*) FROM ElencoGiustif_PROVVI"), (database::prova::Righe{{"2"}}));
  for (const db::ColumnDef& colonna : db::listColumns(connessione(), "ElencoGiustif_PROVVI")) {
    if (colonna.name == "NUM_RIGA") continue;
    SCOPED_TRACE(colonna.name);
    const std::string valore = "typeof(" + colonna.name + ") || ':' || quote(" + colonna.name + ")";
    EXPECT_EQ(righe("SELECT " + valore + " FROM ElencoGiustif_PROVVI WHERE NUM_RIGA = 1"),
              righe("SELECT " + valore + " FROM ElencoGiustif_PROVVI WHERE NUM_RIGA = 2"));
  }
  // And the values as they are meant to be stored.
  EXPECT_EQ(righe("SELECT quote(Operatore_UT), quote(TipoGiustif), quote(Data), quote(DataQuietanza),"
                  " quote(Descrizione), quote(Riferimento), quote(IMPORTABILE) FROM ElencoGiustif_PROVVI"
                  " WHERE NUM_RIGA = 1"),
            (database::prova::Righe{{"123", "1", "'2004-03-15'", "'2004-03-16'", "''", "'D''Amico'", "-1"}}));
}

}  // namespace
}  // namespace vordan::testing
