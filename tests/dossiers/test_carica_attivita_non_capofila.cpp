// The activities of another lead operator's dossier: only this operator's lines, told by
// the progressive, reach Corsi, with the operator taken from it; the key-change report lists
// this operator's activities only; a failure gets no retry.
#include "dossiers/carica_attivita_non_capofila.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "errore_caricamento.h"
#include "mondo_corsi.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Righe;

// One activity line whose fields 4 and 5 hold an operator that must not be used.
prova::Attivita attivita(std::string id, std::string progressivo) {
  prova::Attivita a;
  a.con(0, std::move(id)).con(4, "Z").con(5, "999").con(6, std::move(progressivo));
  return a;
}

TEST(EstraiOperatoreNonCapofila, TakesTheTextBeforeTheFirstDash) {
  const std::string lungo(300, 'x');
  const std::vector<std::pair<std::string, std::string>> casi{
      {"A123-1", "A123"}, {"A1-2-3", "A1"}, {"A123", ""}, {"-5", ""}, {"", ""},
      // Any length: no overflow at 255 characters.
      {std::string(255, 'x'), ""}, {lungo, ""}, {lungo + "-1", lungo},
  };
  for (const auto& [testo, atteso] : casi) {
    SCOPED_TRACE(testo.substr(0, 20));
    EXPECT_EQ(EstraiOperatoreNonCapofila(testo), atteso);
  }
}

class CaricaAttivitaNonCapofila : public prova::MondoCorsi {
 protected:
  bool carica() { return CaricaCorsiNonCapofila(c(), file(), "A", "123"); }

  void memorizza(long id, const std::string& annGest, const std::string& progr,
                 const std::string& denCorso) {
    c().execute(
        "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, ProgrAttivita, AnnoInizio, "
        "ProgrAccorp, DenCorso, GrupOpe, Operatore) VALUES (?1, 13, ?2, ?3, '2004', 1, ?4, 'A', "
        "123)",
        {Variant(id), Variant(annGest), Variant(progr), Variant(denCorso)});
  }
};

TEST_F(CaricaAttivitaNonCapofila, LoadsOnlyTheLinesWhoseProgressiveNamesThisOperator) {
  scriviFile({attivita("1", "A123-1"),
              attivita("2", "A1234-1"),                 // the operator text is compared whole
              attivita("3", "B123-1"),
              attivita("4", "A123"),                    // no "-": no operator
              attivita("5", "a123-1"),
              attivita("abc", "B9-1").con(9, "tredici")}); // another's bad line is never read
  EXPECT_TRUE(carica());

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(righe("SELECT IdAttivita, GrupOpe, Operatore, ProgrAttivita, "
                  "NumPratica FROM Corsi"),
            (Righe{{"1", "A", "123", "A123-1", "45/B"}}));
}

TEST_F(CaricaAttivitaNonCapofila, ReportListsThisOperatorsActivitiesFromTheFirstRedatedOne) {
  memorizza(10, "2005", "A123-10", "Vecchio");
  memorizza(11, "2005", "A123-11", "Altro");
  const auto a = [](const std::string& id, const std::string& progressivo) {
    return attivita(id, progressivo).con(16, "12/A").con(10, "2007");
  };
  scriviFile({a("10", "A123-10"),               // opens the report
              a("50", "B7-50"),                 // another operator's: not loaded, not listed
              a("11", "A123-11").con(10, "2005"),
              a("30", "A123-30")});             // new: listed with an empty previous key
  EXPECT_TRUE(carica());

  const std::string nome = "VariazioneChiaviPratica12-A.TXT";
  ASSERT_NO_FATAL_FAILURE(attendiReportChiavi(
      nome, "12/A",
      "10 - Vecchio\r\n"
      "Chiave precedente: [A123-10 - 2004 - 1 - 2005]  Nuova chiave: [A123-10 - 2005 - 0 - "
      "2007]\r\n\r\n"
      "11 - Altro\r\n"
      "Chiave precedente: [A123-11 - 2004 - 1 - 2005]  Nuova chiave: [A123-11 - 2005 - 0 - "
      "2005]\r\n\r\n"
      " - \r\n"
      "Chiave precedente: [ -  -  - ]  Nuova chiave: [A123-30 - 2005 - 0 - 2007]\r\n\r\n"
      "\r\n"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Apprendistato 2007");
  EXPECT_NE(rt.messages[0].text.find(nome), std::string::npos);
  EXPECT_EQ(righe("SELECT IdAttivita, AnnGest, GrupOpe, Operatore FROM Corsi "
                  "ORDER BY IdAttivita"),
            (Righe{{"10", "2007", "A", "123"}, {"11", "2005", "A", "123"},
                   {"30", "2007", "A", "123"}}));
}

// Even under "DEBUG" a failure is reported once and ends the loader: no retry is offered.
TEST_F(CaricaAttivitaNonCapofila, FailureLeavesTableAndFileAsTheyWereWithoutRetry) {
  stato().gRigaComando = "DEBUG";
  memorizza(10, "2005", "A123-10", "Vecchio");
  const Righe prima = tutte();
  scriviFile({attivita("1", "A123-1"), attivita("2", "A123-2").con(3, "due")});

  EXPECT_FALSE(carica());

  EXPECT_TRUE(prova::unSoloErrore(rt, 3421));
  EXPECT_EQ(tutte(), prima);
  EXPECT_TRUE(fs::exists(file()));
}

}  // namespace
}  // namespace vordan::dossiers
