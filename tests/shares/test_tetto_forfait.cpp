// The "Calcola 20% Costi Diretti" command and the cap it shares with delete and save.
#include <gtest/gtest.h>

#include <string>

#include "quote_prova.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {
namespace {

using forms::Answer;

// Every case starts from a flat-rate directive and document 000001. dati() describes a dossier
// under flat-rate management ("S") for directive 7 and year 2010.
class TettoForfaitProva : public prova::QuoteProva {
 protected:
  void SetUp() override {
    QuoteProva::SetUp();
    direttivaForfait();
    documento("000001", 0);
  }
  DatiCalcolaTetto dati() {
    DatiCalcolaTetto d;
    d.idAttivita = Attivita;
    d.sceltaForfaitPratica = "S";
    d.codDiret = 7;
    d.annGest = "2010";
    return d;
  }
};

// A direct share of 10000 puts the cap at 20% of it, 2000. The 1500 entered is lower, so the
// question is asked and Yes raises the flat-rate share, while the direct share stays 10000.
TEST_F(TettoForfaitProva, RaisesTheFlatRateShareToTheCapOnYes) {
  const long diretta = quota("000001", 10000);
  quotaForfait(1500);
  rt.queueAnswer(Answer::Yes);
  EXPECT_TRUE(CalcolaTettoForfait(c(), dati()).fatto());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "Per l'attività selezionata l'importo massimo della quota parte relativa ai costi "
            "indiretti di funzionamento è pari ad euro 2.000,00\r\n(quello inserito è pari ad euro "
            "1.500,00)\r\nSi desidera aumentare l'importo con il valore ricalcolato?");
  EXPECT_EQ(rt.messages[0].title, "Verifica importo massimo CIF");
  EXPECT_EQ(rt.messages[1].text,
            "L'importo della quota parte relativa ai CIF è stato aggiornato al 20% dei costi "
            "diretti.");
  EXPECT_EQ(forfait(), std::make_pair(3872540.0, 2000.0));  // 2000 x 1936.27
  EXPECT_DOUBLE_EQ(
      c().scalar("SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = ?1", {diretta})
          .number(),
      10000);
}

// 20% of 10000.005 is 2000.001, which the cap rounds to cents as 2000. No keeps 1500 and reports
// Rinunciato, and a second run answered Yes writes the rounded 2000.
TEST_F(TettoForfaitProva, NoLeavesTheShareAndTheCapIsRoundedToCents) {
  quota("000001", 10000.005);
  quotaForfait(1500);
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(CalcolaTettoForfait(c(), dati()).stato, EsitoQuota::Stato::Rinunciato);
  EXPECT_DOUBLE_EQ(LeggiQuotaForfaitSu(c(), Attivita), 1500);
  rt.queueAnswer(Answer::Yes);
  EXPECT_TRUE(CalcolaTettoForfait(c(), dati()).fatto());
  EXPECT_EQ(forfait(), std::make_pair(3872540.0, 2000.0));  // 2000 x 1936.27
}

TEST_F(TettoForfaitProva, InformationOnlyEndings) {
  struct Caso {
    const char* nome;
    double forfait;  // 0: no flat-rate share
    bool r1;
    std::string sceltaPratica;
    std::string messaggio;
  };
  const std::string massimo =
      "Per l'attività selezionata l'importo massimo della quota parte relativa ai costi "
      "indiretti di funzionamento è pari ad euro 2.000,00";
  quota("000001", 10000);
  // Each case must end with one information message and Rifiutato. A share already above the cap
  // (2500 > 2000) gets its own message; no flat-rate share and an R1 already sent both show only
  // the maximum.
  for (const Caso& caso :
       {Caso{"above the cap", 2500, false, "S",
             "L'importo della quota parte relativa ai CIF corrisponde all'importo massimo "
             "inseribile."},
        Caso{"no flat-rate share", 0, false, "S", massimo},
        Caso{"R1 sent", 1500, true, "S", massimo},
        Caso{"not a flat-rate dossier", 1500, false, "N",
             "Questa funzionalità è attiva solo per le pratiche interessate dalla gestione a "
             "Forfait dei costi indiretti di funzionamento."}}) {
    // Clears any share on document 000000 left by the previous case, so each case starts with at
    // most the one quotaForfait adds.
    esegui("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'");
    if (caso.forfait > 0) quotaForfait(caso.forfait);
    rt.clearRecord();
    DatiCalcolaTetto d = dati();
    d.r1Stampato = caso.r1;
    d.sceltaForfaitPratica = caso.sceltaPratica;
    EXPECT_EQ(CalcolaTettoForfait(c(), d).stato, EsitoQuota::Stato::Rifiutato) << caso.nome;
    ASSERT_EQ(rt.messages.size(), 1u) << caso.nome;
    EXPECT_EQ(rt.messages[0].text, caso.messaggio) << caso.nome;
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information) << caso.nome;
    if (caso.forfait > 0) {
      // A refusal leaves the stored flat-rate share as it was.
      EXPECT_DOUBLE_EQ(LeggiQuotaForfaitSu(c(), Attivita), caso.forfait) << caso.nome;
    }
  }
}

// 000002 counts as not paid and 000003 as a credit note (type 4), so the present sum is 6000 -
// 1000. Setting the paid share to 0 gives -1000. Setting the note to 500 gives 6000 - 500 = 5500.
// Changes to the unpaid share, the CIF share under e/31 or code 0 leave 5000.
TEST_F(TettoForfaitProva, DirectCostsAfterAChangeCountOnlyWhatTheSumCounts) {
  documento("000002", 0, 1, false);
  documento("000003", 0, 4);
  const long pagata = quota("000001", 6000);
  const long nonPagata = quota("000002", 3000);
  const long nota = quota("000003", 1000);
  const long cif = quota("000001", 700, "e", 31);
  struct Caso {
    long cod;
    double nuovo;
    double atteso;
  };
  // Now: 6000 - 1000 = 5000.
  for (const Caso& caso : {Caso{pagata, 0, -1000}, Caso{pagata, 4000, 3000},
                           Caso{nonPagata, 0, 5000}, Caso{nota, 0, 6000},
                           Caso{nota, 500, 5500}, Caso{cif, 0, 5000}, Caso{0, 0, 5000}})
    EXPECT_DOUBLE_EQ(CostiDirettiDopoModifica(c(), Attivita, caso.cod, caso.nuovo), caso.atteso)
        << caso.cod << " -> " << caso.nuovo;
  // The cap is 20% rounded to cents: 10000.005 gives 2000, 8000 gives 1600.
  EXPECT_DOUBLE_EQ(TettoForfait(10000.005), 2000);
  EXPECT_DOUBLE_EQ(TettoForfait(8000), 1600);
}

}  // namespace
}  // namespace vordan::shares
