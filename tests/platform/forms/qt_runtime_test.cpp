// The Qt binding, exercised without a user: timers play the user's part, so nothing waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "default_title_for_test.h"
#include "platform/forms/file_filter.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/translations.h"
#include "temp_folder.h"
#include "test_form.h"

namespace vordan::forms {
namespace {

using ::testing::ElementsAre;

// Each "description|patterns" pair becomes "description (patterns)", pairs are joined by ";;" and
// ";" between patterns becomes a blank. A trailing description with no patterns is dropped. A
// description that already ends in its patterns is left alone when they match; otherwise the
// patterns are added as usual.
TEST(QtFileFilter, ConvertsTheProgramsFilterToQts) {
  struct Case {
    const char* program;
    const char* qt;
  };
  const Case cases[] = {
      {"", ""},
      {"File di testo|*.txt", "File di testo (*.txt)"},
      {"Database|*.mdb|Tutti i file|*.*", "Database (*.mdb);;Tutti i file (*.*)"},
      {"Log|*.txt;*.log", "Log (*.txt *.log)"},
      {"Zip|*.zip|Senza schema", "Zip (*.zip)"},
      {"Tutti i files (*.*)|*.*", "Tutti i files (*.*)"},
      {"Testo (*.txt)|*.txt;*.log", "Testo (*.txt) (*.txt *.log)"},
  };
  for (const Case& c : cases) EXPECT_EQ(qtFileFilter(c.program), c.qt) << c.program;
}

class QtRunTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { setRunTime(&rt); }
  void TearDown() override { setRunTime(nullptr); }
  QtRunTime rt;
};

TEST_F(QtRunTimeTest, ServicesThatNeedNoUser) {
  bool posted = false;
  QTimer::singleShot(0, [&] { posted = true; });
  // The timer posted with 0 ms only fires when events are processed, so posted proves doEvents ran
  // them.
  rt.doEvents();
  EXPECT_TRUE(posted);

  // Qt's override cursors stack. A repeated true leaves a single wait cursor, which one false
  // removes, and a second false does nothing.
  rt.setHourglass(true);
  rt.setHourglass(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  rt.setHourglass(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  rt.setHourglass(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  vordan::testing::TempFolder folder;
  // A help file or a document that does not exist gives false. runAndWait gives the program's exit
  // code ("true" exits 0, "false" exits 1), and -1 when there is no program to start.
  EXPECT_FALSE(rt.showHelp(folder / "Quinterell.html", 20000));
  EXPECT_FALSE(rt.shellOpen((folder / "manca.txt").string()));
  EXPECT_EQ(rt.runAndWait("true", {}), 0);
  EXPECT_EQ(rt.runAndWait("false", {}), 1);
  EXPECT_EQ(rt.runAndWait((folder / "manca").string(), {}), -1);
  EXPECT_EQ(rt.runAndWait("", {}), -1);
}

// No shell reads the arguments: blanks, quotes, ";" and "$" reach the program as they are,
// and nothing but the program runs.
TEST_F(QtRunTimeTest, RunAndWaitPassesEachArgumentIntact) {
  vordan::testing::TempFolder folder;
  // If a shell read these names, "a;touch pirata" would create an extra file and "$HOME" and
  // "`date`" would expand. Finding exactly two files per name shows each name arrived whole as one
  // argument and nothing else ran.
  const std::vector<std::string> names = {
      "elenco pratiche.txt", "a;touch pirata", "$HOME", "\"virgolette\" e 'apici'", "`date`"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::filesystem::path copy = folder / ("copia di " + name);
    EXPECT_EQ(rt.runAndWait("touch", {(folder / name).string()}), 0);
    // "--" keeps cp from taking any name that follows as an option.
    EXPECT_EQ(rt.runAndWait("cp", {"--", (folder / name).string(), copy.string()}), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name));
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++files;
  EXPECT_EQ(files, 2 * names.size());
}

TEST_F(QtRunTimeTest, MessageBoxShowsTheDefaultTitleAndAnswersTheClickedButton) {
  // Sets the test title for the length of this test and gives the previous one back at its end;
  // message is called without a title, so the box shows this one.
  const testing::DefaultTitleForTest defaultTitle;
  QString title;
  QString text;
  // The user: clicks No as soon as the box is up (the timer dies with the test).
  QTimer user;
  // Ticks before the box is the active modal widget do nothing; the first one that finds it stops
  // the timer, so the button is clicked once.
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    user.stop();
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::No)->click();
  });
  user.start(0);

  EXPECT_EQ(rt.message("Riga uno\r\nRiga due", Buttons::YesNoCancel, Icon::Question),
            Answer::No);
  EXPECT_EQ(title, testing::TitleForTest);
  // The box shows CR LF line ends as a single newline.
  EXPECT_EQ(text, "Riga uno\nRiga due");
}

TEST_F(QtRunTimeTest, ModalFormRunsItsOwnLoopUntilUnloaded) {
  testing::Log log;
  testing::TestForm caller("Chiamante", log);
  testing::TestForm child("Figlio", log);
  rt.showModeless(caller);
  // Activate only schedules the click, so it happens inside the modal loop that showModal runs,
  // after the form is shown and made application modal.
  child.whenActivated = [&] {
    QTimer::singleShot(0, &child, [&] {
      EXPECT_TRUE(child.isVisible());
      EXPECT_EQ(child.windowModality(), Qt::ApplicationModal);
      child.txtNome->setText("Verdi");
      child.cmdOK->click();
    });
  };
  // Should the click never come, the form is unloaded anyway and the test fails, not hangs.
  QTimer::singleShot(5000, &child, [&] { child.unload(); });

  rt.showModal(child);

  EXPECT_THAT(log, ElementsAre("Chiamante.Load", "Chiamante.Activate", "Figlio.Load",
                               "Figlio.Activate", "Figlio.Click Verdi", "Figlio.Unload",
                               "Chiamante.Activate"));
  EXPECT_FALSE(child.isVisible());
  // Once unloaded, the form is hidden and no longer modal, and the caller is the only active form
  // again.
  EXPECT_EQ(child.windowModality(), Qt::NonModal);
  EXPECT_THAT(rt.activeForms(), ElementsAre(&caller));
}

// The user at the next message box: `act` runs on the box as soon as it is up (the timer
// dies with the caller's scope).
class UserAtTheBox {
 public:
  // act is moved into the lambda, which the member timer keeps; destroying the UserAtTheBox
  // destroys the timer and its connection with it.
  explicit UserAtTheBox(std::function<void(QMessageBox&)> act) {
    QObject::connect(&timer_, &QTimer::timeout, [this, act = std::move(act)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer_.stop();
      act(*box);
    });
    timer_.start(0);
  }

