// The data work of the emptying: what each way of emptying leaves, the remaining amounts
// given back, a failure that leaves everything as it was, and the deletion list.
#include <gtest/gtest.h>

#include "maintenance/svuota_db.h"
#include "platform/text/runtime_error.h"
#include "test_svuota_prova.h"

namespace vordan::maintenance {
namespace {

using database::prova::Righe;

class SvuotaDB : public testing::ArchivioSvuotamento {};

// The dossiers' shares go, documents stay; every document marked or at 0 gets its total
// less its own operator's shares and its head-office shares, to the cent; the pools of the
// years with head-office shares are rewritten, the flat-rate document keeps 0.
TEST_F(SvuotaDB, ByDossierDeletesTheirSharesAndGivesTheAmountsBack) {
  int avvisi = 0;
  EliminaQuotePratiche(connessione(), {"P1"}, [&] { ++avvisi; });

  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(documenti(), (Righe{
                             {"A", "123", "000000", "0000", "0", "0.00"},
                             {"A", "123", "000000", "2005", "550", "1064948.50"},
                             {"A", "123", "000000", "2006", "100", "193627.00"},
                             {"A", "123", "000001", "9999", "100", "193627.00"},
                             {"A", "123", "000002", "9999", "130", "251715.00"},
                             {"A", "123", "000003", "9999", "0", "0.00"},       // 33.33 + 33.33 + 33.34
                             {"A", "123", "000004", "9999", "0", "0.00"},       // used up by head-office shares
                             // 300 less 100 and the head office's 50; the lire's half goes to the even unit
                             {"A", "123", "000005", "9999", "250", "484068.00"},
                             {"A", "123", "000007", "9999", "0", "0.00"},
                             {"B", "7", "000006", "9999", "0", "0.00"},  // B's own shares, not A's
                         }));
  EXPECT_EQ(quote(), (Righe{
                         {"A", "000000", "2006", "3", "c", "1", "20"},
                         {"A", "000002", "9999", "3", "a", "1", "70"},
                         {"A", "000003", "9999", "3", "a", "1", "33.33"},
                         {"A", "000003", "9999", "4", "a", "1", "33.33"},
                         {"A", "000003", "9999", "4", "a", "2", "33.34"},
                         {"B", "000006", "9999", "3", "a", "1", "80"},
                     }));
  EXPECT_EQ(quoteSede(), (Righe{{"000004", "2005", "500"}, {"000005", "2005", "50"}, {"000007", "2006", "120"}}));
  EXPECT_EQ(righe("SELECT count(*) FROM Corsi").at(0).at(0), "4");
}

// The years' head-office shares and pools go, with the shares that spread those pools; the
// documents whose head-office shares went get their amounts back, whatever they held.
// Dossiers still listed have their documents recomputed, though none of their shares goes.
TEST_F(SvuotaDB, ByCifYearDeletesHeadOfficeSharesAndPools) {
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 99 WHERE ProgrGiustificativo = '000002'");
  EliminaQuoteAnnualita(connessione(), {"", "P2"}, {2005});

  EXPECT_EQ(documenti(), (Righe{
                             {"A", "123", "000000", "0000", "0", "0.00"},
                             {"A", "123", "000000", "2006", "100", "193627.00"},
                             {"A", "123", "000001", "9999", "40", "77451.00"},
                             {"A", "123", "000002", "9999", "80", "154902.00"},  // listed dossier P2: 99 recomputed
                             {"A", "123", "000003", "9999", "0", "0.00"},
                             {"A", "123", "000004", "9999", "500", "968135.00"},
                             {"A", "123", "000005", "9999", "200", "387254.00"},
                             {"A", "123", "000007", "9999", "0", "0.00"},
                             {"B", "7", "000006", "9999", "0", "0.00"},
                         }));
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = '2005'")
                .at(0)
                .at(0),
            "0");
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), "10");
  EXPECT_EQ(quoteSede(), (Righe{{"000007", "2006", "120"}}));
}

// One number under several operators is several documents: each gets back its total less
// its own operator's shares, never those another operator (of its group or of another
// group) holds under the same number.
TEST_F(SvuotaDB, OneNumberUnderThreeOperatorsIsThreeDocuments) {
  esegui(
      "INSERT INTO Operatore (GrupOpe, Operatore, RegimeContabile) VALUES ('A', 124, 'F'), ('B', 123, 'S');"
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " CostoIndirettoFunzionamento, ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale) VALUES"
      " ('A', 124, '000001', '9999', 1, 'N', 50, 0, 0), ('B', 123, '000001', '9999', 1, 'N', 70, 0, 0);"
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
      " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES"
      " ('A', 124, '000001', '9999', 3, 'a', 1, 30), ('B', 123, '000001', '9999', 4, 'a', 1, 45)");
  EliminaQuotePratiche(connessione(), {"P1"});
  // A/123's 60 was on P1: its whole total comes back; the others keep their shares.
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, ImportoParzialeEuro FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000001' ORDER BY GrupOpe, Operatore"),
            (Righe{{"A", "123", "100"}, {"A", "124", "20"}, {"B", "123", "25"}}));
}

