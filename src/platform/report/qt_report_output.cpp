#include "platform/report/qt_report_output.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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

// The folder Qt's print dialog proposes a file in when told nothing: the current folder
// where it lies in the user's home, else the home.
QString defaultFileFolder() {
  const QString home = QDir::homePath();
  const QString current = QDir::currentPath();
  return current == home || current.startsWith(home + QLatin1Char('/')) ? current : home;
}

// The report's own file name for the print dialog, so that each report is proposed a file
// of its own rather than the one the report before was written to. Only where the printer
// writes a file anyway: a file proposed beside printers would make the dialog choose it
// over them. The document's name is the file's too (the job, and what some desktops'
// dialogs propose).
void proposeFile(const RenderedReport& report, const std::string& lastFolder, QPrinter& printer) {
  if (report.fileName.empty()) return;
  const QString name = QString::fromStdString(report.fileName);
  printer.setDocName(QFileInfo(name).completeBaseName());
  if (printer.outputFormat() != QPrinter::PdfFormat) return;
  QString folder = QString::fromStdString(lastFolder);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = defaultFileFolder();
  printer.setOutputFileName(QDir(folder).filePath(name));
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
    proposeFile(report, lastFileFolder_, printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) throw PrintCancelled(report.title);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      lastFileFolder_ = QFileInfo(printer.outputFileName()).absolutePath().toStdString();
  }
  if (!printReport(report, printer) || printer.printerState() == QPrinter::Error)
    printFailed(report, "errore della stampante");
}

}  // namespace vordan::report
