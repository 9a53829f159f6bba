#include "server/pacchetto_scarico.h"

#include <memory>
#include <optional>
#include <system_error>

#include "core/stato_globale.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan {

namespace fs = std::filesystem;

namespace {

// The name as the peers' file system stores it: trailing blanks and dots are not part of a
// file name there, so "oper.txt " names oper.txt. Leading blanks stay.
std::string_view nomeSenzaCoda(std::string_view nome) {
  while (!nome.empty() && (nome.back() == ' ' || nome.back() == '.')) nome.remove_suffix(1);
  return nome;
}

// One file of the bundle being written: the lines go into a temporary file beside it, which
// replaces the file in one step when it is closed.
class FileInScrittura {
 public:
  FileInScrittura(fs::path destinazione) : destinazione_(std::move(destinazione)) {
    temporaneo_ = destinazione_.parent_path() / ("~" + destinazione_.filename().string() + ".scarico");
    scrittore_.emplace(temporaneo_);
  }
  ~FileInScrittura() {
    if (scrittore_) {
      scrittore_.reset();
      std::error_code ignorato;
      fs::remove(temporaneo_, ignorato);
    }
  }
  FileInScrittura(const FileInScrittura&) = delete;
  FileInScrittura& operator=(const FileInScrittura&) = delete;

  // A line that cannot be written spoils the file: it will not replace the old one.
  void riga(const std::string& testo) {
    try {
      scrittore_->printLine(testo);
    } catch (const std::exception&) {
      guasto_ = true;
    }
  }

  void chiudi() {
    if (guasto_) return;
    try {
      scrittore_->close();
      scrittore_.reset();
      if (text::renameIntoPlace(temporaneo_, destinazione_)) {
        std::error_code ignorato;
        fs::remove(temporaneo_, ignorato);
      }
    } catch (const std::exception&) {
      // The destructor removes the temporary file; the old file stays as it was.
    }
  }

 private:
  fs::path destinazione_;
  fs::path temporaneo_;
  std::optional<text::TextWriter> scrittore_;
  bool guasto_ = false;
};

fs::path destinazioneNelProgramma(std::string_view nome) {
  const fs::path cartella = stato().gCartellaProgramma;
  // An existing file of that name in another case is the one replaced.
  if (auto esistente = text::findFileNoCase(cartella, nome)) return *esistente;
  return cartella / std::string(nome);
}

}  // namespace

bool NomeFilePacchettoAmmesso(std::string_view nome) {
  nome = nomeSenzaCoda(nome);
  if (nome.empty()) return false;  // also "." and ".."
  for (const char c : nome) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

void ScomponiPacchettoScarico(const fs::path& percorso) {
  std::optional<text::TextReader> lettore;
  try {
    lettore.emplace(percorso);
  } catch (const std::exception&) {
    return;
  }
  std::unique_ptr<FileInScrittura> aperto;
  while (true) {
    std::string riga;
    try {
      if (lettore->eof()) break;
      riga = lettore->readLine();
    } catch (const std::exception&) {
      break;
    }
    const std::string_view pulita = text::trimBlanks(riga);
    if (pulita.empty() || pulita == "EOF") {
      if (aperto) aperto->chiudi();
      aperto.reset();
    } else if (riga.front() != '#') {
      // A name while a file is open creates nothing, as a refused name does.
      if (aperto || !NomeFilePacchettoAmmesso(riga)) continue;
      try {
        aperto = std::make_unique<FileInScrittura>(destinazioneNelProgramma(nomeSenzaCoda(riga)));
      } catch (const std::exception&) {
      }
    } else if (aperto) {
      aperto->riga(riga);
    }
  }
  if (aperto) aperto->chiudi();
}

}  // namespace vordan
