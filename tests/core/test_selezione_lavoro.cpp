// Restoring the working selection from [Impostazioni]: the selections that fit the
// database, those that do not (message, keys emptied, end), and the report activity types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_dati_core.h"
#include "core/cfileini.h"
#include "core/fatti_pratica.h"
#include "core/selezione_lavoro.h"
#include "platform/db/errors.h"

namespace vordan::testing {
namespace {

using forms::Buttons;
using forms::Icon;

// Builds the settings file as the program writes it back: CRLF line ends, the five keys in this
// order and Valuta=EURO last. The tests compare the whole file after each call byte for byte, so
// the order and the line ends matter.
std::string impostazioni(const std::string& grupOpe, const std::string& operatore,
                         const std::string& codDiret, const std::string& annGest,
                         const std::string& numPratica) {
  return "[Impostazioni]\r\nGrupOpe=" + grupOpe + "\r\nOperatore=" + operatore +
         "\r\nCodDiret=" + codDiret + "\r\nAnnGest=" + annGest + "\r\nNumPratica=" + numPratica +
         "\r\nValuta=EURO\r\n";
}

// The database holds operators A5 and B5, which share code 5, and directive 13 of 2005 with report
// types "ab" and a multi-operator row. It also holds two courses of A5 for 2005: P1 with
// determination D1 and P2 with none.
class SelezioneLavoro : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui(
        "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 5, 'Ente A5'), "
        "('B', 5, 'Ente B5')");
    esegui(
        "INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (13, '2005', 'ab')");
    esegui("INSERT INTO DirettiveMultiOp (CodDiret, AnnGest) VALUES (13, '2005')");
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina) VALUES (1, 'A', 5, 13, '2005', 'P1', 'D1', '01/02/2005'), "
        "(2, 'A', 5, 13, '2005', 'P2', NULL, '01/02/2005')");
    statoIniziale();
  }

  // A fresh working state on the same connection, with the operator as its load leaves it.
  void statoIniziale() {
    // The open connection is moved out across resetStato and then back, so every other field
    // starts fresh on the same database.
    auto aperta = std::move(stato().gConnessione);
    resetStato();
    stato().gConnessione = std::move(aperta);
    // Pointing the program folder and the INI name at the test folder makes LeggiImpostazioni read
    // what scriviINI wrote.
    impostaCartellaProgramma(cartella.path());
    fileINI().setNomeFile("Vordan.INI");
    // The operator as a load leaves it; the no-keys case expects it to survive unchanged.
    stato().gGrupOpe = "A";
    stato().gOperatore = "5";
    stato().gDenominazione = "Ente A5";
  }

  void scriviINI(const std::string& testo) { writeBytes(cartella / "Vordan.INI", testo); }
  std::string leggiINI() { return readBytes(cartella / "Vordan.INI"); }
};

