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

// A current database, empty, open on `c`.
class RigheDocumentoCIF : public ::testing::Test {
 protected:
  void SetUp() override {
    database::prova::copiaBaseDatiCorrente(cartella / "Quinterell.mdb");
    c.open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
  }
  testing::TempFolder cartella;
  db::Connection c;
};

TEST_F(RigheDocumentoCIF, EveryOperatorsDocumentsAreFoundInRowOrder) {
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

// The pool's shares of a year, found along the shares' key one operator at a time: every
// operator's, Null amounts left out, in the order of their rows (the order a sum over the
// table adds them in), as a read of every share gives them.
TEST_F(RigheDocumentoCIF, EveryOperatorsPoolSharesAreFoundInRowOrder) {
  const auto letturaCompleta = [&](const std::string& anno) {
    std::vector<double> importi;
    auto lettura = c.prepare(
        "SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"
        " AND AnnualitaCif = ?1 AND QuotaParteEuro IS NOT NULL ORDER BY rowid");
    lettura.bindAll({anno});
    while (lettura.step()) importi.push_back(lettura.column(0).number());
    return importi;
  };
  EXPECT_TRUE(cif::importiQuoteDocumentoCIF(c, "2006").empty());

  const struct {
    const char* gruppo;
    long operatore;
    const char* progr;
    const char* anno;
    long attivita;
    Variant euro;
  } quote[] = {
      {"C", 9, "000000", "2006", 1, 0.1},    {"A", 123, "000001", "9999", 1, 5.0},
      {"b", 5, "000000", "2006", 2, 0.2},    {"B", 6, "000000", "2006", 1, 1e16},
      {"B", 6, "000000", "0000", 1, 7.0},    {"A", 1, "000000", "2006", 3, Null{}},
      {"A", 123, "000000", "2006", 4, 0.3},  {"A", 123, "000000", "2007", 4, 11.0},
      {"A", 1, "000000", "2006", 5, -1e16},  {"D", 2, "000001", "2006", 1, 13.0},
  };
  for (const auto& q : quote) {
    c.execute("INSERT OR IGNORE INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
              " VALUES (?1, ?2, ?3, ?4)",
              {std::string(q.gruppo), q.operatore, std::string(q.progr), std::string(q.anno)});
    c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
              " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES (?1, ?2, ?3, ?4, ?5, 'e', 31, ?6)",
              {std::string(q.gruppo), q.operatore, std::string(q.progr), std::string(q.anno), q.attivita, q.euro});
  }

  for (const char* anno : {"2006", "0000", "2007", "2008"}) {
    SCOPED_TRACE(anno);
    EXPECT_EQ(cif::importiQuoteDocumentoCIF(c, anno), letturaCompleta(anno));
  }
  EXPECT_EQ(cif::importiQuoteDocumentoCIF(c, "2006").size(), 5u);
}

}  // namespace
}  // namespace vordan
