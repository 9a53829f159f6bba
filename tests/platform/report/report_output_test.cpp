// The Qt preview opens its own window and returns at once; a bound output replaces the
// Qt one until it is destroyed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTimer>

#include "platform/report/qt_report_output.h"
#include "platform/report/recording_report_output.h"
#include "platform/report/report_errors.h"
#include "platform/text/runtime_error.h"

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
