#pragma once
// The import log: a text file (Windows-1252, CR LF) that the run's steps append lines to.
#include <string_view>

namespace vordan::import {

struct ContestoImport;

// Appends the text and a line end to ctx.PercorsoFileLog; line breaks inside the text
// become lines of the log. The file is replaced whole through a temporary file, so a
// failure leaves the log as it was; the failure is raised.
void ScriviRigaFileLog(const ContestoImport& ctx, std::string_view testo);

}  // namespace vordan::import
