#include "platform/report/qt_report_output.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/report_errors.h"
#include "platform/report/report_printer.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

namespace {

[[noreturn]] void printFailed(const RenderedReport& report, const std::string& why) {
  throw RuntimeError(errors::PrintFailed,
                     "Stampa di \"" + report.title + "\" non riuscita: " + why);
}

// The printer and the page a printer setup chose; an empty name keeps the default printer.
void applyChoice(const RenderedReport& report, QPrinter& printer) {
  const PrinterChoice& choice = report.printer;
  if (!choice.name.empty()) {
    const QString name = QString::fromStdString(choice.name);
    if (QPrinterInfo::printerInfo(name).isNull())
      printFailed(report, "la stampante \"" + choice.name + "\" non è disponibile");
    printer.setPrinterName(name);
  }
  if (!choice.paperSize.empty())
    for (const QPageSize& size : QPrinterInfo(printer).supportedPageSizes())
      if (size.key() == QString::fromStdString(choice.paperSize)) printer.setPageSize(size);
  if (choice.landscape) printer.setPageOrientation(QPageLayout::Landscape);
}

}  // namespace

void QtReportOutput::preview(const RenderedReport& report) {
  auto* window = new QPrintPreviewDialog(QApplication::activeWindow());
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setModal(false);
  window->setWindowTitle(QString::fromStdString(report.title));
  QObject::connect(window, &QPrintPreviewDialog::paintRequested, window,
                   [report](QPrinter* printer) { printReport(report, *printer); });
  window->show();
}

void QtReportOutput::print(const RenderedReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(report.title));
  applyChoice(report, printer);
  if (report.printer.name.empty() && QPrinterInfo::defaultPrinter().isNull()) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) throw PrintCancelled(report.title);
  }
  if (!printReport(report, printer) || printer.printerState() == QPrinter::Error)
    printFailed(report, "errore della stampante");
}

}  // namespace vordan::report
