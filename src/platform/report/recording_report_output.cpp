/*
 * Keeps each report it is handed in `reports`, tagged Preview or Printer, and shows or prints
 * nothing.
 */
#include "platform/report/recording_report_output.h"

#include "platform/report/report_errors.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

void RecordingReportOutput::preview(const RenderedReport& report) {
  reports.push_back({RecordedReport::Destination::Preview, report});
}

void RecordingReportOutput::print(const RenderedReport& report) {
  // Failures are used up before cancellations: with failingPrints 1 and cancelledPrints 1, the
  // first print fails, the second is cancelled and the third is recorded.
  if (failingPrints > 0) {
    --failingPrints;
    throw RuntimeError(errors::PrintFailed, "Stampante non disponibile");
  }
  if (cancelledPrints > 0) {
    --cancelledPrints;
    ++cancelled;
    throw PrintCancelled(report.title);
  }
  reports.push_back({RecordedReport::Destination::Printer, report});
}

}  // namespace vordan::report