TEST_F(SelezioneLavoro, RestoresASelectionThatFitsTheDatabase) {
  struct Atteso {
    std::string grupOpe, operatore, denominazione;
    int codDiret;
    std::string annGest, annoFormativo;
    bool multiop;
    std::string valuta, numPratica, numDetermina, dataDetermina, tipoAtt;
    bool caricata;
  };
  struct Caso {
    const char* nome;
    std::string ini;
    Atteso atteso;
  };
  // In the whole-dossier case the training year "2004/2005" comes from AnnGest 2005, the
  // multi-operator flag from DirettiveMultiOp, the type list from "ab" and the determination from
  // P1's Corsi row. With AnnGest "abc" neither the training year nor the multi-operator row is
  // found, yet the selection loads. Group B with code 5 exists in Operatore, so it passes and
  // takes its own name.
  const Caso casi[] = {
      {"no saved keys: the loaded operator stays, no selection",
       "[BaseDati]\r\nDatabase=x\r\n",
       {"A", "5", "Ente A5", 0, "", "", false, "", "", "", "", "", false}},
      {"a whole dossier",
       impostazioni("A", "5", "13", "2005", "P1"),
       {"A", "5", "Ente A5", 13, "2005", "2004/2005", true, "EURO", "P1", "D1", "01/02/2005",
        "( 'a', 'b' )", true}},
      {"a directive without dossier is a selection",
       impostazioni("A", "5", "13", "2005", ""),
       {"A", "5", "Ente A5", 13, "2005", "2004/2005", true, "EURO", "", "", "", "", true}},
      {"a year that is not a number has no training year",
       impostazioni("A", "5", "13", "abc", ""),
       {"A", "5", "Ente A5", 13, "abc", "", false, "EURO", "", "", "", "", true}},
      {"an operator differing in its group only passes",
       impostazioni("B", "5", "", "", ""),
       {"B", "5", "Ente B5", 0, "", "", false, "", "", "", "", "", false}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    statoIniziale();
    scriviINI(c.ini);
    // Clears the messages of the previous case, so the empty check below covers this call only.
    rt.clearRecord();

    // terminaProgramma tells whether the call ended the program; a selection that fits must not
    // end it.
    EXPECT_FALSE(terminaProgramma(LeggiImpostazioni));

    const StatoGlobale& s = stato();
    const Atteso& a = c.atteso;
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(s.gGrupOpe, a.grupOpe);
    EXPECT_EQ(s.gOperatore, a.operatore);
    EXPECT_EQ(s.gDenominazione, a.denominazione);
    EXPECT_EQ(s.gCodDiret, a.codDiret);
    EXPECT_EQ(s.gAnnGest, a.annGest);
    EXPECT_EQ(s.gAnnoFormativo, a.annoFormativo);
    EXPECT_EQ(s.gDirettivaMultiop, a.multiop);
    EXPECT_EQ(s.gValuta, a.valuta);
    EXPECT_EQ(s.gNumPratica, a.numPratica);
    EXPECT_EQ(s.gNumDetermina, a.numDetermina);
    EXPECT_EQ(s.gDataDetermina, a.dataDetermina);
    EXPECT_EQ(s.gTipoAttRendiconto, a.tipoAtt);
    EXPECT_EQ(s.gPraticaCaricata, a.caricata);
    // Only the operator is written back, with the values it already had.
    EXPECT_EQ(leggiINI(), c.ini);
  }
}

// Each case must show one fixed message, empty the five keys in the file and end the program. A
// directive code of 300 does not fit a byte, P1 exists only for 2005, P2 has no determination, and
// a closed connection makes the queries fail.
TEST_F(SelezioneLavoro, ASelectionThatDoesNotFitEmptiesTheKeysAndEndsTheProgram) {
  struct Caso {
    const char* nome;
    std::string ini;
    bool connessioneChiusa = false;
  };
  const Caso casi[] = {
      {"group and code both differ", impostazioni("B", "7", "", "", "")},
      {"operator missing from Operatore", impostazioni("A", "9", "", "", "")},
      {"directive code beyond a byte", impostazioni("A", "5", "300", "2005", "")},
      {"directive code not a number", impostazioni("A", "5", "x", "2005", "")},
      {"dossier not among the operator's activities", impostazioni("A", "5", "13", "2005", "P9")},
      {"dossier of another year", impostazioni("A", "5", "13", "2006", "P1")},
      {"determination missing", impostazioni("A", "5", "13", "2005", "P2")},
      {"database error", impostazioni("A", "5", "13", "2005", "P1"), true},
  };
  // The file expected after a failure: all five keys empty and Valuta=EURO kept.
  const std::string svuotato = impostazioni("", "", "", "", "");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    statoIniziale();
    scriviINI(c.ini);
    rt.clearRecord();
    // With the connection closed every query fails, and that failure is handled like a mismatch.
    if (c.connessioneChiusa) connessione().close();

    EXPECT_TRUE(terminaProgramma(LeggiImpostazioni));

    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Si è verificato un errore nella impostazione dei criteri salvati in "
              "precedenza.\r\nI valori salvati non sono coerenti con i dati presenti nella "
              "base dati.\r\nPer risolvere l'anomalia sarà necessario riavviare "
              "l'applicativo e selezionare nuovamente i criteri desiderati");
    EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
    EXPECT_EQ(rt.messages[0].icon, Icon::None);
    EXPECT_EQ(rt.messages[0].buttons, Buttons::OK);
    EXPECT_EQ(leggiINI(), svuotato);  // Valuta stays
  }
}