TEST_F(SvuotaDB, WholeDatabaseLeavesDossiersAndOperators) {
  SvuotaBaseDati(connessione());
  for (const char* tabella : {"ElencoGiustif", "GiustifCorsi", "GiustifSede", "SommaVociCorsi", "SubTotaliQP"})
    EXPECT_EQ(righe(std::string("SELECT count(*) FROM ") + tabella).at(0).at(0), "0") << tabella;
  EXPECT_EQ(righe("SELECT count(*) FROM Corsi").at(0).at(0), "4");
  EXPECT_EQ(righe("SELECT count(*) FROM Operatore").at(0).at(0), "2");
}

// A failure in the recomputation, after the deletions, undoes them: one unit of work.
TEST_F(SvuotaDB, AFailureLeavesEverythingAsItWas) {
  esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = NULL WHERE ProgrGiustificativo = '000003'");
  const Righe primaDocumenti = documenti();
  const Righe primaQuote = quote();
  const Righe primaSede = quoteSede();

  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE(giro);
    try {
      if (giro == 0)
        EliminaQuotePratiche(connessione(), {"P1"});
      else
        EliminaQuoteAnnualita(connessione(), {""}, {2005, 2006});
      ADD_FAILURE() << "a document with no total must stop the recomputation";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 94);
    }
    EXPECT_EQ(documenti(), primaDocumenti);
    EXPECT_EQ(quote(), primaQuote);
    EXPECT_EQ(quoteSede(), primaSede);
    EXPECT_EQ(connessione().transactionDepth(), 0);
  }
}

// A dossier number is a value, never SQL: a quote in it names a dossier like any other.
TEST_F(SvuotaDB, DossierNumbersAreValues) {
  esegui("UPDATE Corsi SET NumPratica = 'P''1' WHERE IdAttivita = 1");
  EliminaQuotePratiche(connessione(), {"x') OR ('1'='1", "P'1"});
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE IdAttivita = 1").at(0).at(0), "0");
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), "8");
  EXPECT_EQ(PraticheDaCancellare(connessione(), {"P'1", "x') OR ('1'='1"}),
            (std::vector<RigaPratica>{}));  // P'1 has no shares left; the other is no dossier
}

TEST_F(SvuotaDB, GridsAndYearList) {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " ImportoTotaleEuro) VALUES ('B', 7, '000008', '9999', 1, 10);"
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
      " QuotaParteEuro, AnnualitaCif) VALUES ('B', 7, '000008', 'c', 1, 10, '2006')");
  const std::vector<RigaPratica> tutte = {{"P1", "7", "2005", "01/02/2005", "D1"},
                                          {"P3", "7", "2006", "05/06/2006", "D3"},
                                          {"P2", "8", "2006", "03/04/2006", "D2"}};
  EXPECT_EQ(PraticheConQuote(connessione()), tutte);
  EXPECT_EQ(PraticheDaCancellare(connessione(), {"P2", "P1"}), (std::vector<RigaPratica>{tutte[0], tutte[2]}));
  EXPECT_EQ(PraticheDaCancellare(connessione(), ElencoVuoto()), std::vector<RigaPratica>{});

  const auto anni = AnnualitaCIF(connessione());
  ASSERT_EQ(anni.size(), 3u);
  EXPECT_EQ(anni[0].testo, "Dal 01/09/2005 al 31/08/2006");  // training year (F)
  EXPECT_EQ(anni[0].anno, 2005);
  EXPECT_EQ(anni[1].testo, "Dal 01/01/2006 al 31/12/2006");  // solar year (S)
  EXPECT_EQ(anni[1].anno, 2006);
  EXPECT_EQ(anni[2].testo, "Dal 01/09/2006 al 31/08/2007");
  EXPECT_EQ(anni[2].anno, 2006);

  SvuotaBaseDati(connessione());
  EXPECT_TRUE(PraticheConQuote(connessione()).empty());
  EXPECT_TRUE(AnnualitaCIF(connessione()).empty());
}

TEST(ElencoPraticheDaCancellare, SelectAndDeselect) {
  struct Caso {
    const char* nome;
    ElencoPratiche prima;
    bool aggiungi;
    std::string pratica;
    ElencoPratiche dopo;
  };
  const Caso casi[] = {
      {"first into the empty list", ElencoVuoto(), true, "P1", {"P1"}},
      {"a new one at the end", {"P1", "P2"}, true, "P3", {"P1", "P2", "P3"}},
      {"one already listed", {"P1", "P2"}, true, "P1", {"P1", "P2"}},
      {"the only one", {"P1"}, false, "P1", ElencoVuoto()},
      {"the first of three: the last takes its place", {"P1", "P2", "P3"}, false, "P1", {"P3", "P2"}},
      {"one not listed", {"P1", "P2"}, false, "P9", {"P1", "P2"}},
      {"from the empty list", ElencoVuoto(), false, "P1", ElencoVuoto()},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ElencoPratiche elenco = caso.prima;
    if (caso.aggiungi)
      Seleziona(caso.pratica, elenco);
    else
      Deseleziona(caso.pratica, elenco);
    EXPECT_EQ(elenco, caso.dopo);
  }
  EXPECT_TRUE(ElencoSenzaPratiche(ElencoVuoto()));
  EXPECT_EQ(ElencoVuoto(), ElencoPratiche{""});
}

}  // namespace
}  // namespace vordan::maintenance
