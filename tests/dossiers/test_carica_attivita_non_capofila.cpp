// The activities of another lead operator's dossier: only this operator's lines, told by
// the progressive, reach Corsi, with the operator taken from it; the key-change report lists
// this operator's activities only; a failure gets no retry.
#include "dossiers/carica_attivita_non_capofila.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/stato_globale.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using database::prova::BaseDatiProva;
using database::prova::Righe;
using database::prova::righe;

// One activity line of 21 fields; fields 4 and 5 hold an operator that must not be used.
struct Attivita {
  std::vector<std::string> campi{"1",    "C",  "",   "1",     "Z",     "999",   "A123-1",
                                 "2005", "0",  "13", "2005",  "2",     "Corso", "AS",
                                 "MI",   "AZ", "45/B", "DET 1", "10/02/2005", "3", "AP"};
  Attivita(std::string id, std::string progressivo) {
    campi[0] = std::move(id);
    campi[6] = std::move(progressivo);
  }
  Attivita& con(std::size_t posizione, std::string valore) {
    campi[posizione] = std::move(valore);
    return *this;
  }
  std::string riga() const {
    std::string r;
    for (std::size_t j = 0; j < campi.size(); ++j) r += (j ? ",#" : "#") + campi[j] + "#";
    return r;
  }
};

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

class CaricaAttivitaNonCapofila : public testing::ProgrammaDiProva {
 protected:
  fs::path file() const { return cartella / "corsi.txt"; }

  void scriviFile(const std::vector<Attivita>& righeFile) {
    std::string testo;
    for (const Attivita& a : righeFile) testo += a.riga() + "\r\n";
    text::writeAllText(file(), testo);
  }

  bool carica() { return CaricaCorsiNonCapofila(db.connessione, file(), "A", "123"); }

  void memorizza(long id, const std::string& annGest, const std::string& progr,
                 const std::string& denCorso) {
    db.connessione.execute(
        "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, ProgrAttivita, AnnoInizio, "
        "ProgrAccorp, DenCorso, GrupOpe, Operatore) VALUES (?1, 13, ?2, ?3, '2004', 1, ?4, 'A', "
        "123)",
        {Variant(id), Variant(annGest), Variant(progr), Variant(denCorso)});
  }

  Righe tutte() { return righe(db.connessione, "SELECT * FROM Corsi ORDER BY IdAttivita"); }

  BaseDatiProva db;
};

TEST_F(CaricaAttivitaNonCapofila, LoadsOnlyTheLinesWhoseProgressiveNamesThisOperator) {
  scriviFile({Attivita("1", "A123-1"),
              Attivita("2", "A1234-1"),                 // the operator text is compared whole
              Attivita("3", "B123-1"),
              Attivita("4", "A123"),                    // no "-": no operator
              Attivita("5", "a123-1"),
              Attivita("abc", "B9-1").con(9, "tredici")}); // another's bad line is never read
  EXPECT_TRUE(carica());

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(righe(db.connessione, "SELECT IdAttivita, GrupOpe, Operatore, ProgrAttivita, "
                                  "NumPratica FROM Corsi"),
            (Righe{{"1", "A", "123", "A123-1", "45/B"}}));
}

TEST_F(CaricaAttivitaNonCapofila, ReportListsThisOperatorsActivitiesFromTheFirstRedatedOne) {
  memorizza(10, "2005", "A123-10", "Vecchio");
  memorizza(11, "2005", "A123-11", "Altro");
  const auto a = [](const std::string& id, const std::string& progressivo) {
    return Attivita(id, progressivo).con(16, "12/A").con(10, "2007");
  };
  scriviFile({a("10", "A123-10"),               // opens the report
              a("50", "B7-50"),                 // another operator's: not loaded, not listed
              a("11", "A123-11").con(10, "2005"),
              a("30", "A123-30")});             // new: listed with an empty previous key
  EXPECT_TRUE(carica());

  const std::string nome = "VariazioneChiaviPratica12-A.TXT";
  ASSERT_TRUE(fs::exists(cartella / nome));
  EXPECT_EQ(text::readAllText(cartella / nome),
            "Pratica 12/A\r\n"
            "IdAttivita - Denominazione - Chiavi [Progressivo -Anno Inizio - Accorpamento - "
            "Anno Gestione]\r\n\r\n"
            "10 - Vecchio\r\n"
            "Chiave precedente: [A123-10 - 2004 - 1 - 2005]  Nuova chiave: [A123-10 - 2005 - 0 - "
            "2007]\r\n\r\n"
            "11 - Altro\r\n"
            "Chiave precedente: [A123-11 - 2004 - 1 - 2005]  Nuova chiave: [A123-11 - 2005 - 0 - "
            "2005]\r\n\r\n"
            " - \r\n"
            "Chiave precedente: [ -  -  - ]  Nuova chiave: [A123-30 - 2005 - 0 - 2007]\r\n\r\n"
            "\r\n");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Apprendistato 2007");
  EXPECT_NE(rt.messages[0].text.find(nome), std::string::npos);
  EXPECT_EQ(righe(db.connessione, "SELECT IdAttivita, AnnGest, GrupOpe, Operatore FROM Corsi "
                                  "ORDER BY IdAttivita"),
            (Righe{{"10", "2007", "A", "123"}, {"11", "2005", "A", "123"},
                   {"30", "2007", "A", "123"}}));
}

// Even under "DEBUG" a failure is reported once and ends the loader: no retry is offered.
TEST_F(CaricaAttivitaNonCapofila, FailureLeavesTableAndFileAsTheyWereWithoutRetry) {
  stato().gRigaComando = "DEBUG";
  memorizza(10, "2005", "A123-10", "Vecchio");
  const Righe prima = tutte();
  scriviFile({Attivita("1", "A123-1"), Attivita("2", "A123-2").con(3, "due")});

  EXPECT_FALSE(carica());

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Errore");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3421\r\n", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(tutte(), prima);
  EXPECT_TRUE(fs::exists(file()));
}

}  // namespace
}  // namespace vordan::dossiers
