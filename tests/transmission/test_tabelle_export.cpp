// The export work tables: which rows each holds, and a failing statement that stops the
// export instead of leaving a file short of its rows.
#include <gtest/gtest.h>

#include "export_prova.h"
#include "transmission/crea_file.h"
#include "transmission/tabelle_export.h"

namespace vordan::testing {
namespace {

using namespace transmission;

class TabelleExport : public ExportProva {
 protected:
  void SetUp() override {
    ExportProva::SetUp();
    attivita(200, "1", "P9");
    Documento fattura;
    fattura.progr = "000001", fattura.numFattura = "F1";
    documento(fattura);
    for (const char* voce : {"a", "b", "c"}) quota("000001", 100, voce, 1, 10.0);
  }
  std::vector<std::pair<std::string, long>> conteggi() {
    auto& conn = connessione();
    EliminaTabelleExport(conn);
    CreaTabelleExport(conn, "12/2008");
    EliminaDoppiExport(conn);
    return ConteggiExport(conn);
  }
  static std::vector<std::pair<std::string, long>> attesi(long b, long c, long d, long e, long g,
                                                          long f, long h) {
    return {{"ExportTipoB", b}, {"ExportTipoC", c}, {"ExportTipoD", d}, {"ExportTipoE", e},
            {"ExportTipoG", g}, {"ExportTipoF", f}, {"ExportTipoH", h}};
  }
};

TEST_F(TabelleExport, DocumentiQuoteENoteDellaPratica) {
  // A credit note of another operator that names the invoice, without shares of its own.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif, NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc)"
         " VALUES ('B', 9, '000001', '9999', 4, 'F1', '2008-03-05', '01234567890')");
  // A CIF document of another dossier, with a head-office share.
  Documento altro;
  altro.progr = "000007", altro.cif = "S";
  documento(altro);
  quota("000007", 200, "e", 31, 5.0);
  quotaSede("000007", "e", 5, 5.0);
  EXPECT_EQ(conteggi(), attesi(1, 3, 1, 0, 0, 0, 0));

  // Once the dossier has a share of the CIF pool, every document with head-office shares
  // goes out; a credit note with two head-office shares goes out once.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
         " VALUES ('A', 1234, '000000', '2008')");
  quota("000000", 100, "e", 31, 1.0, "N", "2008");
  Documento nota;
  nota.progr = "000008", nota.tipo = 4, nota.cif = "S";
  documento(nota);
  quotaSede("000008", "e", 5, -1.0);
  quotaSede("000008", "e", 6, -2.0);
  EXPECT_EQ(conteggi(), attesi(1, 4, 1, 1, 1, 1, 2));
}

TEST_F(TabelleExport, UnaTabellaMancanteNonFermaLEliminazione) {
  EXPECT_NO_THROW(EliminaTabelleExport(connessione()));
  EXPECT_NO_THROW(EliminaTabelleExport(connessione()));
}

TEST_F(TabelleExport, UnaIstruzioneCheFallisceFermaLExport) {
  esegui("DROP TABLE GiustifSede");
  EXPECT_EQ(CreaFileTrasmissione(connessione(), chiave(), {}, uscita.path()), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("3078 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_TRUE(fileInUscita().empty());
  EXPECT_EQ(tabelleLavoro(), 0);
  EXPECT_EQ(numTrasm(), 0);  // nothing was named
}

}  // namespace
}  // namespace vordan::testing