 private:
  QTimer timer_;
};

TEST_F(QtRunTimeTest, RetryCancelBoxOffersRetryFirstAndAnswersEitherButton) {
  QMessageBox::StandardButtons shown;
  QMessageBox::StandardButton preset = QMessageBox::NoButton;
  {
    const UserAtTheBox user([&](QMessageBox& box) {
      shown = box.standardButtons();
      // The default button is the one Enter presses; Retry must be that one.
      preset = box.standardButton(box.defaultButton());
      if (QAbstractButton* retry = box.button(QMessageBox::Retry))
        retry->click();
      else
        box.reject();
    });
    EXPECT_EQ(rt.message("Ritentare l'operazione?", Buttons::RetryCancel, Icon::Critical),
              Answer::Retry);
  }
  EXPECT_EQ(shown, QMessageBox::Retry | QMessageBox::Cancel);
  EXPECT_EQ(preset, QMessageBox::Retry);

  // Closed without a button, the box gives up rather than tries again.
  const UserAtTheBox user([](QMessageBox& box) { box.reject(); });
  // A box rejected without a button answers Cancel.
  EXPECT_EQ(rt.message("Ritentare l'operazione?", Buttons::RetryCancel), Answer::Cancel);
}

// A message box stays on the screen whatever its text: a word longer than the box (a path,
// a key, a server's text without blanks) is broken within the box, alone, amid other
// lines, or in a text taller than the screen that scrolls.
TEST_F(QtRunTimeTest, AMessageBoxStaysOnTheScreenWhateverItsWords) {
  // A word with no blanks of at least 4000 characters: it starts at 7 and each step adds 9, so 444
  // steps give 4003.
  std::string parola = "ERRORE:";
  for (int i = 0; parola.size() < 4000; ++i) parola += "Qm9yZGFu" + std::to_string(i % 10);
  std::string righe;
  // 120 lines make the third text taller than the screen, so that box has to scroll.
  for (int i = 0; i < 120; ++i) righe += "Pratica 2026/" + std::to_string(4100 + i) + "\r\n";
  const std::pair<const char*, std::string> casi[] = {
      {"one long word", parola},
      {"a long word amid lines", "Il server ha risposto:\r\n\r\n" + parola + "\r\n\r\nRiprovare."},
      {"a long word in a text taller than the screen", righe + parola},
  };
  for (const auto& [nome, testo] : casi) {
    SCOPED_TRACE(nome);
    bool vista = false;
    const UserAtTheBox user([&](QMessageBox& box) {
      vista = true;
      QApplication::processEvents();
      const QRect schermo = box.screen()->availableGeometry();
      EXPECT_TRUE(schermo.contains(box.frameGeometry()))
          << box.frameGeometry().width() << "x" << box.frameGeometry().height() << " on "
          << schermo.width() << "x" << schermo.height();
      for (const QLabel* etichetta : box.findChildren<QLabel*>()) {
        if (!etichetta->isVisibleTo(&box) || etichetta->text().isEmpty()) continue;
        // The label's rectangle, in the box's coordinates, must start at or after the box's left
        // edge and end within its width.
        const QRect dove(etichetta->mapTo(&box, QPoint(0, 0)), etichetta->size());
        EXPECT_GE(dove.left(), 0);
        EXPECT_LE(dove.right(), box.width()) << "a line wider than its box";
        // Every letter of the word is still there, only broken.
        QString mostrato = etichetta->text();
        // The box may break the word with zero-width spaces (U+200B) or newlines; taking both out
        // must give back the whole word.
        mostrato.remove(QChar(0x200B)).remove(QLatin1Char('\n'));
        EXPECT_TRUE(mostrato.contains(QString::fromStdString(parola)));
      }
      box.reject();
    });
    rt.message(testo, Buttons::OK, Icon::Critical);
    EXPECT_TRUE(vista);
  }
}

// Qt's own texts in Italian, whatever the locale the tests run under.
TEST_F(QtRunTimeTest, MessageBoxButtonsSpeakItalianOnceTheTranslationsAreLoaded) {
  const QString catalogue =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
  // Without Qt's Italian catalogue the buttons could not be translated, so the test is skipped
  // rather than failed.
  if (!QFileInfo::exists(catalogue)) GTEST_SKIP() << "Qt's Italian catalogue is not installed";
  ASSERT_TRUE(installItalianTranslations(*qApp));

  struct Case {
    Buttons buttons;
    std::vector<QMessageBox::StandardButton> qtButtons;
    std::vector<QString> texts;
    Answer firstAnswer;
  };
  const Case cases[] = {
      {Buttons::YesNoCancel,
       {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
       {QString::fromUtf8("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")},
       Answer::Yes},
      {Buttons::RetryCancel,
       {QMessageBox::Retry, QMessageBox::Cancel},
       {QStringLiteral("Riprova"), QStringLiteral("Annulla")},
       Answer::Retry},
  };
  for (const Case& c : cases) {
    std::vector<QString> texts;
    const UserAtTheBox user([&](QMessageBox& box) {
      // Only the buttons found are collected, with the "&" of their keyboard shortcuts removed, so
      // a missing button makes the list shorter and the comparison fails.
      for (auto button : c.qtButtons)
        if (QAbstractButton* shown = box.button(button))
          texts.push_back(shown->text().remove(QLatin1Char('&')));
      // Clicking the first button gives the expected answer; if it is missing, rejecting still
      // ends the box's loop.
      if (QAbstractButton* first = box.button(c.qtButtons.front()))
        first->click();
      else
        box.reject();
    });
    EXPECT_EQ(rt.message("Salvare le modifiche effettuate?", c.buttons), c.firstAnswer);
    EXPECT_EQ(texts, c.texts);
  }
}

}  // namespace
}  // namespace vordan::forms
