/*
 * Writes a rendered report to a PDF file on A4 pages with 15 mm margins, printing it through
 * printReport into a QSaveFile that replaces the target only on commit.
 */
#include "platform/report/pdf_writer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/report/report_errors.h"
#include "platform/report/report_printer.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

void writePdf(const RenderedReport& report, const std::filesystem::path& file) {
  const auto failed = [&file] {
    return RuntimeError(errors::PdfFailed, "Impossibile scrivere il file PDF " + file.string());
  };
  // Written beside the target and renamed over it, so a failure leaves no half file.
  QSaveFile output(QString::fromStdString(file.string()));
  if (!output.open(QIODevice::WriteOnly)) throw failed();
  {
    QPdfWriter writer(&output);
    writer.setTitle(QString::fromStdString(report.title));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (!printReport(report, writer)) throw failed();
  }
  // A failed commit leaves the target file untouched.
  if (!output.commit()) throw failed();
}

}  // namespace vordan::report
