#pragma once
// The files an installation cannot do without, which the backup may neither write its
// archive over nor take as the name the user typed: the database with its lock file and
// journal, the safety copies the program keeps beside it, the settings file, the help
// file, the report templates and the programs themselves. A path reaches one of them
// when it is that file through links or another spelling, or names it in its folder
// without regard to case, as the program finds its files.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vordan::maintenance {

struct FileProtetto {
  std::filesystem::path percorso;
  // What it is, in the user's words, to follow "non può essere": "la base dati".
  std::string descrizione;
  // A folder: whatever it holds is protected too.
  bool cartella = false;
};

// The protected files of the installation whose database is `baseDati`: those of the
// database, the settings file the program reads, the program folder's files (when the
// program folder is known), the running program and the installation's programs beside it.
std::vector<FileProtetto> FileProtettiDellInstallazione(const std::filesystem::path& baseDati);

// The first of `protetti` that `percorso` reaches; nothing when it reaches none.
std::optional<FileProtetto> FileProtettoRaggiunto(const std::filesystem::path& percorso,
                                                  const std::vector<FileProtetto>& protetti);

}  // namespace vordan::maintenance
