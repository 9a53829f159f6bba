#include "server/pacchetto_scarico.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/copie_sicurezza.h"
#include "core/stato_globale.h"
#include "platform/db/lock_file.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/case.h"
#include "platform/text/runtime_error.h"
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

// The files the services send in a bundle, and no other: a reply must never replace the
// database, the settings or a file of the program itself.
constexpr std::array FileDeiServizi = {
    // the operator's master data
    "oper.txt", "compo.txt",
    // the dossier download and the course-data refresh
    "corsi.txt", "CodiceCUP.txt", "OperForfaitCIF.txt", "CorsiPartner.txt",
    "CorsiVociDelega.txt", "ns_ribaltAPP.txt", "CodiciPercorsoRapporto.txt",
    // the client companies
    "AziendeCorsi.txt", "CorsiCodPercorso.txt", "Caratteristiche.txt", "Verbali.txt",
    // the reference tables and their markers
    "Asse.txt", "Misura.txt", "Azione.txt", "Comuni.txt", "Direttiva.txt", "ModPag.txt",
    "TipoGiustif.txt", "VociSpesa.txt", "SottoVociSpesa.txt", "direttivemultiop.txt",
    "VociSpesaDirettiva.txt", "installa.tab", "aggiorna.tab",
    // the CIF choices
    "SceltaCifPratiche.txt", "VerificaCifPratiche.txt", "VariazioneCifPratiche.txt",
    // the office-check outcomes
    "GiustificativiControllati.tx1",
};

// A line that ends the file being written: empty or "EOF" once trimmed.
bool rigaFine(const std::string& riga) {
  const std::string_view pulita = text::trimBlanks(riga);
  return pulita.empty() || pulita == "EOF";
}

// A line that names a file: neither the end of one nor a record.
bool rigaNome(const std::string& riga) { return !rigaFine(riga) && riga.front() != '#'; }

fs::path destinazioneNelProgramma(std::string_view nome) {
  const fs::path cartella = stato().gCartellaProgramma;
  // An existing file of that name in another case is the one replaced.
  if (auto esistente = text::findFileNoCase(cartella, nome)) return *esistente;
  return cartella / std::string(nome);
}

// The folder as the file system reaches it (links followed, "." and ".." gone).
fs::path cartellaRisolta(const fs::path& file) {
  std::error_code ec;
  const fs::path cartella = fs::absolute(file, ec).parent_path();
  const fs::path risolta = fs::weakly_canonical(cartella, ec);
  return ec ? cartella : risolta;
}

// Whether two paths reach one file as the file system compares them: the same file (links
// and other spellings followed), or, existing or not, the same name in the same folder,
// since names are found without regard to case.
bool stessoFileDelSistema(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  if (!text::sameNameNoCase(nomeSenzaCoda(a.filename().string()),
                            nomeSenzaCoda(b.filename().string())))
    return false;
  const fs::path cartellaA = cartellaRisolta(a);
  const fs::path cartellaB = cartellaRisolta(b);
  return cartellaA == cartellaB || (fs::equivalent(cartellaA, cartellaB, ec) && !ec);
}

// The files a reply must never replace, whatever name the settings gave them: the
// database (as the settings name it, and as the program opened it), its journal, its lock
// file, the import's safety copy and its mark, and the settings file.
std::vector<fs::path> fileDelProgramma() {
  std::vector<std::string> basiDati{stato().gPercorsoDB};
  std::vector<fs::path> protetti;
  cFileINI& ini = fileINI();
  if (!ini.NomeFile().empty()) {
    protetti.emplace_back(ini.NomeFile());
    const std::string sezione = ini.Sezione();
    ini.setSezione("BaseDati");
    basiDati.push_back(percorsoLocale(ini.Leggi("Database", "")));
    ini.setSezione(sezione);
  }
  for (const std::string& percorso : basiDati) {
    if (text::trimBlanks(percorso).empty()) continue;
    const fs::path baseDati = percorso;
    protetti.push_back(baseDati);
    protetti.emplace_back(percorso + "-journal");
    protetti.push_back(db::detail::lockFilePath(baseDati));
    // The import's safety copy and the mark of a run under way.
    protetti.emplace_back(NomeCopiaImport(percorso));
    protetti.emplace_back(NomeSegnoImport(percorso));
  }
  return protetti;
}

