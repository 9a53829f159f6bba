// The check of the 2005 apprenticeship dossiers moved to 2007: the dossiers still held under
// 2005 are named in two messages and a report; nothing else is reported; a failure is quiet.
#include "dossiers/apprendistato_2005.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mondo_caricatore.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;

// Fixture on MondoCaricatore that stores five activities and writes the list file the check reads
// from the shared folder `cartella`.
class Apprendistato2005 : public prova::MondoCaricatore {
 protected:
  void SetUp() override {
    MondoCaricatore::SetUp();
    // Ids run from 1 to 5 through ++id. P1 is stored twice under 2005, so one dossier can match
    // more than one row. P'3 carries a quote, and the first test expects it named exactly as
    // written.
    long id = 0;
    for (const auto& [numero, anno] : std::vector<std::pair<std::string, std::string>>{
             {"P1", "2005"}, {"P1", "2005"}, {"P2", "2007"}, {"P'3", "2005"}, {"P4", "2006"}})
      c().execute("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest) VALUES (?1, ?2, ?3)",
                  {Variant(++id), Variant(numero), Variant(anno)});
  }

  void scriviFile(const std::vector<std::string>& numeri, const std::string& nome = "ns_ribaltAPP.txt") {
    std::string testo;
    // Each number becomes a line "#n#,#altro#". An empty number gives a blank line, which lets the
    // tests check that blank lines name no dossier.
    for (const auto& n : numeri) testo += n.empty() ? "\r\n" : "#" + n + "#,#altro#\r\n";
    vordan::testing::writeBytes(cartella / nome, testo);
  }

  // Always asks for the lower-case name; the first test writes the file in capitals and still
  // expects it to be read.
  bool controlla() {
    return ControllaPraticheApprendistato2005(c(), cartella / "ns_ribaltAPP.txt",
                                              ModuloScarico::Intestatario);
  }

  fs::path report() const { return cartella / "ElencoPraticheApprendistatoDaAggiornare.txt"; }
};

TEST_F(Apprendistato2005, DossiersStillUnder2005AreNamedInTwoMessagesAndTheReport) {
  // An older report, named in another case, gives way to the new one.
  vordan::testing::writeBytes(cartella / "ELENCOPRATICHEAPPRENDISTATODAAGGIORNARE.TXT", "vecchio");
  // Traced: P1 (2005) is listed, P2 (2007) is not, P9 (not stored) is not, the blank line gives
  // nothing, P'3 (2005) is listed, P4 (2006) is not, and P1 is listed again. The list keeps file
  // order and repeats, and P1's two stored rows still give one entry per file line.
  scriviFile({"P1", "P2", "P9", "", "P'3", "P4", "P1"}, "NS_RIBALTAPP.TXT");

  EXPECT_TRUE(controlla());

  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Controllo pratiche apprendistato 2005");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[0].text,
            "E' stato effettuato un controllo sulle pratiche rientranti nella direttiva 13-2005\r\n"
            "presenti nella base dati.\r\n"
            "Le pratiche sottoelencate sono state 'ribaltate' sull'anno gestione 2007 e devono \r\n"
            "essere aggiornate (riscaricandole dal menù principale):\r\n"
            "P1\r\nP'3\r\nP1\r\n"
            "\r\n");
  EXPECT_EQ(rt.messages[1].title, "Elenco Pratiche da aggiornare");
  EXPECT_EQ(rt.messages[1].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[1].text,
            "Nella cartella " + cartella.path().string() +
                " è stato creato il file ElencoPraticheApprendistatoDaAggiornare.txt \r\n"
                "contenente l'elenco delle pratiche che devono essere aggiornate.\r\n"
                "Le operazioni di ribaltamento in futuro potrebbero interessare altre pratiche "
                "di altre province. In caso di dubbio contattare i propri referenti "
                "provinciali.");
  // The old report, found under a name in another case, is removed rather than kept beside the new
  // one.
  EXPECT_FALSE(fs::exists(cartella / "ELENCOPRATICHEAPPRENDISTATODAAGGIORNARE.TXT"));
  ASSERT_TRUE(fs::exists(report()));
  // The report does not copy the first message: it adds a blank line before the list and splits
  // the closing advice over two lines.
  EXPECT_EQ(vordan::testing::readBytes(report()),
            "E' stato effettuato un controllo sulle pratiche rientranti nella direttiva 13-2005\r\n"
            "presenti nella base dati.\r\n"
            "Le pratiche sottoelencate sono state 'ribaltate' sull'anno gestione 2007 e devono \r\n"
            "essere aggiornate (riscaricandole dal men\xF9 principale):\r\n"
            "\r\n"
            "P1\r\nP'3\r\nP1\r\n"
            "\r\n"
            "Le operazioni di ribaltamento in futuro potrebbero interessare altre pratiche di "
            "altre province.\r\n"
            "In caso di dubbio contattare i propri referenti provinciali.\r\n");
}

TEST_F(Apprendistato2005, NothingFoundOrNoFileShowsAndWritesNothing) {
  vordan::testing::writeBytes(report(), "vecchio");
  // A missing list file counts as success and shows nothing.
  EXPECT_TRUE(controlla());  // no file
  scriviFile({"P2", "P4", "P9", ""});
  EXPECT_TRUE(controlla());
  EXPECT_TRUE(rt.messages.empty());
  // The old report keeps its text, so a run that finds nothing writes no report at all.
  EXPECT_EQ(vordan::testing::readBytes(report()), "vecchio");
}

// A file that cannot be read (a folder of that name) ends the check without a word; under
// "DEBUG" the developer is offered another run and may give up.
TEST_F(Apprendistato2005, FailureIsQuietAndDebugMayGiveUp) {
  // A folder under the list's name makes the read fail.
  fs::create_directory(cartella / "ns_ribaltAPP.txt");
  EXPECT_FALSE(controlla());
  EXPECT_TRUE(rt.messages.empty());

  // Under "DEBUG" the failure is shown ("Resume") and then asked about with Retry and Cancel. The
  // two queued answers run the check once more and then give up, and still no report is written.
  stato().gRigaComando = "DEBUG";
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::Cancel);
  EXPECT_FALSE(controlla());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Resume");
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  EXPECT_FALSE(fs::exists(report()));
}

}  // namespace
}  // namespace vordan::dossiers
