// The per-dossier CIF-choice files: good files loaded whole and filed in CAR, bad lines
// reported with the tables and the file left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base_dati_core.h"
#include "cif/file_scelta_cif.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;

// Scelta and Verifica turn "F" into "S" and "R" into "N", and Variazione turns them the other way
// round. Every other code in the table gives an empty choice, lower case and a leading space
// included.
TEST(CodiceCentraleCIF, EachFileTranslatesTheCentralCode) {
  using F = FileSceltaCif;
  struct Caso {
    F file;
    const char* codice;
    const char* atteso;
  };
  const Caso casi[] = {
      {F::Scelta, "F", "S"},     {F::Scelta, "R", "N"},     {F::Verifica, "F", "S"},
      {F::Verifica, "R", "N"},   {F::Variazione, "F", "N"}, {F::Variazione, "R", "S"},
      // Exact comparison: anything else is no choice, a failed read's text included.
      {F::Scelta, "f", ""},      {F::Scelta, " F", ""},     {F::Scelta, "X", ""},
      {F::Scelta, "", ""},       {F::Verifica, "Errore", ""}, {F::Variazione, "ERRORE", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(NomeFileSceltaCif(c.file) + " " + c.codice);
    EXPECT_EQ(SceltaLocaleDaCodiceCentrale(c.file, c.codice), c.atteso);
  }
}

// Each test starts from two working rows (P1, P-OLD) and one scratch row (V-OLD), so comparing
// against them shows what a load changed, kept or left alone.
class FileSceltaCIF : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui(
        "INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF,"
        " StatoAvanzamento) VALUES ('P1', 9, '2001', 'N', 40), ('P-OLD', 2, '2005', 'S', 10)");
    esegui(
        "INSERT INTO VariazioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
        " VALUES ('V-OLD', 3, '2007', 'S')");
  }

  // Writes in binary mode so the CRLF line ends reach the loader as written, under the name
  // NomeFileSceltaCif gives the kind, inside the test folder.
  fs::path scrivi(FileSceltaCif file, const std::string& contenuto) {
    const fs::path percorso = cartella / NomeFileSceltaCif(file);
    std::ofstream(percorso, std::ios::binary) << contenuto;
    return percorso;
  }
  // Loads from the test folder and returns the loader's own success flag.
  bool carica(FileSceltaCif file) { return CaricaFileSceltaCif(connessione(), cartella.path(), file); }

  // Both readers sort by NumPratica so results can be compared with literal row lists.
  static Righe convenzione() {
    return righe(
        "SELECT NumPratica, CodDiret, AnnGest, ForfaitCIF, StatoAvanzamento FROM "
        "ConvenzioneSceltaCIFAnnualita ORDER BY NumPratica");
  }
  static Righe variazione() {
    return righe(
        "SELECT NumPratica, CodDiret, AnnGest, ForfaitCIF FROM VariazioneSceltaCIFAnnualita "
        "ORDER BY NumPratica");
  }
};

// Blank lines, the whitespace line and the EOF line do not stop the load, since P3 and P4 after
// EOF still arrive, and a fifth field is ignored. Listed dossiers take the file's directive, year
// and translated choice, while StatoAvanzamento stays as stored for P1 and is NULL for new
// dossiers.
TEST_F(FileSceltaCIF, TheChoiceFileUpdatesAndAddsDossiersAndIsFiledInCar) {
  const fs::path file = scrivi(FileSceltaCif::Scelta,
                               "#1#,#2010#,#P1#,#F#,#ignored#\r\n"
                               "\r\n"
                               "#1#,#2010#,#P2#,#R#\r\n"
                               "EOF\r\n"
                               "#4#,#2011#,#P3#\r\n"          // three fields: no choice
                               "#1#,#2010#,#P4#,#Errore#\r\n" // a failed read is not a choice
                               "#1#,#2010#,#P2#,#F#\r\n"      // listed twice: the later line
                               " \r\n");
  EXPECT_TRUE(carica(FileSceltaCif::Scelta));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(convenzione(), (Righe{{"P-OLD", "2", "2005", "S", "10"},  // not listed: kept
                                  {"P1", "1", "2010", "S", "40"},     // other columns kept
                                  {"P2", "1", "2010", "S", "NULL"},
                                  {"P3", "4", "2011", "", "NULL"},
                                  {"P4", "1", "2010", "", "NULL"}}));
  // After a good load the source file is gone from the folder and CAR holds a .car file named
  // after the kind.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "SceltaCifPratiche.car"));
  EXPECT_EQ(variazione(), (Righe{{"V-OLD", "3", "2007", "S"}}));
}

// The same two lines go through both variation kinds. After the second load only its own rows
// remain, so each load replaces the scratch table instead of merging, and P1's "F" becomes "S"
// under Verifica but "N" under Variazione.
TEST_F(FileSceltaCIF, TheVariationFilesReplaceTheScratchTableAndDifferOnlyInTheTranslation) {
  const std::string righeFile = "#1#,#2010#,#P1#,#F#\r\n#2#,#2010#,#P2#,#R#\r\n";
  scrivi(FileSceltaCif::Verifica, righeFile);
  EXPECT_TRUE(carica(FileSceltaCif::Verifica));
  EXPECT_EQ(variazione(), (Righe{{"P1", "1", "2010", "S"}, {"P2", "2", "2010", "N"}}));

  scrivi(FileSceltaCif::Variazione, righeFile);
  EXPECT_TRUE(carica(FileSceltaCif::Variazione));
  EXPECT_EQ(variazione(), (Righe{{"P1", "1", "2010", "N"}, {"P2", "2", "2010", "S"}}));
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "VerificaCifPratiche.car"));
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "VariazioneCifPratiche.car"));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(convenzione().size(), 2u);  // the working choices are not touched
}

