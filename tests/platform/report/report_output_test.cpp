// The Qt preview opens its own window and returns at once; the print dialog proposes each
// report's own file; a bound output replaces the Qt one until it is destroyed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrinterInfo>
#include <QTimer>

#include <vector>

#include "platform/report/qt_report_output.h"
#include "platform/report/recording_report_output.h"
#include "platform/report/report_errors.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

QPrintPreviewDialog* previewWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

TEST(QtReportOutput, PreviewShowsAWindowWithoutWaiting) {
  QtReportOutput output;
  output.preview({"Riepilogo C", "<h1>Conto economico</h1>"});
  QPrintPreviewDialog* window = previewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Riepilogo C");
  EXPECT_FALSE(window->isModal());
  window->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(previewWindow(), nullptr);
}

// A printer chosen at the setup that is no longer there fails the print: the pages never
// go to another printer.
TEST(QtReportOutput, ChosenPrinterThatIsGoneFailsThePrint) {
  QtReportOutput output;
  RenderedReport report{"Prova", "<p>x</p>"};
  report.printer.name = "Stampante che non esiste";
  try {
    output.print(report);
    FAIL() << "printed";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errors::PrintFailed);
    EXPECT_NE(e.description().find("Stampante che non esiste"), std::string::npos)
        << e.description();
  }
}

// With no printer chosen and no default printer the print dialog asks for one: its Esc (or
// Annulla) cancels the print, which is not a failure of it.
TEST(QtReportOutput, PrintDialogCancelledIsNotAFailure) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is set up";
  bool asked = false;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    asked = true;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
  });
  press.start(10);
  QtReportOutput output;
  try {
    output.print({"StampaQP_Pieno", "<p>x</p>"});
    FAIL() << "printed";
  } catch (const PrintCancelled& e) {
    EXPECT_EQ(e.number(), errors::PrintCancelled);
  } catch (const RuntimeError& e) {
    FAIL() << e.number() << " " << e.description();
  }
  EXPECT_TRUE(asked);
}

// Where there is no printer, the print dialog proposes each report's own file name: at
// first in the folder Qt would choose, then in the folder the last file was printed to.
// Each print of a run so gets a file of its own there, and no question to replace another.
TEST(QtReportOutput, PrintDialogProposesEachReportsOwnFileInTheLastFolder) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up";
  testing::TempFolder folder;
  const QString there = QString::fromStdString(folder.path().string());
  std::vector<std::string> proposed;
  std::vector<std::string> questions;
  QDialog* handled = nullptr;
  bool pressed = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions.push_back(box->text().toStdString());
      box->reject();
      return;
    }
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    if (dialog == nullptr) return;
    auto* name = dialog->findChild<QLineEdit*>("filename");
    if (dialog == handled) {  // still open after its "Print" (a question came): given up
      if (pressed) dialog->reject();
      return;
    }
    handled = dialog;
    pressed = false;
    if (name == nullptr) {
      ADD_FAILURE() << "the print dialog offers no file";
      dialog->reject();
      return;
    }
    proposed.push_back(name->text().toStdString());
    // The first file goes into the test's folder under its proposed name; the next is
    // printed where it is proposed, if that is the same folder.
    const QString file = there + "/" + QFileInfo(name->text()).fileName();
    if (proposed.size() > 1 && name->text() != file) {
      dialog->reject();
      return;
    }
    name->setText(file);
    // Clicked from the event loop: a question the click brings is then met by this timer.
    QPushButton* print = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTimer::singleShot(0, print, [&pressed, print] {
      pressed = true;
      print->click();
    });
  });
  user.start(10);
  QtReportOutput output;
  RenderedReport first{"StampaQP_Pieno", "<p>uno</p>"};
  first.fileName = "Quote Parte 12-2008 attività 501.pdf";
  RenderedReport second{"StampaQP_Pieno", "<p>due</p>"};
  second.fileName = "Quote Parte 12-2008 attività 502.pdf";
  EXPECT_NO_THROW(output.print(first));
  handled = nullptr;
  EXPECT_NO_THROW(output.print(second));

  ASSERT_EQ(proposed.size(), 2u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(proposed[0])).fileName().toStdString(),
            "Quote Parte 12-2008 attività 501.pdf");
  EXPECT_EQ(proposed[1], (there + "/Quote Parte 12-2008 attività 502.pdf").toStdString());
  EXPECT_EQ(questions, std::vector<std::string>{});
  EXPECT_TRUE(QFileInfo(there + "/Quote Parte 12-2008 attività 501.pdf").size() > 0);
  EXPECT_TRUE(QFileInfo(there + "/Quote Parte 12-2008 attività 502.pdf").size() > 0);
}

TEST(ReportOutputBinding, BoundOutputServesUntilItIsDestroyed) {
  {
    RecordingReportOutput recording;
    setReportOutput(&recording);
    reportOutput().print({"Prova", "<p>x</p>"});
    ASSERT_EQ(recording.reports.size(), 1u);
    EXPECT_EQ(recording.reports[0].destination, RecordedReport::Destination::Printer);
  }
  EXPECT_NE(dynamic_cast<QtReportOutput*>(&reportOutput()), nullptr);
}

}  // namespace
}  // namespace vordan::report
