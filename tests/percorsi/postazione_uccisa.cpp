#include "postazione_uccisa.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "temp_folder.h"

namespace vordan::percorsi {

namespace {

std::function<bool(const fs::path&)>& quandoUccidere() {
  static std::function<bool(const fs::path&)> quando;
  return quando;
}

// Asked before each flush: the path of the open file, through /proc.
void forseUccidi(int fd) {
  const auto& quando = quandoUccidere();
  if (!quando) return;
  std::error_code ec;
  const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (!ec && quando(file)) uccidiOra();
}

}  // namespace

void impostaPostazione(Percorso& percorso, const std::string& tipo, const std::string& ruolo) {
  const fs::path ini = percorso.demo() / "Vordan.INI";
  std::string testo = testing::readBytes(ini);
  testo = std::regex_replace(testo, std::regex("\nTipo=[^\r\n]*"), "\nTipo=" + tipo);
  testo = std::regex_replace(testo, std::regex("\nVersione=[^\r\n]*"), "\nVersione=" + ruolo);
  testing::writeBytes(ini, testo);
}

void uccidiAlloScaricoSe(std::function<bool(const fs::path& file)> quando) {
  quandoUccidere() = std::move(quando);
}

std::vector<std::string> avanziDiLavoro(const fs::path& cartella) {
  static const std::regex avanzo(
      R"((-journal|-wal|-shm|-mj[0-9A-Fa-f]+|_IMPORT\.in_corso|\.nuova|\.compatta)$|^\..*\.tmp[0-9]+-[0-9]+$|^DBUnzip$)",
      std::regex::icase);
  std::vector<std::string> trovati;
  std::error_code ec;
  for (fs::directory_iterator voce(cartella, ec), fine; !ec && voce != fine; voce.increment(ec))
    if (std::regex_search(voce->path().filename().string(), avanzo))
      trovati.push_back(voce->path().filename().string());
  std::sort(trovati.begin(), trovati.end());
  return trovati;
}

}  // namespace vordan::percorsi

// The flushes of the whole test program pass through here: the database engine's (a
// shared library that finds them in the program first) and the atomic replace's.
extern "C" int fsync(int fd) {
  vordan::percorsi::forseUccidi(fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  vordan::percorsi::forseUccidi(fd);
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