// A file with only EOF, or with nothing at all, still succeeds. The Scelta load keeps the two
// working rows, the Verifica load empties the scratch table, and even the empty file is filed in
// CAR.
TEST_F(FileSceltaCIF, AFileWithoutRecordsEmptiesOnlyTheScratchTable) {
  scrivi(FileSceltaCif::Scelta, "EOF\r\n");
  EXPECT_TRUE(carica(FileSceltaCif::Scelta));
  scrivi(FileSceltaCif::Verifica, "");
  EXPECT_TRUE(carica(FileSceltaCif::Verifica));
  EXPECT_EQ(convenzione().size(), 2u);
  EXPECT_TRUE(variazione().empty());
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "VerificaCifPratiche.car"));
}

// Each bad line sits between two good ones. For every kind the load fails with one OK message and
// keeps nothing: the good first line never reaches the tables, the source stays, and no CAR folder
// is made.
TEST_F(FileSceltaCIF, ABadLineIsReportedAndChangesNothing) {
  struct Caso {
    const char* nome;
    const char* riga;
    long numero;
  };
  const Caso casi[] = {
      {"directive code not a number", "#A#,#2010#,#P9#,#F#", 3421},
      {"directive code beyond a byte", "#256#,#2010#,#P9#,#F#", 3349},
      {"negative directive code", "#-1#,#2010#,#P9#,#F#", 3349},
      {"dossier number with a quote", "#1#,#2010#,#P'9#,#F#", 3001},
      {"no dossier number", "#1#,#2010#,##,#F#", 3001},
      {"year too long", "#1#,#20100#,#P9#,#F#", 0},
      {"dossier number too long", "#1#,#2010#,#P23456789012345678901#,#F#", 0},
      {"unclosed field", "#1#,#2010#,#P9", 6},
      {"an HTML page", "<HTML><BODY>Errore</BODY></HTML>", 6},
      {"an error reply", "ERRORE", 6},
  };
  for (const FileSceltaCif file :
       {FileSceltaCif::Scelta, FileSceltaCif::Verifica, FileSceltaCif::Variazione}) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(NomeFileSceltaCif(file) + ": " + c.nome);
      rt.messages.clear();
      const fs::path percorso =
          scrivi(file, std::string("#1#,#2010#,#P1#,#F#\r\n") + c.riga + "\r\n#1#,#2010#,#P2#,#R#\r\n");
      EXPECT_FALSE(carica(file));
      ASSERT_EQ(rt.messages.size(), 1u);
      // A number of 0 leaves the text unchecked; otherwise rfind from position 0 only tests that
      // the message starts with the number and a space.
      if (c.numero != 0) {
        EXPECT_EQ(rt.messages[0].text.rfind(std::to_string(c.numero) + " ", 0), 0u)
            << rt.messages[0].text;
      }
      EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
      EXPECT_EQ(convenzione(), (Righe{{"P-OLD", "2", "2005", "S", "10"}, {"P1", "9", "2001", "N", "40"}}));
      EXPECT_EQ(variazione(), (Righe{{"V-OLD", "3", "2007", "S"}}));
      EXPECT_TRUE(fs::exists(percorso));
      EXPECT_FALSE(fs::exists(cartella / "CAR"));
    }
  }
}

// With no file in the folder the load fails with a single message and the scratch table keeps
// V-OLD.
TEST_F(FileSceltaCIF, AMissingFileIsReported) {
  EXPECT_FALSE(carica(FileSceltaCif::Verifica));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("53 ", 0), 0u);
  EXPECT_EQ(variazione(), (Righe{{"V-OLD", "3", "2007", "S"}}));
}

// With the command line set to DEBUG, each error is followed by a Retry/Cancel prompt, four
// messages in all. Retry runs the load again and shows the same error; Cancel ends it with failure
// and the working table unchanged.
TEST_F(FileSceltaCIF, UnderDebugTheDeveloperMayRetryUntilGivingUp) {
  stato().gRigaComando = "DEBUG";
  scrivi(FileSceltaCif::Scelta, "#X#,#2010#,#P1#,#F#\r\n");
  rt.queueAnswer(forms::Answer::OK);      // the error
  rt.queueAnswer(forms::Answer::Retry);   // run it again
  rt.queueAnswer(forms::Answer::OK);      // the error again
  rt.queueAnswer(forms::Answer::Cancel);  // give up
  EXPECT_FALSE(CaricaSceltaCifPratiche());
  ASSERT_EQ(rt.messages.size(), 4u);
  EXPECT_EQ(rt.messages[0].text, rt.messages[2].text);
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  EXPECT_EQ(convenzione().size(), 2u);
}

// A lower-case name with an upper-case extension is still found, the CAR copy takes the name in
// its own case, and P7 is added as a third row.
TEST_F(FileSceltaCIF, TheProgramFolderFileIsFoundWithoutRegardToCase) {
  std::ofstream(cartella / "sceltacifpratiche.TXT", std::ios::binary) << "#1#,#2010#,#P7#,#R#\r\n";
  EXPECT_TRUE(CaricaSceltaCifPratiche());
  EXPECT_EQ(convenzione().size(), 3u);
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "SceltaCifPratiche.car"));
}

}  // namespace
}  // namespace vordan::testing
