// The backup window driven as the user drives it: the connection closed while it is open
// and reopened exclusively when it closes, the file dialog it prepares, a backup and a
// restore, the messages of every failure, and a connection that cannot be reopened.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "comandi_form.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "maintenance/backup_zip.h"
#include "maintenance/frm_backup.h"
#include "platform/db/connection.h"
#include "platform/forms/file_filter.h"
#include "platform/forms/form.h"
#include "test_zip_prova.h"

namespace vordan::maintenance {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Icon;
using testing::readBytes;
using testing::writeBytes;

// Runs the backup window over a copy of the database in a temporary folder, with a settings file
// of its own and a shown main window, so a test can check that the backup window disables the main
// window while it is open and enables it again when it closes.
class FinestraBackup : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    stato().gPercorsoDB = (cartella / "Quinterell.mdb").string();
    database::prova::copiaBaseDatiCorrente(stato().gPercorsoDB);
    fileINI().setNomeFile((cartella / "Vordan.INI").string());
    // The settings file has no [BaseDati] section at the start, so FileBackup is absent until a
    // backup or impostaFileBackup writes it.
    writeBytes(cartella / "Vordan.INI", "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    // As the main window's command leaves it: the connection held exclusively.
    connessione().open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);
    forms::runTime().showModeless(main);
  }
  void TearDown() override {
    // Both seams are process-wide; clearing them here keeps a hook that captures a form of this
    // test from firing in the next one.
    impostaGuastoScrittura({});
    impostaPassoRecupero({});
    connessione().close();
    // Unloaded forms are deleted later; delivering the pending DeferredDelete events frees them
    // before the base fixture tears down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgrammaDiProva::TearDown();
  }

  // MostraFrmBackup does not return the window, so it is taken as the last active form, and its
  // object name confirms it is frmBackup.
  forms::Form& apri() {
    MostraFrmBackup();
    forms::Form* form = forms::runTime().activeForms().back();
    EXPECT_EQ(form->objectName(), QStringLiteral("frmBackup"));
    return *form;
  }
  template <class T>
  static T* controllo(forms::Form& form, const char* nome) {
    T* c = form.control<T>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  // Switches the tab widget to the page at indice and returns that page, so its controls can then
  // be used on the tab that is shown.
  static QWidget* scheda(forms::Form& form, int indice) {
    auto* tab = controllo<QTabWidget>(form, "SSTab1");
    tab->setCurrentIndex(indice);
    return tab->widget(indice);
  }
  // Each tab has a cmdEsci of its own, so the button is looked up inside the page at indice rather
  // than on the whole form.
  static QPushButton* esci(forms::Form& form, int indice) {
    return form.control<QTabWidget>("SSTab1")->widget(indice)->findChild<QPushButton*>("cmdEsci");
  }
  static std::string testo(forms::Form& form, const char* casella) {
    return controllo<QLineEdit>(form, casella)->text().toStdString();
  }

  static std::string fileBackup() {
    fileINI().setSezione("BaseDati");
    return fileINI().Leggi("FileBackup", "(nessuno)");
  }
  static void impostaFileBackup(const std::string& valore) {
    fileINI().setSezione("BaseDati");
    fileINI().Scrivi("FileBackup", valore);
  }

  // What every close of the window must leave: the form unloaded, the connection open again in
  // Exclusive mode and the main window enabled.
  void chiusaEConnessioneRiaperta(forms::Form& form) {
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Exclusive);
    EXPECT_TRUE(main.isEnabled());
  }

  // Counts documents through the fixture's connection, so it needs that connection open.
  long documenti() { return connessione().scalar("SELECT count(*) FROM ElencoGiustif").asInteger(); }

  forms::Form main{"Main"};
};

