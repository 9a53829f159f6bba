// The program as a user installs it: `cmake --install` lays it out in a folder of its own,
// and a copy of this test program, placed beside the installed program, prints the draft
// statements of a demo dossier from there, on a data folder that holds no templates. The
// installed templates carry a word of their own, so the print shows where its templates
// came from: the installation, not the tree the program was built in.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "percorso.h"
#include "quote.h"
#include "stampe.h"
#include "temp_folder.h"

namespace vordan::percorsi {
namespace {

namespace fs = std::filesystem;

// The environment variable that carries the installed templates' word into the copy.
constexpr const char* VariabileParola = "VORDAN_PROVA_PAROLA_INSTALLATA";
constexpr const char* ParolaInstallata = "Ziroventa";

// Run in the installed copy only (the suite's cases are not cases of the ordinary run);
// run by hand elsewhere, it is skipped before any work.
class StampaDaInstallazione : public PercorsoConQuote {
 protected:
  void SetUp() override {
    if (!std::getenv(VariabileParola)) GTEST_SKIP() << "run by CopiaInstallata from an installation";
    avviato_ = true;
    PercorsoConQuote::SetUp();
  }
  void TearDown() override {
    if (avviato_) PercorsoConQuote::TearDown();
  }

 private:
  bool avviato_ = false;
};

TEST_F(StampaDaInstallazione, TheDraftStatementsPrintWithTheTemplatesOfTheInstallation) {
  // A folder of data only, as beside an installation in its own folder.
  fs::remove_all(demo() / "reports");
  StampantePdf stampante(demo() / "pdf");
  stampaBozzeDiTutteLeQuote(*this);
  EXPECT_TRUE(mostrato("Stampa effettuata.")) << ::testing::PrintToString(notizie());
  ASSERT_FALSE(stampante.file().empty()) << ::testing::PrintToString(notizie());
  const std::vector<std::string> stampate = parole(stampante.testo());
  for (const std::string& parola : {std::string("BOZZA"), std::string(std::getenv(VariabileParola))})
    EXPECT_NE(std::find(stampate.begin(), stampate.end(), parola), stampate.end())
        << parola << " in:\n" << stampante.testo();
}

// A process run to its end; its exit code, and its output into `uscita`.
int eseguiFinoAllaFine(const std::string& programma, const QStringList& argomenti, std::string& uscita,
           const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
           const fs::path& cartellaLavoro = {}) {
  QProcess processo;
  processo.setProcessChannelMode(QProcess::MergedChannels);
  processo.setProcessEnvironment(ambiente);
  if (!cartellaLavoro.empty()) processo.setWorkingDirectory(QString::fromStdString(cartellaLavoro.string()));
  processo.start(QString::fromStdString(programma), argomenti);
  if (!processo.waitForFinished(110000)) return -1;
  uscita = processo.readAll().toStdString();
  return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

TEST(CopiaInstallata, AProgramInstalledInAFolderOfItsOwnPrintsWithTheTemplatesLaidOutThere) {
  testing::TempFolder radice;
  const fs::path prefisso = radice / "vordan";
  std::string uscita;
  ASSERT_EQ(eseguiFinoAllaFine(VORDAN_CMAKE, {"--install", VORDAN_BUILD_PROVA, "--prefix",
                                  QString::fromStdString(prefisso.string())},
                   uscita),
            0)
      << uscita;
  ASSERT_TRUE(fs::exists(prefisso / "bin" / "vordan")) << uscita;
  const fs::path modelli = prefisso / "share" / "vordan" / "reports";
  ASSERT_TRUE(fs::exists(modelli / "StampaQP_Pieno.mustache")) << uscita;
  ASSERT_TRUE(fs::exists(prefisso / "share" / "vordan" / "help" / "Quinterell.hlp")) << uscita;

  // The installed templates say a word of their own at the end of every print.
  for (const auto& voce : fs::directory_iterator(modelli)) {
    if (voce.path().extension() != ".mustache") continue;
    std::string testo = testing::readBytes(voce.path());
    const auto fine = testo.rfind("</body>");
    ASSERT_NE(fine, std::string::npos) << voce.path();
    testo.insert(fine, std::string("<p>") + ParolaInstallata + "</p>\n");
    testing::writeBytes(voce.path(), testo);
  }

  // This test program beside the installed one, as a copy: a link would lead back to the
  // build tree, and the program looks for its resources from where it really is.
  const fs::path copia = prefisso / "bin" / "prova_installata";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), copia);
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(VariabileParola, ParolaInstallata);
  EXPECT_EQ(eseguiFinoAllaFine(copia.string(),
                   {"--gtest_filter=StampaDaInstallazione.*", "--gtest_brief=0"}, uscita,
                   ambiente, radice.path()),
            0)
      << uscita;
  EXPECT_NE(uscita.find("[  PASSED  ] 1 test"), std::string::npos) << uscita;
  EXPECT_EQ(uscita.find("SKIPPED"), std::string::npos) << uscita;
}

}  // namespace
}  // namespace vordan::percorsi