// Activity 1 is P1's course. Its GiustifCorsi row, with TXconR1 set to -1 and ConsuntivoStampato
// set to 'S', is what the three lock checks on the restored dossier find.
TEST_F(SelezioneLavoro, ARestoredDossierCarriesItsLocks) {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 5, '000001', '0000')");
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, TXconR1, ConsuntivoStampato) "
      "VALUES ('A', 5, '000001', 1, 'a', 1, '0000', -1, 'S')");
  scriviINI(impostazioni("A", "5", "13", "2005", "P1"));
  LeggiImpostazioni();
  ASSERT_EQ(stato().gNumPratica, "P1");
  EXPECT_TRUE(PraticaConRevisore(stato().gNumPratica));
  EXPECT_TRUE(PraticaConConsuntivoStampato(stato().gNumPratica));
  EXPECT_TRUE(PraticaConR1Stampato(stato().gNumPratica));
}

// LeggiTipoAttRendiconto reads the types of the directive chosen by gCodDiret and gAnnGest and
// quotes each character as one item, so "ab" gives "( 'a', 'b' )". An empty or NULL value gives
// just " )". TipiAttRendiconto parses such a list back into its types.
TEST_F(SelezioneLavoro, ReportActivityTypesAsAnSqlList) {
  esegui(
      "INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (1, '2005', 'ab'), "
      "(2, '2005', 'a'), (3, '2005', ''), (4, '2005', NULL), (5, '2005', '''x'), "
      "(6, '2005', 'aè')");
  struct Caso {
    int codDiret;
    std::string lista;
    std::vector<std::string> tipi;
  };
  const Caso casi[] = {
      {1, "( 'a', 'b' )", {"a", "b"}}, {2, "( 'a' )", {"a"}}, {3, " )", {}}, {4, " )", {}},
      {5, "( ''', 'x' )", {"'", "x"}},  // a quote is a type like any other once bound
      {6, "( 'a', 'è' )", {"a", "è"}},  // characters, not bytes
  };
  stato().gAnnGest = "2005";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codDiret);
    stato().gCodDiret = c.codDiret;
    const std::string lista = LeggiTipoAttRendiconto();
    EXPECT_EQ(lista, c.lista);
    // Lists with no types are not parsed back, since the bare " )" is refused.
    if (!c.tipi.empty()) {
      EXPECT_EQ(TipiAttRendiconto(lista), c.tipi);
    }
  }
  EXPECT_TRUE(rt.messages.empty());

  // No Direttiva row: the error is reported and nothing of the list comes back.
  stato().gCodDiret = 99;
  EXPECT_EQ(LeggiTipoAttRendiconto(), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "3021 - Nessun record corrente.");
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
}

TEST_F(SelezioneLavoro, TextThatIsNotATypeListIsRefused) {
  // Each text must throw DbError with InvalidArgument. The texts are an empty one, the bare " )",
  // an unclosed list, a two-character item, missing spaces, a trailing comma and trailing text.
  for (const char* lista : {"", " )", "( 'a'", "( 'ab' )", "('a')", "( 'a', )", "( 'a' ) x"}) {
    SCOPED_TRACE(lista);
    try {
      TipiAttRendiconto(lista);
      // Reached only when the parse did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.number(), db::errors::InvalidArgument);
    }
  }
}

}  // namespace
}  // namespace vordan::testing
