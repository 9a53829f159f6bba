// The work tables of the statements: the per-activity totals in both modes, and the grouped
// chart of sub-items swapped in and put back exactly, with its saved copy taken afresh.
#include <gtest/gtest.h>

#include <string>

#include "core/stato_globale.h"

#include "reports/dati_stampa_quote.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

using reports::ModoStampa;

class DatiStampaQuote : public ConPraticaDiProva {
 protected:
  // "activity item: sum / recognised / activity total" of SommaVociCorsi, one per line.
  static std::string somme() {
    std::string t;
    for (const auto& r : righe("SELECT IdAttivita, CodVoceSpesa, SommaVoceCorso,"
                               " SommaRiconosciuto, TotGenerale, TotDocVid FROM SommaVociCorsi"
                               " ORDER BY IdAttivita, CodVoceSpesa"))
      t += r[0] + " " + r[1] + ": " + r[2] + " / " + r[3] + " / " + r[4] + " / " + r[5] + "\n";
    return t;
  }
};

// Written from the fixture by hand: the credit note (50, paid) reduces a of 501 (300 + 200)
// in both modes; the unpaid b share counts only among all shares; the CIF row 'e' takes the
// recognised CIF amounts and the total of the first direct row (0 for activity 504, which
// has only a CIF share); dossier 13/2008 is there too. Over the grouped copy (a under m, e
// under l, b without macro-item under "") only the dossier's activities are summed, the 'l'
// row takes the recognised CIF amounts and keeps its total, and under "DEBUG" the
// developer's three notes come once per activity with CIF shares (501, 504).
TEST_F(DatiStampaQuote, TotalsPerActivityAndItemInBothModes) {
  corso(504, "12/2008", "Solo CIF");
  quota("000000", "2008", 504, "e", 31, 10, 5);
  stato().gRigaComando = "DEBUG";
  struct Caso {
    ModoStampa modo;
    bool raggruppato;
    std::string atteso;
    std::size_t noteDebug;
  };
  const Caso casi[] = {
      {ModoStampa::Tutti, false,
       "501 a: 450 / 0 / 615.5 / NULL\n"
       "501 b: 125.5 / 0 / 615.5 / NULL\n"
       "501 e: 40 / 30 / 615.5 / 0\n"
       "502 a: 150 / 0 / 150 / NULL\n"
       "503 a: 999 / 0 / 999 / NULL\n"
       "504 e: 10 / 5 / 0 / 0\n",
       0},
      {ModoStampa::Quietanzati, false,
       "501 a: 450 / 0 / 515.5 / NULL\n"
       "501 b: 25.5 / 0 / 515.5 / NULL\n"
       "501 e: 40 / 30 / 515.5 / 0\n"
       "502 a: 150 / 0 / 150 / NULL\n"
       "503 a: 999 / 0 / 999 / NULL\n"
       "504 e: 10 / 5 / 0 / 0\n",
       0},
      {ModoStampa::Tutti, true,
       "501 : 125.5 / 0 / 615.5 / NULL\n"
       "501 l: 40 / 30 / 615.5 / NULL\n"
       "501 m: 450 / 0 / 615.5 / NULL\n"
       "502 m: 150 / 0 / 150 / NULL\n"
       "504 l: 10 / 5 / 10 / NULL\n",
       6},
      {ModoStampa::Quietanzati, true,
       "501 : 25.5 / 0 / 515.5 / NULL\n"
       "501 l: 40 / 30 / 515.5 / NULL\n"
       "501 m: 450 / 0 / 515.5 / NULL\n"
       "502 m: 150 / 0 / 150 / NULL\n"
       "504 l: 10 / 5 / 10 / NULL\n",
       6},
  };
  bool preparato = false;
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.raggruppato ? "raggruppato " : "") +
                 (c.modo == ModoStampa::Tutti ? "Tutti" : "Quietanzati"));
    if (c.raggruppato && !preparato) {
      raggruppaSottoVoci();
      ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
      preparato = true;
    }
    rt.messages.clear();
    if (c.raggruppato)
      reports::CaricaSommaVociCorsiAssoc(connessione(), c.modo, "12/2008");
    else
      reports::CaricaSommaVociCorsi(connessione(), c.modo, "12/2008");
    EXPECT_EQ(somme(), c.atteso);
    ASSERT_EQ(rt.messages.size(), c.noteDebug);
    if (c.noteDebug > 0) {
      EXPECT_EQ(rt.messages[0].text,
                "MODALITA' DEBUG:\r\nAttenzione!! la voce l è Costo Indiretto anche se nella "
                "tabella VociSpesaDirettiva non risulta!!!!!!!");
      EXPECT_EQ(rt.messages[1].text,
                "MODALITA' DEBUG:\r\nWHERE CodVoceSpesa in ('e','l','q') - in realtà solo la "
                "'l' puo' passare di qui in quanto associata.");
      EXPECT_EQ(rt.messages[2].text,
                "MODALITA' DEBUG:\r\nRIMOSSO FILTRO PER 'elle' --- WHERE CodVoceSpesa in "
                "('e','q') - in realtà solo la 'l' puo' passare di qui in quanto associata.");
    }
  }
}