TEST_F(FinestraBackup, OpensOverAClosedConnectionAndReopensItExclusivelyOnClose) {
  // No backup made before: empty boxes, the default name proposed in the home folder.
  const std::string casa = QDir::homePath().toStdString();
  // Opening the window closes the connection the fixture held exclusively and disables the main
  // window.
  forms::Form& form = apri();
  EXPECT_FALSE(connessione().isOpen());
  EXPECT_FALSE(main.isEnabled());
  EXPECT_EQ(form.windowTitle().toStdString(), "Salvataggio/Recupero Dati");
  EXPECT_EQ(testo(form, "txtFileBak"), "");
  EXPECT_EQ(testo(form, "txtFileZip"), "");
  // With no path queued, the save dialog ends as cancelled; the name it proposes is QUINTERELL.zip
  // in the home folder.
  prova::clicca(form, "cmdSfogliaBak");
  ASSERT_EQ(rt.saveFileRequests.size(), 1u);
  EXPECT_EQ(rt.saveFileRequests[0].title, "File di Archivio");
  EXPECT_EQ(forms::qtFileFilter(rt.saveFileRequests[0].filter), "File zip (*.zip)");
  EXPECT_EQ(rt.saveFileRequests[0].initialFolder, casa);
  EXPECT_EQ(rt.saveFileRequests[0].initialName, (fs::path(casa) / "QUINTERELL.zip").string());
  // So does the restore tab, with no name proposed.
  scheda(form, 1);
  prova::clicca(form, "cmdSfogliaZip");
  ASSERT_EQ(rt.openFileRequests.size(), 1u);
  EXPECT_EQ(rt.openFileRequests[0].initialFolder, casa);
  EXPECT_EQ(rt.openFileRequests[0].initialName, "");
  // Cleared so that index 0 below is the restore dialog opened later.
  rt.openFileRequests.clear();
  scheda(form, 0);
  EXPECT_EQ(testo(form, "txtFileBak"), "");  // the dialog was cancelled
  esci(form, 0)->click();
  chiusaEConnessioneRiaperta(form);

  // The last backup fills both boxes; the dialogs start in its folder.
  const std::string ultimo = (cartella / "salvataggi" / "QUINTERELL.zip").string();
  impostaFileBackup(ultimo);
  forms::Form& seconda = apri();
  EXPECT_EQ(testo(seconda, "txtFileBak"), ultimo);
  EXPECT_EQ(testo(seconda, "txtFileZip"), ultimo);
  // The queued path is what the next save dialog returns, so the backup box takes it.
  rt.queueSaveFile("/altrove/scelto.zip");
  prova::clicca(seconda, "cmdSfogliaBak");
  EXPECT_EQ(rt.saveFileRequests.back().initialFolder, (cartella / "salvataggi").string());
  EXPECT_EQ(rt.saveFileRequests.back().initialName, (cartella / "salvataggi" / "QUINTERELL.zip").string());
  EXPECT_EQ(testo(seconda, "txtFileBak"), "/altrove/scelto.zip");
  // The dialog proposes the name chosen last; a cancelled dialog changes nothing.
  prova::clicca(seconda, "cmdSfogliaBak");
  EXPECT_EQ(rt.saveFileRequests.back().initialName, "/altrove/scelto.zip");
  EXPECT_EQ(testo(seconda, "txtFileBak"), "/altrove/scelto.zip");

  // The restore tab takes the backup box's path, and proposes it only when the file exists.
  scheda(seconda, 1);
  EXPECT_EQ(testo(seconda, "txtFileZip"), "/altrove/scelto.zip");
  // A click on the tab already shown takes it again, over what was typed meanwhile.
  prova::scrivi(seconda, "txtFileZip", "/altrove/digitato.zip");
  // Emitting tabBarClicked reproduces a click on the tab already shown, which setCurrentIndex to
  // the same index would not signal; the box is refilled from the backup box over the typed text.
  emit controllo<QTabWidget>(seconda, "SSTab1")->tabBarClicked(1);
  EXPECT_EQ(testo(seconda, "txtFileZip"), "/altrove/scelto.zip");
  prova::clicca(seconda, "cmdSfogliaZip");
  ASSERT_EQ(rt.openFileRequests.size(), 1u);
  // The path in the box does not exist yet, so the open dialog proposes no name.
  EXPECT_EQ(rt.openFileRequests[0].initialName, "");
  scheda(seconda, 0);
  // Once a file exists at the path in the backup box, the restore dialog proposes that path.
  fs::create_directory(cartella / "salvataggi");
  writeBytes(ultimo, "zip");
  prova::scrivi(seconda, "txtFileBak", ultimo);
  scheda(seconda, 1);
  prova::clicca(seconda, "cmdSfogliaZip");
  EXPECT_EQ(rt.openFileRequests.back().initialName, ultimo);
  // The window's close box closes it the same way.
  seconda.close();
  chiusaEConnessioneRiaperta(seconda);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(FinestraBackup, BackupAndRestoreThroughTheWindow) {
  const fs::path salvataggi = cartella / "salvataggi è";
  fs::create_directory(salvataggi);
  const std::string percorso = (salvataggi / "copia di oggi.zip").string();
  const std::string salvata = readBytes(stato().gPercorsoDB);

  forms::Form& form = apri();
  prova::scrivi(form, "txtFileBak", percorso);
  // While the archive is written: the hourglass, and that tab's confirm and exit off.
  std::vector<std::string> occupata;
  // Records the busy state as one string: "clessidra" or "freccia" for the hourglass, then which
  // of that tab's confirm, its exit and the other tab's exit are enabled; "clessidra altra esci"
  // means hourglass on, confirm and own exit off, the other tab's exit on.
  auto statoOccupato = [&](forms::Form& f, const char* conferma, int indice) {
    occupata.push_back(std::string(rt.hourglass() ? "clessidra" : "freccia") +
                       (controllo<QPushButton>(f, conferma)->isEnabled() ? " conferma" : "") +
                       (esci(f, indice)->isEnabled() ? " esci" : "") +
                       (esci(f, 1 - indice)->isEnabled() ? " altra esci" : ""));
  };
  // The write seam receives the bytes written so far; at 0 it snapshots the busy state at the
  // first write, and an empty error_code lets the write go on.
  impostaGuastoScrittura([&](std::uint64_t scritti) {
    if (scritti == 0) statoOccupato(form, "cmdConfermaBak", 0);
    return std::error_code();
  });
  prova::clicca(form, "cmdConfermaBak");
  impostaGuastoScrittura({});
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Backup eseguito con successo.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(fileBackup(), percorso);
  EXPECT_FALSE(rt.hourglass());
  EXPECT_TRUE(controllo<QPushButton>(form, "cmdConfermaBak")->isEnabled());
  esci(form, 0)->click();
  chiusaEConnessioneRiaperta(form);

  // Added after the backup, this row must vanish with the restore: the count goes from 1 to 0.
  connessione().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " NumFattura, Descrizione) VALUES ('A', 7, '000009', '9999', 1, 'F9', 'Dopo il backup')");
  ASSERT_EQ(documenti(), 1);

  forms::Form& recupero = apri();
  scheda(recupero, 1);
  EXPECT_EQ(testo(recupero, "txtFileZip"), percorso);
  controllo<QRadioButton>(recupero, "optAll")->setChecked(true);
  // Cleared so that only the restore's message is counted.
  rt.clearRecord();
  // At the restore step "recupero:copia" the same snapshot is taken for the restore tab.
  impostaPassoRecupero([&](std::string_view passo) {
    if (passo == "recupero:copia") statoOccupato(recupero, "cmdConfermaZip", 1);
  });
  prova::clicca(recupero, "cmdConfermaZip");
  impostaPassoRecupero({});
  // The backup's first write and the restore's copy step show the same busy state.
  EXPECT_EQ(occupata, (std::vector<std::string>{"clessidra altra esci", "clessidra altra esci"}));
  EXPECT_TRUE(controllo<QPushButton>(recupero, "cmdConfermaZip")->isEnabled());
  EXPECT_TRUE(esci(recupero, 1)->isEnabled());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Recupero eseguito con successo");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_TRUE(readBytes(stato().gPercorsoDB) == salvata);
  esci(recupero, 1)->click();
  chiusaEConnessioneRiaperta(recupero);
  EXPECT_EQ(documenti(), 0);

  // The replaced database, with the document, is kept in BackupDB.
  db::Connection copia;
  copia.open(cartella / "BackupDB" / "Quinterell.mdb", PasswordBaseDati);
  EXPECT_EQ(copia.scalar("SELECT count(*) FROM ElencoGiustif").asInteger(), 1);
}

