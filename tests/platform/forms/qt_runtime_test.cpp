// The Qt binding, exercised without a user: timers play the user's part, so nothing waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>

#include "platform/forms/file_filter.h"
#include "platform/forms/qt_runtime.h"
#include "temp_folder.h"
#include "test_form.h"

namespace vordan::forms {
namespace {

using ::testing::ElementsAre;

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
  rt.doEvents();
  EXPECT_TRUE(posted);

  rt.setHourglass(true);
  rt.setHourglass(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  rt.setHourglass(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  rt.setHourglass(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  vordan::testing::TempFolder folder;
  EXPECT_FALSE(rt.showHelp(folder / "Quinterell.html", 20000));
  EXPECT_FALSE(rt.shellOpen((folder / "manca.txt").string()));
  EXPECT_EQ(rt.runAndWait("exit 3"), 3);
  EXPECT_EQ(rt.runAndWait("true"), 0);
}

TEST_F(QtRunTimeTest, MessageBoxShowsTheDefaultTitleAndAnswersTheClickedButton) {
  QString title;
  QString text;
  // The user: clicks No as soon as the box is up (the timer dies with the test).
  QTimer user;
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
  EXPECT_EQ(title, "Pratovel 2001");
  EXPECT_EQ(text, "Riga uno\nRiga due");
}

TEST_F(QtRunTimeTest, ModalFormRunsItsOwnLoopUntilUnloaded) {
  testing::Log log;
  testing::TestForm caller("Chiamante", log);
  testing::TestForm child("Figlio", log);
  rt.showModeless(caller);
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
  EXPECT_EQ(child.windowModality(), Qt::NonModal);
  EXPECT_THAT(rt.activeForms(), ElementsAre(&caller));
}

}  // namespace
}  // namespace vordan::forms
