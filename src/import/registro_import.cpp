#include "import/registro_import.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "import/contesto_import.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace fs = std::filesystem;

void ScriviRigaFileLog(const ContestoImport& ctx, std::string_view testo) {
  const fs::path percorso(ctx.PercorsoFileLog);
  // Appending leaves every earlier line where it is; the size before says what to take
  // back when the line cannot be written whole.
  std::error_code ec;
  std::optional<std::uintmax_t> prima;
  // A link at the log's name is refused by the writer and left as it is, with what it leads to.
  const auto regolare = [&](std::error_code& errore) {
    return fs::is_regular_file(fs::symlink_status(percorso, errore));
  };
  if (regolare(ec)) prima = fs::file_size(percorso, ec);
  try {
    text::TextWriter log(percorso, text::TextWriter::Mode::Append);
    log.printLine(testo);
    log.close();
  } catch (...) {
    std::error_code ignora;
    if (prima) {
      fs::resize_file(percorso, *prima, ignora);
    } else if (regolare(ignora)) {
      fs::remove(percorso, ignora);
    }
    throw;
  }
}

}  // namespace vordan::import