TEST_F(DatiStampaQuote, GroupedChartIsSwappedInAndPutBackExactly) {
  raggruppaSottoVoci();
  const std::string prima = tabella("SottoVociSpesa");
  ASSERT_TRUE(reports::DirettivaConSottoVociAssociate(connessione(), 60, "2008"));
  esegui(
      "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione) VALUES"
      " ('a', 1, 'SRV'), ('a', 1, 'ALTRA')");

  stato().gRigaComando = "DEBUG";
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "MODALITA' DEBUG:\r\nattendere risposta. forse la si fa riconfluire nei costoi "
            "diretti");
  // Grouped: the associated sub-items under their macro-items, the others gone.
  EXPECT_EQ(righe("SELECT group_concat(CodVoceSpesa || CodSottoVoceSpesa || AssocVoceSpesa, ' ')"
                  " FROM (SELECT * FROM SottoVociSpesa ORDER BY 1, 2)")[0][0],
            "l31l m1m m2m");
  EXPECT_TRUE(reports::SottoVociSpesaRaggruppate(connessione()));
  EXPECT_EQ(tabella("SottoVociSpesaOriginale"), prima);
  EXPECT_EQ(tabella("SottoVociSpesaBackUp"), prima);
  // The dossier's shares under their macro-items; a sub-item without one gets "".
  EXPECT_EQ(righe("SELECT group_concat(IdAttivita || CodVoceSpesa || CodSottoVoceSpesa, ' ')"
                  " FROM (SELECT * FROM GiustifCorsiAssoc ORDER BY IdAttivita, CodVoceSpesa,"
                  " CodSottoVoceSpesa, ProgrGiustificativo)")[0][0],
            "5011 5011 501l31 501m1 501m1 501m2 502m1");
  EXPECT_EQ(righe("SELECT group_concat(IdPostazione) FROM SubTotaliQP")[0][0], "ALTRA");

  reports::RipristinaSottoVociSpesa(connessione());
  EXPECT_EQ(tabella("SottoVociSpesa"), prima);
  EXPECT_FALSE(reports::SottoVociSpesaRaggruppate(connessione()));
}

// The saved copy follows the chart: a chart reloaded between two grouped prints comes back
// as reloaded, not as it was at the first print.
TEST_F(DatiStampaQuote, SavedChartIsTakenAfreshAtEachGroupedPrint) {
  raggruppaSottoVoci();
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  reports::RipristinaSottoVociSpesa(connessione());

  esegui(
      "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa)"
      " VALUES ('b', 2, 'Cancelleria nuova', '')");
  const std::string ricaricata = tabella("SottoVociSpesa");
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  reports::RipristinaSottoVociSpesa(connessione());
  EXPECT_EQ(tabella("SottoVociSpesa"), ricaricata);
}

// A chart left grouped by an interrupted print: with its saved copy it is first put back
// (and the copy stays the whole chart); without one nothing could restore it, so it is not
// swapped again.
TEST_F(DatiStampaQuote, GroupedChartLeftBehindIsRestoredFirstOrLeftAloneWithoutCopy) {
  raggruppaSottoVoci();
  const std::string intera = tabella("SottoVociSpesa");
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  // Interrupted: no restore. The next print starts from the grouped chart.
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  EXPECT_EQ(tabella("SottoVociSpesaOriginale"), intera);
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsiAssoc WHERE CodVoceSpesa = 'm'")[0][0], "4");
  reports::RipristinaSottoVociSpesa(connessione());
  EXPECT_EQ(tabella("SottoVociSpesa"), intera);

  // The copy lost while the chart is grouped.
  ASSERT_TRUE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  esegui("DROP TABLE SottoVociSpesaOriginale");
  const std::string raggruppata = tabella("SottoVociSpesa");
  EXPECT_FALSE(reports::PreparaTabelleAssoc(connessione(), "12/2008", "SRV"));
  EXPECT_EQ(tabella("SottoVociSpesa"), raggruppata);
  reports::RipristinaSottoVociSpesa(connessione());
  EXPECT_EQ(tabella("SottoVociSpesa"), raggruppata);
}

}  // namespace
}  // namespace vordan::testing