// Why a name of the bundle is refused; nothing when it may be written.
std::optional<std::string> motivoRifiuto(const std::string& riga,
                                         const std::vector<fs::path>& protetti) {
  if (!NomeFilePacchettoAmmesso(riga)) return "non è tra quelli inviati dai servizi";
  const fs::path destinazione = destinazioneNelProgramma(nomeSenzaCoda(riga));
  for (const fs::path& protetto : protetti)
    if (stessoFileDelSistema(destinazione, protetto))
      return "è un file del programma (la base dati o le impostazioni)";
  return std::nullopt;
}

std::function<void()>& guastoLettura() {
  static std::function<void()> guasto;
  return guasto;
}

// Hands every line of the bundle to `riga` until it answers false. A bundle that cannot be
// opened or read to its end is refused as the download's failure: its error, with the
// reason in the refusal's words.
void leggiRighe(const fs::path& percorso, const std::function<bool(const std::string&)>& riga) {
  try {
    text::TextReader lettore(percorso);
    for (;;) {
      if (guastoLettura()) guastoLettura()();
      if (lettore.eof()) return;
      if (!riga(lettore.readLine())) return;
    }
  } catch (const RuntimeError& e) {
    throw RuntimeError(e.number(), "Non è stato possibile leggere per intero la risposta del server (" +
                                       e.description() +
                                       "): la risposta è stata rifiutata e nessun suo file incompleto è "
                                       "stato scritto.");
  }
}

// The first name of the bundle that may not be written, and why; nothing when all may.
std::optional<std::pair<std::string, std::string>> nomeRifiutato(const fs::path& percorso) {
  const std::vector<fs::path> protetti = fileDelProgramma();
  // Each admitted name is looked for in the folder once, however often the bundle names it.
  std::set<std::string> ammessi;
  std::optional<std::pair<std::string, std::string>> rifiutato;
  leggiRighe(percorso, [&](const std::string& riga) {
    if (!rigaNome(riga) || ammessi.count(text::toUpper(nomeSenzaCoda(riga)))) return true;
    if (auto motivo = motivoRifiuto(riga, protetti)) {
      rifiutato.emplace(riga, *motivo);
      return false;
    }
    ammessi.insert(text::toUpper(nomeSenzaCoda(riga)));
    return true;
  });
  return rifiutato;
}

}  // namespace

bool NomeFilePacchettoAmmesso(std::string_view nome) {
  const std::string cercato = text::toUpper(nomeSenzaCoda(nome));
  for (const char* ammesso : FileDeiServizi)
    if (text::toUpper(ammesso) == cercato) return true;
  return false;
}

void ScomponiPacchettoScarico(const fs::path& percorso) {
  // Every name is checked before anything is written: a refused reply leaves no file of it.
  if (const auto rifiutato = nomeRifiutato(percorso)) {
    throw RuntimeError(errors::BadFileNameOrNumber,
                       "La risposta del server contiene il file \"" + rifiutato->first +
                           "\", che " + rifiutato->second +
                           ": la risposta è stata rifiutata e nessun suo file è stato scritto.");
  }
  // A file goes into place only when its end is read: should the bundle stop being
  // readable half-way, the file being written is dropped with the refusal.
  std::unique_ptr<FileInScrittura> aperto;
  leggiRighe(percorso, [&](const std::string& riga) {
    if (rigaFine(riga)) {
      if (aperto) aperto->chiudi();
      aperto.reset();
    } else if (riga.front() == '#') {
      if (aperto) aperto->riga(riga);
    } else if (!aperto) {  // a name while a file is open creates nothing
      try {
        aperto = std::make_unique<FileInScrittura>(destinazioneNelProgramma(nomeSenzaCoda(riga)));
      } catch (const std::exception&) {
      }
    }
    return true;
  });
  if (aperto) aperto->chiudi();
}

void impostaGuastoLetturaPacchetto(std::function<void()> guasto) { guastoLettura() = std::move(guasto); }

}  // namespace vordan
