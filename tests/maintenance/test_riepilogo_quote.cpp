// The start-up checks' summary of the cost shares: each question asked of it answers as
// the shares themselves do, it is read again once the shares it tells are written (by this
// connection or another one), and the two dossier checks that share it still find each its
// own anomalies.
#include <gtest/gtest.h>

#include "cif/quote_cif.h"
#include "core/connessioni.h"
#include "core/fatti_pratica.h"
#include "base_dati_precedente.h"
#include "maintenance/controlli_avvio.h"
#include "maintenance/riepilogo_quote.h"
#include "test_controlli_prova.h"

namespace vordan::testing {
namespace {

namespace m = maintenance;

class RiepilogoQuote : public ControlliProva {
 protected:
  void SetUp() override {
    ControlliProva::SetUp();
    documento("000001", "9999");
    documento("000000", "0000");
    documento("000000", "2008");
    attivita(1, "P1", 5, "2008");
    attivita(2, "P1", 5, "2008");
    attivita(3, "P2", 5, "2008");
  }

  struct Risposte {
    bool flagMancanti, cifFuoriVoce, cifAnnualita;
    bool operator==(const Risposte&) const = default;
  };
  static Risposte risposte() {
    return {m::QuoteConFlagBloccoMancanti(connessione()), m::QuoteCIFFuoriVoce(connessione()),
            m::QuoteCIFAnnualita(connessione())};
  }
  // The same questions asked of the shares themselves.
  static Risposte risposteDelleQuote() {
    const auto esiste = [](const std::string& condizione) {
      return !connessione()
                  .scalar("SELECT 1 FROM GiustifCorsi WHERE " + condizione + " LIMIT 1")
                  .isNull();
    };
    return {esiste(m::CondizioneFlagBloccoMancanti),
            esiste("ProgrGiustificativo = '000000' AND CodVoceSpesa <> 'q' AND"
                   " CodVoceSpesa <> 'e'"),
            esiste("ProgrGiustificativo = '000000' AND AnnualitaCif <> '0000'")};
  }
  static void attesoComeLeQuote(const Risposte& attese) {
    EXPECT_EQ(risposteDelleQuote(), attese);
    EXPECT_EQ(risposte(), attese);
    for (const char* pratica : {"P1", "P2", "P3"}) {
      SCOPED_TRACE(pratica);
      EXPECT_EQ(LeggiBlocchiPratica(pratica, m::TabellaQuoteControlli(connessione())),
                LeggiBlocchiPratica(pratica));
      EXPECT_EQ(m::QuoteCIFPratica(connessione(), pratica, false),
                EsisteCIFAnnualitaPratica(pratica));
      EXPECT_EQ(m::QuoteCIFPratica(connessione(), pratica, true), EsisteCIFForfaitPratica(pratica));
    }
  }
};

// Each case adds its shares to those of the cases before it.
TEST_F(RiepilogoQuote, EachQuestionAnswersAsTheSharesDo) {
  const Variant nullo = Null{};
  const std::string vuoto;
  const struct {
    const char* caso;
    Quota quota;
    Risposte attese;
    BlocchiPratica bloccoP1;
  } casi[] = {
      {"an ordinary share, flags given", {.idAttivita = 1, .voce = "a"}, {false, false, false}, {}},
      {"a flat-rate CIF share on q",
       {.progr = "000000", .annualita = "0000", .idAttivita = 1, .voce = "q", .sottoVoce = 31},
       {false, false, false}, {}},
      {"a flat-rate CIF share on E, compared without case",
       {.progr = "000000", .annualita = "0000", .idAttivita = 2, .voce = "E"},
       {false, false, false}, {}},
      {"a final statement printed in lower case, beside a share of the same item",
       {.idAttivita = 1, .voce = "a", .sottoVoce = 2, .consuntivo = std::string("s")},
       {false, false, false}, {true, true, false}},
      {"R1 sent on another activity of the dossier",
       {.idAttivita = 2, .voce = "b", .r1 = true}, {false, false, false}, {true, true, true}},
      {"an auditor's flag Null", {.idAttivita = 3, .voce = "b", .revisore = nullo},
       {true, false, false}, {true, true, true}},
      {"a flat-rate CIF share on another item",
       {.progr = "000000", .annualita = "0000", .idAttivita = 3, .voce = "a"},
       {true, true, false}, {true, true, true}},
      {"a CIF share of a year, on q",
       {.progr = "000000", .annualita = "2008", .idAttivita = 3, .voce = "q"},
       {true, true, true}, {true, true, true}},
  };
  attesoComeLeQuote({false, false, false});
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    quota(c.quota);
    attesoComeLeQuote(c.attese);
    EXPECT_EQ(LeggiBlocchiPratica("P1", m::TabellaQuoteControlli(connessione())), c.bloccoP1);
  }
  // A final-statement flag "" misses too, on a database where no other share does.
  esegui("DELETE FROM GiustifCorsi");
  quota({.idAttivita = 3, .consuntivo = vuoto});
  attesoComeLeQuote({true, false, false});
}

TEST_F(RiepilogoQuote, WrittenSharesAreReadAgain) {
  quota({.idAttivita = 1});
  ASSERT_EQ(risposte(), (Risposte{false, false, false}));
  ASSERT_EQ(m::TabellaQuoteControlli(connessione()), "temp.RiepilogoQuoteAvvio");

  // Written through this connection: added, changed, removed.
  quota({.idAttivita = 2, .revisore = Variant(Null{})});
  EXPECT_EQ(risposte(), (Risposte{true, false, false}));
  esegui("UPDATE GiustifCorsi SET RevisoreRichiesto = 'N', ProgrGiustificativo = '000000',"
         " AnnualitaCif = '2008' WHERE IdAttivita = 2");
  EXPECT_EQ(risposte(), (Risposte{false, true, true}));
  esegui("DELETE FROM GiustifCorsi WHERE IdAttivita = 2");
  EXPECT_EQ(risposte(), (Risposte{false, false, false}));

  // Written through the other connection, which the summary's triggers do not see.
  {
    db::Connection altra;
    altra.open(percorso, PasswordBaseDati);
    altra.execute(
        "UPDATE GiustifCorsi SET ConsuntivoStampato = 'S', TXconR1 = -1 WHERE IdAttivita = 1");
  }
  EXPECT_EQ(LeggiBlocchiPratica("P1", m::TabellaQuoteControlli(connessione())),
            (BlocchiPratica{true, true, true}));

  // The connection opened again, and the summary dropped at the end of the checks.
  quota({.idAttivita = 3, .consuntivo = Variant(Null{})});
  connessione().close();
  ConnettiDB("ADO");
  EXPECT_EQ(risposte(), (Risposte{true, false, false}));
  m::ScartaRiepilogoQuote(connessione());
  EXPECT_TRUE(righe("SELECT name FROM sqlite_temp_master").empty());
  esegui("DELETE FROM GiustifCorsi WHERE IdAttivita = 3");
  EXPECT_EQ(risposte(), (Risposte{false, false, false}));
}

// Where the look-up indexes are there, the summary is read from the distinct values along
// them; without them, from every share: both give the same rows, whatever the flags hold
// (Null, "", either letter case), the items' case and the CIF shares among the others.
TEST_F(RiepilogoQuote, TheSummaryAlongTheIndexesIsTheOneOfEveryShare) {
  const Variant nullo = Null{};
  const std::string vuoto, s = "s", S = "S";
  const Quota quote[] = {
      {.idAttivita = 1, .voce = "a"},
      {.idAttivita = 1, .voce = "a", .sottoVoce = 2, .consuntivo = s, .revisore = nullo},
      {.idAttivita = 1, .voce = "A", .sottoVoce = 3, .r1 = true},
      {.idAttivita = 1, .voce = "b", .consuntivo = vuoto},
      {.idAttivita = 2, .voce = "b", .consuntivo = nullo, .revisore = S},
      {.idAttivita = 2, .voce = "b", .sottoVoce = 2, .revisore = vuoto},
      {.progr = "000000", .annualita = "0000", .idAttivita = 2, .voce = "q", .sottoVoce = 31},
      {.progr = "000000", .annualita = "2008", .idAttivita = 2, .voce = "a"},
      {.progr = "000000", .annualita = "2008", .idAttivita = 3, .voce = "E", .consuntivo = S},
      {.idAttivita = 3, .voce = "e", .sottoVoce = 2, .consuntivo = S},
  };
  for (const Quota& q : quote) quota(q);
  esegui("UPDATE GiustifCorsi SET TXconR1 = NULL WHERE IdAttivita = 3 AND CodSottoVoceSpesa = 2");
  const std::string riepilogo =
      "SELECT IdAttivita, lower(CodVoceSpesa), RevisoreRichiesto, ConsuntivoStampato, TXconR1,"
      " FlagMancanti, CIFAnnualita, CIFForfait FROM temp.RiepilogoQuoteAvvio ORDER BY 1, 2";

  ASSERT_EQ(m::TabellaQuoteControlli(connessione()), "temp.RiepilogoQuoteAvvio");
  const auto lungoGliIndici = righe(riepilogo);
  m::ScartaRiepilogoQuote(connessione());
  database::prova::TogliIndiciRicerca(connessione());
  ASSERT_EQ(m::TabellaQuoteControlli(connessione()), "temp.RiepilogoQuoteAvvio");

  EXPECT_EQ(lungoGliIndici, righe(riepilogo));
  EXPECT_EQ(lungoGliIndici.size(), 6u);
}

// The activity-type and item checks read the one summary: a dossier anomalous on both, on
// one share, is found by each; one anomalous on either is found only by its own check.
TEST_F(RiepilogoQuote, TheTypeAndItemChecksEachFindTheirOwnDossiers) {
  direttiva(5, "2008", std::string("C"));
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (5, '2008', 'a', 'N')");
  const struct {
    long id;
    const char* pratica;
    const char* tipo;
    const char* voce;
  } casi[] = {
      {10, "Pentrambe", "X", "z"},  // both on the same share
      {11, "Ptipo", "X", "a"},
      {12, "Pvoce", "C", "z"},
      {13, "Pvoce", "C", "A"},
      {14, "Pbuona", "C", "a"},
      {15, "Pdue", "X", "a"},  // one activity of the wrong type, another on the wrong item
      {16, "Pdue", "C", "z"},
  };
  for (const auto& c : casi) {
    attivita(c.id, c.pratica, 5, "2008", c.tipo);
    quota({.idAttivita = c.id, .voce = c.voce});
  }
  EXPECT_EQ(m::ControllaTipiAttivitaQuote(connessione()), " Pdue, Pentrambe, Ptipo");
  EXPECT_EQ(m::ControllaVociSpesaQuote(connessione()), " Pdue, Pentrambe, Pvoce");
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
