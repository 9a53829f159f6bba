/*
 * Finds the folder holding a kind of resource file.
 */
#include "core/risorse.h"

#include <QCoreApplication>

#include "core/stato_globale.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace fs = std::filesystem;

fs::path cercaCartellaRisorse(const std::string& tipo, const fs::path& cartellaProgramma,
                              const fs::path& cartellaEseguibile) {
  std::error_code ec;
  const auto trovata = text::findFileNoCase(cartellaProgramma, tipo);
  const fs::path nelProgramma = trovata ? *trovata : cartellaProgramma / tipo;
  // The program folder is tried first, with the name matched in any case. Then <executable
  // folder>/<tipo>, then <executable folder>/../share/vordan/<tipo>. When none is a folder, the
  // program-folder path is returned anyway. A failing check counts as not a folder.
  if (fs::is_directory(nelProgramma, ec)) return nelProgramma;
  if (!cartellaEseguibile.empty()) {
    for (const fs::path& candidata :
         {cartellaEseguibile / tipo, cartellaEseguibile.parent_path() / "share" / "vordan" / tipo}) {
      if (fs::is_directory(candidata, ec)) return candidata;
    }
  }
  return nelProgramma;
}

fs::path cartellaRisorse(const std::string& tipo) {
  // Without a QCoreApplication the executable folder is empty, so only the program folder is
  // tried.
  const fs::path eseguibile = QCoreApplication::instance()
                                  ? fs::path(QCoreApplication::applicationDirPath().toStdString())
                                  : fs::path();
  return cercaCartellaRisorse(tipo, stato().gCartellaProgramma, eseguibile);
}

}  // namespace vordan
