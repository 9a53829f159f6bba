/*
 * Holds the process-wide bound output, which a destroyed output clears only when it is the bound
 * one; with none bound, callers get one Qt output made on first use.
 */
#include "platform/report/report_output.h"

#include "platform/report/qt_report_output.h"

namespace vordan::report {

namespace {
ReportOutput* bound = nullptr;
}  // namespace

ReportOutput::~ReportOutput() {
  if (bound == this) bound = nullptr;
}

ReportOutput& reportOutput() {
  if (bound != nullptr) return *bound;
  static QtReportOutput qt;
  return qt;
}

void setReportOutput(ReportOutput* output) { bound = output; }

}  // namespace vordan::report
