// Start-up data maintenance: dossiers to download again for their path code, the regional
// programme class of activities, directives without activities, this workstation's
// subtotals; and the error trap with its bounded retry under "DEBUG".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/manutenzione_avvio.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using forms::Answer;
using forms::Buttons;

std::vector<std::string> ordinate(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> righeDi(const std::string& elenco) {
  std::vector<std::string> r;
  for (std::size_t inizio = 0, fine; (fine = elenco.find("\r\n", inizio)) != std::string::npos;
       inizio = fine + 2)
    r.push_back(elenco.substr(inizio, fine - inizio));
  return ordinate(r);
}

class ManutenzioneAvvio : public ConBaseDati {
 protected:
  // An activity: Null for a column given as nullptr / -1.
  static void attivita(int id, int codDiret, const char* annGest, const char* numPratica,
                       const char* tipoRapporto, int codPercorso, int tipoPor = -1) {
    const auto testo = [](const char* t) { return t ? Variant(t) : Variant(Null{}); };
    const auto numero = [](int n) { return n < 0 ? Variant(Null{}) : Variant(n); };
    esegui(
        "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, TipoRapporto, "
        "CodPercorso, TipoPOR) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {id, codDiret, annGest, numPratica, testo(tipoRapporto), numero(codPercorso),
         numero(tipoPor)});
  }
};

TEST_F(ManutenzioneAvvio, ElencaPraticheSenzaPercorsoListsTheDossiersToDownloadAgain) {
  // P1: its activity with an empty relationship type is marked, so P1 is complete.
  attivita(1, 13, "2009", "P1", "IN", 1);
  attivita(2, 13, "2009", "P1", "", -1);
  // P2: an activity without path code.
  attivita(3, 13, "2009", "P2", nullptr, -1);
  // P3: its only activity without path code carries a share sent with R1.
  attivita(4, 13, "2009", "P3", nullptr, -1);
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 5, '000001', '0000')");
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, TXconR1) "
      "VALUES ('A', 5, '000001', 4, 'a', 1, '0000', -1)");
  // P4: management year 2007.
  attivita(5, 13, "2007", "P4", nullptr, -1);
  // P5: two directive-years, listed once each.
  attivita(6, 13, "2008", "P5", nullptr, -1);
  attivita(7, 14, "2008", "P5", nullptr, -1);

  const std::string elenco = ElencaPraticheSenzaPercorso();

  EXPECT_EQ(righeDi(elenco),
            (std::vector<std::string>{"13-2008 - P5", "13-2009 - P2", "14-2008 - P5"}));
  EXPECT_EQ(ordinate(stato().gPraticheSenzaPercorso), (std::vector<std::string>{"P2", "P5", "P5"}));
  EXPECT_EQ(ordinate(stato().gPraticheCorsi),
            (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P5"}));
  EXPECT_EQ(righe("SELECT IdAttivita, TipoRapporto, CodPercorso FROM Corsi WHERE NumPratica = 'P1' "
                  "ORDER BY IdAttivita"),
            (Righe{{"1", "IN", "1"}, {"2", "ZZ", "0"}}));
  EXPECT_TRUE(rt.messages.empty());  // the developer's notes show under "DEBUG" only

  // Nothing left to find: the list and the dossiers found before are gone.
  esegui("UPDATE Corsi SET CodPercorso = 2 WHERE CodPercorso IS NULL");
  EXPECT_EQ(ElencaPraticheSenzaPercorso(), "");
  EXPECT_TRUE(stato().gPraticheSenzaPercorso.empty());
}

TEST_F(ManutenzioneAvvio, ElencaPraticheSenzaPercorsoHasNoFixedLimit) {
  // More dossiers than the 201 places the lists once had.
  for (int i = 0; i < 250; ++i)
    attivita(i + 1, 13, "2009", ("P" + std::to_string(i)).c_str(), nullptr, -1);
  const std::string elenco = ElencaPraticheSenzaPercorso();
  EXPECT_EQ(righeDi(elenco).size(), 250u);
  EXPECT_EQ(stato().gPraticheSenzaPercorso.size(), 250u);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ManutenzioneAvvio, FailuresAreReportedAndRetriedOnlyUnderDebugUntilCancel) {
  struct Caso {
    const char* rigaComando;
    std::vector<Answer> risposte;
    Buttons pulsanti;
    std::size_t messaggiErrore;
  };
  const Caso casi[] = {
      {"", {}, Buttons::OK, 1},
      {"DEBUG", {Answer::Retry, Answer::Retry, Answer::Cancel}, Buttons::RetryCancel, 3},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.rigaComando);
    stato().gRigaComando = c.rigaComando;
    connessione().close();

    for (Answer a : c.risposte) rt.queueAnswer(a);
    rt.clearRecord();
    EXPECT_EQ(ElencaPraticheSenzaPercorso(), "");
    ASSERT_EQ(rt.messages.size(), c.messaggiErrore);
    for (const auto& m : rt.messages) {
      EXPECT_EQ(m.text, "3704 - Operazione non consentita se l'oggetto è chiuso.");
      EXPECT_EQ(m.title, forms::defaultTitle());
      EXPECT_EQ(m.buttons, c.pulsanti);
    }

    for (Answer a : c.risposte) rt.queueAnswer(a);
    rt.clearRecord();
    AggiornaTipoPor();
    ASSERT_EQ(rt.messages.size(), c.messaggiErrore);
    EXPECT_EQ(rt.messages[0].text, "Operazione non consentita se l'oggetto è chiuso.");
    EXPECT_EQ(rt.messages[0].buttons, c.pulsanti);
  }
}

