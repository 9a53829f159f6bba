#pragma once
// The output bound to Qt: a print preview window (not modal: it stays open while the
// program goes on, one window per report) and the printer. Needs a QApplication.
#include "platform/report/report_output.h"

namespace vordan::report {

class QtReportOutput final : public ReportOutput {
 public:
  void preview(const RenderedReport& report) override;
  // Prints without asking on the report's chosen printer and page (a printer no longer
  // there is a failure), or on the default printer; with neither, the print dialog lets
  // the user choose one (or a file). Cancelling it raises PrintCancelled.
  void print(const RenderedReport& report) override;
};

}  // namespace vordan::report