// A name typed without ".zip", or with another extension, is saved as a zip archive beside
// it, which the box then shows and the restore proposes; the window stays open for the next
// one.
TEST_F(FinestraBackup, ANameWithoutTheZipExtensionIsSavedAsAZipArchive) {
  struct Caso {
    const char* digitato;
    const char* archivio;
  };
  // Each typed name with the archive expected under salvataggi, e.g. "copia.txt" gives "copia.zip"
  // while "copia.ZIP" keeps its capitals.
  const Caso casi[] = {
      {"copia", "copia.zip"},
      {"copia.txt", "copia.zip"},
      {"copia.ZIP", "copia.ZIP"},
      {"cartella.v2/copia", "cartella.v2/copia.zip"},
  };
  fs::create_directories(cartella / "salvataggi" / "cartella.v2");
  // A name typed with no folder at all goes where the file dialog opens: the folder of the
  // last backup, shown whole in the box and kept so.
  impostaFileBackup((cartella / "salvataggi" / "QUINTERELL.zip").string());
  forms::Form& form = apri();
  for (const Caso& caso : casi) {
    for (const bool conCartella : {true, false}) {
      // Names with a folder part are tried only with the full path.
      if (!conCartella && std::string(caso.digitato).find('/') != std::string::npos) continue;
      SCOPED_TRACE(std::string(caso.digitato) + (conCartella ? "" : ", typed with no folder"));
      rt.clearRecord();
      fs::remove(cartella / "salvataggi" / caso.archivio);
      const std::string completo = (cartella / "salvataggi" / caso.digitato).string();
      prova::scrivi(form, "txtFileBak", conCartella ? completo : std::string(caso.digitato));
      prova::clicca(form, "cmdConfermaBak");
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].text, "Backup eseguito con successo.");
      EXPECT_TRUE(form.isLoaded());
      const std::string archivio = (cartella / "salvataggi" / caso.archivio).string();
      EXPECT_TRUE(fs::is_regular_file(archivio));
      // Either way the setting and the box hold the whole archive path, e.g. "copia" typed alone
      // gives <cartella>/salvataggi/copia.zip.
      EXPECT_EQ(fileBackup(), archivio);
      EXPECT_EQ(testo(form, "txtFileBak"), archivio);
      // Switching tabs refills the restore box from the backup box, which now holds the archive's
      // path.
      prova::scegliScheda(form, "SSTab1", 1);
      EXPECT_EQ(testo(form, "txtFileZip"), archivio);
      prova::scegliScheda(form, "SSTab1", 0);
    }
  }
  esci(form, 0)->click();
  chiusaEConnessioneRiaperta(form);
}