TEST_F(ManutenzioneAvvio, DebugNotesOfTheDossierCheck) {
  stato().gRigaComando = "DEBUG";
  ElencaPraticheSenzaPercorso();
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "MODALITA' DEBUG:\r\nIl controllo per ora è su codPercorso (is null) ");
  EXPECT_EQ(
      rt.messages[1].text.rfind("MODALITA' DEBUG:\r\nLo scarico per le pratiche cui manca", 0), 0u);
}

TEST_F(ManutenzioneAvvio, AggiornaTipoPorClassifiesWholeDirectiveYears) {
  attivita(1, 9, "2009", "P1", nullptr, 1);
  attivita(2, 9, "2009", "P1", nullptr, 1, 4);  // already set, but its directive-year is not
  attivita(3, 20, "2010", "P2", nullptr, 1);
  attivita(4, 5, "2007", "P3", nullptr, 1);
  attivita(5, 7, "2006", "P4", nullptr, 1, 4);  // its directive-year is classified: untouched

  AggiornaTipoPor();

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(righe("SELECT IdAttivita, TipoPOR FROM Corsi ORDER BY IdAttivita"),
            (Righe{{"1", "0"}, {"2", "0"}, {"3", "4"}, {"4", "4"}, {"5", "4"}}));
}

TEST_F(ManutenzioneAvvio, AggiornaTipoPorStopsAtADirectiveYearItCannotClassify) {
  attivita(1, 1, "2010", "P1", nullptr, 1);
  attivita(2, 2, "abcd", "P2", nullptr, 1);
  attivita(3, 3, "2010", "P3", nullptr, 1);

  AggiornaTipoPor();

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, errorDescription(errors::TypeMismatch));
  EXPECT_EQ(rt.messages[0].buttons, Buttons::OK);
  // The ones before are classified; the rest wait for the next run.
  EXPECT_EQ(righe("SELECT IdAttivita, TipoPOR FROM Corsi ORDER BY IdAttivita"),
            (Righe{{"1", "4"}, {"2", "NULL"}, {"3", "NULL"}}));
}

TEST_F(ManutenzioneAvvio, EliminaDirettiveSenzaCorsiKeepsOnlyDirectivesInUse) {
  esegui(
      "INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (13, '2005'), (13, '2006'), "
      "(14, '2005'), (1, '2005')");
  attivita(1, 13, "2005", "P1", nullptr, 1);
  // Its code and year written together read like directive 1 of 2005: it is not that one.
  attivita(2, 12, "005", "P2", nullptr, 1);

  EliminaDirettiveSenzaCorsi();

  EXPECT_EQ(righe("SELECT CodDiret, AnnGest FROM Direttiva"), (Righe{{"13", "2005"}}));
}

TEST_F(ManutenzioneAvvio, PulisciSubTotaliQPEmptiesOnlyThisWorkstation) {
  esegui(
      "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQPEuro) "
      "VALUES ('a', 1, 'PC1', 10), ('b', 1, 'PC1', 20), ('a', 1, 'PC2', 30)");
  stato().gPostazione = "PC1";
  PulisciSubTotaliQP();
  EXPECT_EQ(righe("SELECT CodVoceSpesa, IdPostazione FROM SubTotaliQP"), (Righe{{"a", "PC2"}}));
}

}  // namespace
}  // namespace vordan::testing
