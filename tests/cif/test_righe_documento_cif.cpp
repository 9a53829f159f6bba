// The CIF documents of a year found through the documents' key, one look-up per operator:
// the same rows, in the same order, as a search of every document by number and year,
// whatever the operators and the case of their groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cif/documento_cif.h"
#include "core/connessioni.h"
#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan {
namespace {

TEST(RigheDocumentoCIF, EveryOperatorsDocumentsAreFoundInRowOrder) {
  testing::TempFolder cartella;
  database::prova::copiaBaseDatiCorrente(cartella / "Quinterell.mdb");
  db::Connection c;
  c.open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
  const auto ricercaCompleta = [&](const std::string& anno) {
    std::vector<long long> righe;
    auto lettura = c.prepare(
        "SELECT rowid FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"
        " AND AnnualitaCif = ?1 ORDER BY rowid");
    lettura.bindAll({anno});
    while (lettura.step()) righe.push_back(lettura.column(0).asInteger());
    return righe;
  };

  EXPECT_TRUE(cif::righeDocumentoCIF(c, "2006").empty());  // no document at all

  // Groups in both cases, operators out of order, each with its own documents; a pool of
  // 2006 added after the later operators' ones, so the key's order is not the rows' order.
  const struct {
    const char* gruppo;
    long operatore;
    const char* progr;
    const char* anno;
  } documenti[] = {
      {"C", 9, "000000", "2006"}, {"A", 123, "000001", "9999"}, {"b", 5, "000000", "0000"},
      {"B", 6, "000000", "2006"}, {"B", 6, "000000", "0000"},  {"b", 4, "000007", "9999"},
      {"A", 1, "000000", "2007"}, {"D", 2, "000000", "9999"},  {"A", 123, "000000", "2006"},
      {"A", 123, "000000", "0000"},
  };
  for (const auto& d : documenti)
    c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
              " VALUES (?1, ?2, ?3, ?4)",
              {std::string(d.gruppo), d.operatore, std::string(d.progr), std::string(d.anno)});

  for (const char* anno : {"2006", "0000", "2007", "9999", "2008"}) {
    SCOPED_TRACE(anno);
    EXPECT_EQ(cif::righeDocumentoCIF(c, anno), ricercaCompleta(anno));
  }
  EXPECT_EQ(cif::righeDocumentoCIF(c, "2006").size(), 3u);
  EXPECT_EQ(cif::righeDocumentoCIF(c, "0000").size(), 3u);
}

}  // namespace
}  // namespace vordan
