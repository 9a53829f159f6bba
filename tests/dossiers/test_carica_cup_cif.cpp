// The CUP-code and CIF-choice loaders: what each writes, where each file ends, and that a
// failure is reported once with the tables left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "dossiers/carica_cup_cif.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

class CaricaCupCifTest : public testing::ConBaseDati {
 protected:
  fs::path programma(const std::string& nome) const { return cartella.path() / nome; }

  fs::path scrivi(const std::string& nome, const std::vector<std::string>& righe) {
    std::string testo;
    for (const auto& riga : righe) testo += riga + "\r\n";
    text::writeAllText(programma(nome), testo);
    return programma(nome);
  }

  static void attivita(long id) {
    esegui(
        "INSERT INTO Corsi (IdAttivita, IdOperazione, denOperazione, CodiceCUP) "
        "VALUES (?1, 1, 'vecchia', 'VECCHIO')",
        {id});
  }
  static Righe codici() {
    return righe("SELECT IdAttivita, IdOperazione, denOperazione, CodiceCUP FROM Corsi "
                 "ORDER BY IdAttivita");
  }
  static void operatore(const std::string& gruppo, long codice, const Variant& scelta) {
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES (?1, ?2, ?3)",
           {gruppo, codice, scelta});
  }
  static Righe scelte() {
    return righe("SELECT GrupOpe, Operatore, ForfaitCIF FROM Operatore ORDER BY Operatore");
  }

  bool soloErrore(long numero) const {
    return rt.messages.size() == 1 && rt.messages[0].title == "Errore" &&
           rt.messages[0].icon == Icon::Critical &&
           rt.messages[0].text.rfind("Errore " + std::to_string(numero) + "\r\n", 0) == 0;
  }
};

const Righe kCodiciIniziali{{"10", "1", "vecchia", "VECCHIO"}, {"20", "1", "vecchia", "VECCHIO"}};

// --- CodiceCUP.txt -------------------------------------------------------------------------

TEST_F(CaricaCupCifTest, CupCodesGoIntoKnownActivitiesAndTheFileIsDeleted) {
  attivita(10);
  attivita(20);
  attivita(30);
  scrivi("codicecup.TXT", {"#10#,#x#,#501#,#Operazione dieci#,#J11B0000000000#,#oltre#",
                           "#99#,#x#,#502#,#Assente#,#K1#",  // not in Corsi: skipped
                           "  #20#,#x#,#503#,##,##  "});     // empty texts overwrite
  CaricaCodiceCUP(connessione());  // found without regard to case

  EXPECT_EQ(codici(), (Righe{{"10", "501", "Operazione dieci", "J11B0000000000"},
                             {"20", "503", "", ""},
                             {"30", "1", "vecchia", "VECCHIO"}}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(programma("codicecup.TXT")));
}

// Each bad line fails the whole file: Corsi is as it was (the first line's update is rolled
// back too) and the file stays for another try.
TEST_F(CaricaCupCifTest, CupFailureLeavesCorsiAndTheFileAsTheyWere) {
  struct Caso {
    const char* nome;
    std::string rigaCattiva;
    long errore;
  };
  const std::vector<Caso> casi{
      {"operation id empty", "#20#,#x#,##,#Nome#,#CUP#", 3421},
      {"operation id not a number", "#20#,#x#,#abc#,#Nome#,#CUP#", 3421},
      {"CUP code of 16 characters", "#20#,#x#,#5#,#Nome#,#1234567890123456#", 3163},
      {"key that is no number", "#20 OR 1=1#,#x#,#5#,#Nome#,#CUP#", 3001},
      {"empty key", "##,#x#,#5#,#Nome#,#CUP#", 3001},
      {"unclosed field", "#20#,#x#,#5", 6},
  };
  attivita(10);
  attivita(20);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    const auto file = scrivi("CodiceCUP.txt", {"#10#,#x#,#7#,#Buona#,#CUPBUONO#", caso.rigaCattiva});
    CaricaCodiceCUP(connessione(), file);
    EXPECT_EQ(codici(), kCodiciIniziali);
    EXPECT_TRUE(soloErrore(caso.errore)) << (rt.messages.empty() ? "" : rt.messages[0].text);
    EXPECT_TRUE(fs::exists(file));
  }
}

TEST_F(CaricaCupCifTest, MissingCupFileIsReportedAsFileNotFound) {
  CaricaCodiceCUP(connessione());
  EXPECT_TRUE(soloErrore(53));
}

// --- OperForfaitCIF.txt --------------------------------------------------------------------

