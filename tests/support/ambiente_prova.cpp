// Every test process starts in a world of its own. CTest runs each case as a separate
// process, many at once: whatever a case writes under a fixed name (per-user settings,
// temporary files) must not meet what a case running beside it writes. So before main():
//   - a private folder is made for the process and TMPDIR points into it, so temporary
//     folders and files of the process live there;
//   - XDG_CONFIG_HOME points into it too, so the per-user settings (QSettings, "FP")
//     never reach the user's configuration nor another process's;
//   - Qt's run-time folder (XDG_RUNTIME_DIR) is there as well;
//   - the offscreen Qt platform is the default, so a test executable also starts (and
//     lists its cases) where there is no display;
//   - every database connection the process opens (the program's own included, and those
//     of the children it forks) reads the rows of a query that names no order backwards
//     (platform/db/unordered_rows.h), so code that takes rows in an order its query does
//     not ask for fails its tests instead of holding by chance of the engine's plan.
//     VORDAN_ORDINE_INVERSO=0 set outside leaves it off; only the tests read it.
//   - a key derived for a database file that does not open it, while the password does, is
//     an error (platform/db/derived_key.h): the program would quietly fall back to the
//     password, and the tests would never see a wrong derivation.
// The folder and all in it are removed when the process ends normally.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/db/derived_key.h"
#include "platform/db/unordered_rows.h"

namespace {

namespace fs = std::filesystem;

class AmbienteProcesso {
 public:
  AmbienteProcesso() : proprietario_(::getpid()) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* ordineInverso = std::getenv("VORDAN_ORDINE_INVERSO");
    if (!ordineInverso || std::string_view(ordineInverso) != "0") vordan::db::detail::reverseUnorderedRows();
    vordan::db::detail::refuseFallbackToPassword(true);
    std::string modello = (fs::temp_directory_path() / "vordan-processo-XXXXXX").string();
    if (!::mkdtemp(modello.data())) throw std::runtime_error("mkdtemp failed: " + modello);
    cartella_ = modello;
    const fs::path temporanei = cartella_ / "tmp";
    const fs::path configurazione = cartella_ / "config";
    const fs::path esecuzione = cartella_ / "runtime";
    fs::create_directory(temporanei);
    fs::create_directory(configurazione);
    fs::create_directory(esecuzione);
    fs::permissions(esecuzione, fs::perms::owner_all);  // Qt accepts no other mode
    ::setenv("TMPDIR", temporanei.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", configurazione.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", esecuzione.c_str(), 1);
  }

  // A child made by fork() that returns normally must not take the parent's folder away.
  ~AmbienteProcesso() {
    if (::getpid() != proprietario_) return;
    // A test may have left a folder read-only; it is opened up before it is entered.
    std::error_code ec;
    fs::permissions(cartella_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::recursive_directory_iterator voce(cartella_, ec), fine; !ec && voce != fine;
         voce.increment(ec)) {
      std::error_code ignorato;  // a link is never followed out of the folder
      if (fs::is_directory(voce->symlink_status(ignorato)))
        fs::permissions(voce->path(), fs::perms::owner_all, fs::perm_options::add, ignorato);
    }
    fs::remove_all(cartella_, ec);
  }

  AmbienteProcesso(const AmbienteProcesso&) = delete;
  AmbienteProcesso& operator=(const AmbienteProcesso&) = delete;

 private:
  pid_t proprietario_;
  fs::path cartella_;
};

const AmbienteProcesso ambiente;

}  // namespace
