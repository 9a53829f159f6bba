// The once-a-day compaction: it runs when the stored date is not today's, compacts the file
// without losing a row, stores the date and leaves the structure handle open; a failure
// leaves file and date as they were and still reopens the handle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "maintenance/compattazione_ka.h"
#include "platform/db/connection.h"
#include "platform/db/failpoint.h"
#include "platform/settings/user_settings.h"
#include "platform/text/clock.h"
#include "platform/text/runtime_error.h"

namespace vordan::maintenance {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;

// A waiting window that records instead of drawing: each call to mostra appends its four texts
// joined by "|", so a test can compare every showing in order, and visibile says whether the last
// call was mostra or nascondi.
class AttesaRegistrata final : public AttesaCompattazione {
 public:
  void mostra(const TestiAttesa& t) override {
    mostrata.push_back(std::string(t.titolo) + "|" + t.lblTitolo + "|" + t.Label4 + "|" + t.Panel_Attesa);
    visibile = true;
  }
  void nascondi() override { visibile = false; }
  std::vector<std::string> mostrata;
  bool visibile = false;
};

class Compattazione : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    // A fixed clock makes "today" 12 December 2026, so a stored date of 11/12/2026 is a day old
    // and starts a compaction, while 12/12/2026 is today and does not.
    text::setClock([] { return *Date::fromParts(2026, 12, 12, 9, 30); });
    stato().gPercorsoDB = (cartella / "Quinterell.mdb").string();
    database::prova::copiaBaseDatiCorrente(stato().gPercorsoDB);
    ConnettiDB("ADO");
    // Free pages to give back: a table filled and dropped again.
    connessione().execute("CREATE TABLE Zavorra (Testo LONGTEXT)");
    // 200 rows of 4000 characters, dropped on the next line, leave free pages behind, so a
    // compaction that gives them back must shrink the file, as the first test checks with
    // EXPECT_LT.
    for (int i = 0; i < 200; ++i) connessione().execute("INSERT INTO Zavorra VALUES (?1)", {std::string(4000, 'x')});
    connessione().execute("DROP TABLE Zavorra");
    // The one row the compaction must keep: the count through the structure handle afterwards is
    // expected to be 1.
    connessione().execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
        " NumFattura, Descrizione) VALUES ('A', 7, '000001', '9999', 1, 'F1', 'Carta')");
  }
  void TearDown() override {
    // The fail hook and the clock are process-wide; clearing them keeps this test's throwing hook
    // and fixed date out of the next one.
    db::setFailHook({});
    text::setClock({});
    connessione().close();
    databaseDAO().close();
    ProgrammaDiProva::TearDown();
  }
  static void ultima(const std::string& data) {
    settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione", data);
  }
  // "(nessuna)" comes back only when the setting is absent, so a test can tell an absent date from
  // one stored as "".
  static std::string ultima() {
    return settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione",
                                "(nessuna)");
  }
};

TEST_F(Compattazione, RunsOnceADayAndKeepsEveryRow) {
  ultima("11/12/2026");
  const auto dimensionePrima = fs::file_size(stato().gPercorsoDB);
  AttesaRegistrata attesa;
  CompattazioneKa(attesa);
  EXPECT_EQ(attesa.mostrata, std::vector<std::string>{"PRATOVEL - Compatt./Ripristino DB|MANUTENZIONE FILE "
                                                      "DATABASE|Attendere...|Compattazione/Ripristino DB in corso..."});
  EXPECT_FALSE(attesa.visibile);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(rt.hourglass());
  // After a compaction the connection is left closed and the structure handle open in Exclusive
  // mode.
  EXPECT_FALSE(connessione().isOpen());
  ASSERT_TRUE(databaseDAO().isOpen());
  EXPECT_EQ(databaseDAO().mode(), db::Mode::Exclusive);
  EXPECT_EQ(databaseDAO().scalar("SELECT count(*) FROM ElencoGiustif").asInteger(), 1);
  EXPECT_LT(fs::file_size(stato().gPercorsoDB), dimensionePrima);
  EXPECT_EQ(ultima(), "12/12/2026");

  // The same day again, or a date stored in the short form: nothing happens.
  for (const char* oggi : {"12/12/2026", "12/12/26"}) {
    // Both the full and the two-digit-year form of today count as today: mostrata keeps its single
    // earlier entry and the file's bytes do not change.
    ultima(oggi);
    const std::string bytes = readBytes(stato().gPercorsoDB);
    CompattazioneKa(attesa);
    EXPECT_EQ(attesa.mostrata.size(), 1u) << oggi;
    EXPECT_TRUE(readBytes(stato().gPercorsoDB) == bytes) << oggi;
  }
}

TEST_F(Compattazione, FailureLeavesFileAndDateAndReopensTheHandle) {
  // A stored date that is no date, and its own waiting window on screen meanwhile.
  ultima("");
  // The bytes are read with the connection closed, then the connection is reopened as SetUp left
  // it.
  connessione().close();
  const std::string bytes = readBytes(stato().gPercorsoDB);
  ConnettiDB("ADO");
  std::string finestra;
  // At the step named "compact:verified" the hook reads the three labels of the visible window
  // named Avvio, then throws a device I/O error, so the compaction fails after that step.
  db::setFailHook([&](std::string_view passo) {
    if (passo != "compact:verified") return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Avvio") && w->isVisible())
        for (const char* nome : {"lblTitolo", "Label4", "Panel_Attesa"})
          finestra += w->findChild<QLabel*>(nome)->text().toStdString() + "|";
    throw RuntimeError(errors::DeviceIOError, "Errore di I/O sul dispositivo");
  });
  // Called with no waiting object, the window the hook finds on screen is the one named Avvio.
  CompattazioneKa();
  EXPECT_EQ(finestra, "MANUTENZIONE FILE DATABASE|Attendere...|Compattazione/Ripristino DB in corso...|");
  ASSERT_EQ(rt.messages.size(), 1u);
  // One message: "Compattazione", the error's number (57 here) and its text, joined by " - ".
  EXPECT_EQ(rt.messages[0].text, "Compattazione - 57 - Errore di I/O sul dispositivo");
  // The empty stored date is left as it was, not replaced by today's.
  EXPECT_EQ(ultima(), "");
  ASSERT_TRUE(databaseDAO().isOpen());
  // The handle is closed before the file is read back and compared with the bytes saved before the
  // compaction.
  databaseDAO().close();
  EXPECT_TRUE(readBytes(stato().gPercorsoDB) == bytes);
  // No file with "compatta" in its name is left in the test folder after the failure.
  EXPECT_EQ(std::vector<std::string>{}, [&] {
    std::vector<std::string> avanzi;
    for (const auto& f : fs::directory_iterator(cartella.path()))
      if (f.path().filename().string().find("compatta") != std::string::npos) avanzi.push_back(f.path().string());
    return avanzi;
  }());
}

}  // namespace
}  // namespace vordan::maintenance