TEST_F(FinestraBackup, EveryFailureHasItsMessageAndLosesNothing) {
  writeBytes(cartella / "altro.zip", "non è un archivio");
  testing::creaZip(cartella / "senza base dati.zip", {{"leggimi.txt", "ciao"}});
  testing::creaZip(cartella / "non una base dati.zip", {{"Quinterell.mdb", std::string(8192, 'z')}});
  testing::creaZip(cartella / "enorme.zip", {{"Quinterell.mdb", "poche righe"}});
  // The entry is made to state a size the restore refuses, whatever it really holds.
  testing::dichiaraDimensione(cartella / "enorme.zip", 0xFFFFFF00u);
  const std::string dbPrima = readBytes(stato().gPercorsoDB);
  {
    // The program's own backup of the database as it is, for the disk that fills up.
    connessione().close();
    ASSERT_EQ(ScriviBackup(stato().gPercorsoDB, (cartella / "buona.zip").string()), EsitoBackup::Eseguito);
    connessione().open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);
  }
  // Each refused restore puts its reason between "Recupero fallito" and the sentence that the
  // database in use was not modified, on CRLF-separated lines.
  const auto recuperoFallito = [](const std::string& motivo) {
    return "Recupero fallito\r\n" + motivo + "\r\nLa base dati in uso non è stata modificata.";
  };
  struct Caso {
    const char* nome;
    int scheda;
    std::string percorso;
    std::string messaggio;
    std::string titolo;  // "" for the default title
    bool chiude;
    std::string fileBackupDopo;
    bool discoPieno = false;
  };
  // Written to FileBackup before each case; a case that expects it afterwards shows the failure
  // left the setting alone, while a backup into a missing folder expects "" stored instead.
  const std::string precedente = "/precedente/QUINTERELL.zip";
  const Caso casi[] = {
      {"no backup path", 0, "", "Selezionare prima un nome per l'Archivio di Backup.", "Errore", false, precedente},
      {"backup into a missing folder", 0, (cartella / "manca" / "QUINTERELL.zip").string(), "Backup fallito", "",
       false, ""},
      {"backup over the database", 0, stato().gPercorsoDB,
       "Il file di backup non può essere la base dati (" + stato().gPercorsoDB + "): scegliere un altro nome.",
       "Errore", false, precedente},
      {"backup over the settings file", 0, (cartella / "vordan.ini").string(),
       "Il file di backup non può essere il file delle impostazioni del programma (" +
           (cartella / "Vordan.INI").string() + "): scegliere un altro nome.",
       "Errore", false, precedente},
      {"no archive to restore", 1, "", "Nessun file da ripristinare selezionato.", "Errore", false, precedente},
      {"missing archive", 1, (cartella / "manca.zip").string(),
       recuperoFallito("Il file indicato non esiste."), "", false, precedente},
      {"not an archive", 1, (cartella / "altro.zip").string(),
       recuperoFallito("Il file indicato è danneggiato o incompleto, oppure non è un archivio .zip."), "",
       false, precedente},
      {"archive without the database", 1, (cartella / "senza base dati.zip").string(),
       recuperoFallito("L'archivio non contiene la base dati del programma (il file Quinterell.mdb)."), "",
       false, precedente},
      {"database entry that is no database", 1, (cartella / "non una base dati.zip").string(),
       recuperoFallito("Il file Quinterell.mdb contenuto nell'archivio non è una base dati di questo programma."),
       "", false, precedente},
      {"database entry larger than any database", 1, (cartella / "enorme.zip").string(),
       recuperoFallito("L'archivio dichiara un file Quinterell.mdb più grande di 2 GB, che nessuna base dati "
                       "del programma può raggiungere: l'archivio è danneggiato o non è un salvataggio del "
                       "programma."),
       "", false, precedente},
      {"disk full while extracting", 1, (cartella / "buona.zip").string(),
       recuperoFallito("Lo spazio libero sul disco non basta per estrarre la base dati contenuta nell'archivio: "
                       "liberare spazio e ritentare."),
       "", false, precedente, true},
      {"archive named without a folder, missing from the dialog's folder", 1, "QUINTERELL.zip",
       recuperoFallito("Il file indicato non esiste."), "", false, precedente},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    impostaFileBackup(precedente);
    forms::Form& form = apri();
    scheda(form, caso.scheda);
    prova::scrivi(form, caso.scheda == 0 ? "txtFileBak" : "txtFileZip", caso.percorso);
    rt.clearRecord();
    if (caso.discoPieno)
      impostaGuastoScrittura([](std::uint64_t) { return std::make_error_code(std::errc::no_space_on_device); });
    prova::clicca(form, caso.scheda == 0 ? "cmdConfermaBak" : "cmdConfermaZip");
    impostaGuastoScrittura({});
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
    // An empty titolo stands for forms::defaultTitle().
    EXPECT_EQ(rt.messages[0].title, caso.titolo.empty() ? forms::defaultTitle() : caso.titolo);
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_FALSE(rt.hourglass());
    // chiude is false in every case listed, so each window is closed by its own tab's exit button.
    EXPECT_EQ(form.isLoaded(), !caso.chiude);
    if (form.isLoaded()) esci(form, caso.scheda)->click();
    chiusaEConnessioneRiaperta(form);
    EXPECT_EQ(fileBackup(), caso.fileBackupDopo);
    // The connection is closed to compare the file with dbPrima, then reopened exclusively for the
    // next case.
    connessione().close();
    EXPECT_TRUE(readBytes(stato().gPercorsoDB) == dbPrima);
    connessione().open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);
  }
}

