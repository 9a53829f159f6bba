#pragma once
// The output bound to Qt: a print preview window (not modal: it stays open while the
// program goes on, one window per report) and the printer. Needs a QApplication.
#include <string>

#include "platform/report/report_output.h"

namespace vordan::report {

class QtReportOutput final : public ReportOutput {
 public:
  void preview(const RenderedReport& report) override;
  // Prints without asking on the report's chosen printer and page (a printer no longer
  // there is a failure), or on the default printer; with neither, the print dialog lets
  // the user choose one (or a file). Cancelling it raises PrintCancelled. Where there is
  // no printer to print on, the dialog proposes the report's own file name, in the folder
  // of the last file printed to (at first, the folder Qt itself would propose).
  void print(const RenderedReport& report) override;

 private:
  std::string lastFileFolder_;
};

}  // namespace vordan::report
