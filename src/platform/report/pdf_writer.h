#pragma once
// A rendered report written as a PDF file.
#include <filesystem>

#include "platform/report/report_data.h"

namespace vordan::report {

// Writes the report on A4 pages, replacing the file: the file is whole or untouched.
// Raises RuntimeError PdfFailed, naming the file, when it cannot be written.
void writePdf(const RenderedReport& report, const std::filesystem::path& file);

}  // namespace vordan::report