TEST_F(CaricaCupCifTest, CifChoiceFillsAnEmptyStoredChoiceAndWarnsOnEachDifferentLine) {
  struct Caso {
    const char* nome;
    Variant memorizzata;
    std::vector<std::string> righe;
    std::string attesa;
    std::size_t avvisi;
  };
  const std::vector<Caso> casi{
      {"null takes the choice", Variant(), {"#A#,#1#,#S#"}, "S", 0},
      {"empty takes the choice", Variant(std::string()), {"#A#,#1#,#N#"}, "N", 0},
      {"same choice, no notice", Variant(std::string("S")), {"#A#,#1#,#S#"}, "S", 0},
      {"case counts", Variant(std::string("S")), {"#A#,#1#,#s#"}, "S", 1},
      {"empty choice changes nothing", Variant(), {"#A#,#1#,##"}, "NULL", 0},
      {"first line fills, later ones compare", Variant(),
       {"#A#,#1#,#S#", "#A#,#1#,##", "#A#,#1#,#N#", "#A#,#1#,#S#", "#A#,#1#,#N#"}, "S", 2},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    esegui("DELETE FROM Operatore");
    operatore("A", 1, caso.memorizzata);
    operatore("B", 2, Variant());  // not the first row: never touched
    scrivi("OperForfaitCIF.txt", caso.righe);
    CaricaOperForfaitCIF(connessione());

    EXPECT_EQ(scelte(), (Righe{{"A", "1", caso.attesa}, {"B", "2", "NULL"}}));
    ASSERT_EQ(rt.messages.size(), caso.avvisi);
    for (const auto& avviso : rt.messages) {
      EXPECT_EQ(avviso.title, "Incoerenza nelle impostazioni di gestione CIF.");
      EXPECT_EQ(avviso.icon, Icon::Information);
      EXPECT_EQ(avviso.text,
                "ATTENZIONE: è stata riscontrata incoerenza tra il valore della scelta "
                "effattuata in merito alla modalità di gestione a Forfait dei costi indiretti "
                "di funzionamento.\r\nContattare l'assistenza tecnica riportando questo "
                "messaggio.)");
    }
    EXPECT_FALSE(fs::exists(programma("OperForfaitCIF.txt")));
    std::string atteso;
    for (const auto& riga : caso.righe) atteso += riga + "\r\n";
    EXPECT_EQ(text::readAllText(programma("CAR/OperForfaitCIF.car")), atteso);
  }
}

TEST_F(CaricaCupCifTest, CifFileReplacesAnOlderCopyInCar) {
  operatore("A", 1, Variant());
  fs::create_directory(programma("CAR"));
  text::writeAllText(programma("CAR/OperForfaitCIF.car"), "vecchio\r\n");
  scrivi("OperForfaitCIF.txt", {"#A#,#1#,#S#"});
  CaricaOperForfaitCIF(connessione());
  EXPECT_EQ(text::readAllText(programma("CAR/OperForfaitCIF.car")), "#A#,#1#,#S#\r\n");
  EXPECT_FALSE(fs::exists(programma("CAR/OperForfaitCIF.bad")));
}

// A failure anywhere in the file keeps no fill of an earlier line, shows no notice, and
// sends the file to the reject name.
TEST_F(CaricaCupCifTest, CifFailureLeavesOperatoreAsItWasAndRejectsTheFile) {
  struct Caso {
    const char* nome;
    bool conOperatore;
    std::vector<std::string> righe;
    long errore;
  };
  const std::vector<Caso> casi{
      {"choice too long for the column", true, {"#A#,#1#,##", "#A#,#1#,#XY#"}, 3163},
      {"no operator row", false, {"#A#,#1#,#S#"}, 3021},
      {"unclosed field after a fill", true, {"#A#,#1#,#S#", "#A#,#1#,#N#", "#A#,#1#,#N"}, 6},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    esegui("DELETE FROM Operatore");
    if (caso.conOperatore) operatore("A", 1, Variant());
    scrivi("OperForfaitCIF.txt", caso.righe);
    CaricaOperForfaitCIF(connessione());

    const Righe attese = caso.conOperatore ? Righe{{"A", "1", "NULL"}} : Righe{};
    EXPECT_EQ(scelte(), attese);
    EXPECT_TRUE(soloErrore(caso.errore)) << (rt.messages.empty() ? "" : rt.messages[0].text);
    EXPECT_FALSE(fs::exists(programma("OperForfaitCIF.txt")));
    EXPECT_TRUE(fs::exists(programma("CAR/OperForfaitCIF.bad")));
  }
}

TEST_F(CaricaCupCifTest, CifFileWithoutChoicesNeedsNoOperator) {
  scrivi("OperForfaitCIF.txt", {"#A#,#1#,##"});
  CaricaOperForfaitCIF(connessione());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fs::exists(programma("CAR/OperForfaitCIF.car")));
}

TEST_F(CaricaCupCifTest, MissingCifFileIsReportedAndNothingIsMoved) {
  CaricaOperForfaitCIF(connessione());
  EXPECT_TRUE(soloErrore(53));
  EXPECT_FALSE(fs::exists(programma("CAR/OperForfaitCIF.bad")));
}

}  // namespace
}  // namespace vordan::dossiers
