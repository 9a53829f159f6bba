#pragma once
// The Qt layout of a rendered report, shared by the preview, the printer and the PDF
// writer. Qt header: include from this folder's .cpp files only.
#include <QTextDocument>
#include <memory>

#include "platform/report/report_data.h"

namespace vordan::report {

std::unique_ptr<QTextDocument> layOut(const RenderedReport& report);

}  // namespace vordan::report
