#pragma once
// The import log: a text file (Windows-1252, CR LF) that the run's steps append lines to.
#include <string_view>

namespace vordan::import {

struct ContestoImport;

// Appends the text and a line end to ctx.PercorsoFileLog; line breaks inside the text
// become lines of the log. Only the new line is written, so a long run's log costs no
// more per line at its end than at its start; a failed write is taken back (the log is
// left as it was, or not created) and raised.
void ScriviRigaFileLog(const ContestoImport& ctx, std::string_view testo);

}  // namespace vordan::import
