#pragma once
// Where a laid-out report goes: a preview window or the printer. The program uses the Qt
// output; tests bind a recording one, so that nothing is shown or printed and nothing
// waits for a user.
#include <string>

#include "platform/report/report_data.h"
#include "platform/report/report_errors.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

// The user gave up a print at the print dialog: not a failure of the print, so its callers
// stop quietly rather than report an error.
class PrintCancelled : public RuntimeError {
 public:
  explicit PrintCancelled(const std::string& title)
      : RuntimeError(errors::PrintCancelled, "Stampa di \"" + title + "\" annullata") {}
};

class ReportOutput {
 public:
  ReportOutput() = default;
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;
  virtual ~ReportOutput();

  // Shows the report in a window of its own and returns at once.
  virtual void preview(const RenderedReport& report) = 0;
  // Prints the report; raises RuntimeError PrintFailed when it could not be printed, and
  // PrintCancelled when the user cancelled the print dialog.
  virtual void print(const RenderedReport& report) = 0;
};

// The bound output; the Qt output (QtReportOutput) when none is bound.
ReportOutput& reportOutput();
// Binds an output for the whole process (not owned); nullptr goes back to the Qt one.
// An output unbinds itself when it is destroyed.
void setReportOutput(ReportOutput* output);

}  // namespace vordan::report
