/*
 * Filters the rows of the template's main table with the selection formula, then lays the template
 * out over the data and returns the title with the HTML, leaving the printer and file name at
 * their defaults.
 */
#include "platform/report/report_engine.h"

#include <algorithm>

#include "platform/report/selection_formula.h"

namespace vordan::report {

RenderedReport renderReport(const ReportTemplate& report, ReportData data,
                            std::string_view selectionFormula, std::string title) {
  // The formula is parsed first, so a malformed formula raises even when no table gets filtered; a
  // main table absent from `data` is left as it is.
  const SelectionFormula formula(selectionFormula);
  if (!report.sources().empty()) {
    const std::string& mainTable = report.sources().front();
    auto main = std::find_if(data.tables.begin(), data.tables.end(),
                             [&](const Table& t) { return t.name == mainTable; });
    if (main != data.tables.end()) main->rows = formula.filter(main->rows);
  }
  return {std::move(title), report.render(data)};
}

}  // namespace vordan::report