TEST_F(FinestraBackup, ConnectionIsReopenedOrTheProgramEnds) {
  const std::string archivio = (cartella / "QUINTERELL.zip").string();
  forms::Form& form = apri();
  prova::scrivi(form, "txtFileBak", archivio);
  // A backup first, so the restore tab has an archive to restore.
  prova::clicca(form, "cmdConfermaBak");
  scheda(form, 1);

  // Another workstation connects while the window is open: the restore stops and closes
  // the window, whose reopening waits until that workstation has gone.
  auto altra = std::make_unique<db::Connection>();
  // A second, shared connection stands for another workstation, so the restore cannot take the
  // database.
  altra->open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Shared);
  rt.clearRecord();
  // When the message titled "frmBackup_Unload" is recorded, the other connection is dropped, so
  // the retry that follows can reopen the database.
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.title == "frmBackup_Unload") altra.reset();
  };
  // Answers are queued in the order the messages appear: OK for the restore's error, then Retry
  // for the reopening.
  rt.queueAnswer(Answer::OK);  // the restore's error
  rt.queueAnswer(Answer::Retry);  // retry the reopening
  prova::clicca(form, "cmdConfermaZip");
  ASSERT_EQ(rt.messages.size(), 2u);
  // rfind at position 0 checks a prefix: the first message starts with error 3045, the second with
  // the reopen failure and the same error, offering Retry and Cancel.
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3045\r\n", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(rt.messages[1].text.rfind("Non è stato possibile riaprire la base dati.\r\nErrore 3045 - ", 0), 0u)
      << rt.messages[1].text;
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  chiusaEConnessioneRiaperta(form);

  // It never goes: giving up ends the program, with the main window enabled again.
  forms::Form& seconda = apri();
  db::Connection restaConnessa;
  // This connection stays open through the unload, so reopening fails again.
  restaConnessa.open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Shared);
  rt.onMessage = {};
  rt.queueAnswer(Answer::Cancel);
  // Cancel makes unload throw forms::EndProgram, leaving the connection closed and the main window
  // enabled.
  EXPECT_THROW(seconda.unload(), forms::EndProgram);
  EXPECT_FALSE(connessione().isOpen());
  EXPECT_TRUE(main.isEnabled());
  // With the other connection closed, a second unload succeeds and the window ends like any other
  // close.
  restaConnessa.close();
  EXPECT_TRUE(seconda.unload());
  chiusaEConnessioneRiaperta(seconda);
}

}  // namespace
}  // namespace vordan::maintenance
