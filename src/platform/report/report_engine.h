#pragma once
// The report engine: a template, its data and a selection formula in, the laid-out page
// out, ready for a preview window, the printer or a PDF file.
#include <string>
#include <string_view>

#include "platform/report/report_data.h"
#include "platform/report/report_template.h"

namespace vordan::report {

// Renders `report` for `data`, the rows of its main table (the first of its sources)
// filtered by `selectionFormula` ("" keeps them all). Failures raise RuntimeError.
RenderedReport renderReport(const ReportTemplate& report, ReportData data,
                            std::string_view selectionFormula, std::string title);

}  // namespace vordan::report
