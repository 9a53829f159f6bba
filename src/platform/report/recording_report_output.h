#pragma once
// The output that tests bind: it keeps every report it is given, shows and prints
// nothing, and can be told to fail its next prints.
#include <vector>

#include "platform/report/report_output.h"

namespace vordan::report {

struct RecordedReport {
  enum class Destination { Preview, Printer };
  Destination destination = Destination::Printer;
  RenderedReport report;
};

class RecordingReportOutput final : public ReportOutput {
 public:
  void preview(const RenderedReport& report) override;
  void print(const RenderedReport& report) override;

  int failingPrints = 0;  // the next this many prints raise PrintFailed, recording nothing
  // The next this many prints are cancelled at the print dialog (PrintCancelled), after
  // the failing ones; each is counted in `cancelled`.
  int cancelledPrints = 0;
  int cancelled = 0;
  std::vector<RecordedReport> reports;
};

}  // namespace vordan::report
