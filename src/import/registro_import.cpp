#include "import/registro_import.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "import/contesto_import.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/textfile.h"

namespace vordan::import {

void ScriviRigaFileLog(const ContestoImport& ctx, std::string_view testo) {
  const std::filesystem::path percorso(ctx.PercorsoFileLog);
  std::string byte;
  std::error_code ec;
  if (std::filesystem::exists(percorso, ec)) {
    std::ifstream esistente(percorso, std::ios::binary);
    if (!esistente) text::raiseFileError(errno, percorso, true);
    byte.assign(std::istreambuf_iterator<char>(esistente), std::istreambuf_iterator<char>());
    if (esistente.bad()) text::raiseFileError(errno, percorso, true);
  }
  byte += text::toWindows1252(testo);
  byte += "\r\n";
  if (const std::error_code errore = text::replaceFile(percorso, byte)) {
    text::raiseFileError(errore.value(), percorso, false);
  }
}

}  // namespace vordan::import
