#include "server/pacchetto_scarico.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/copie_sicurezza.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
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

// The refusal of a bundle that could not be opened or read to its end, already in the
// download's words.
class LetturaInterrotta : public RuntimeError {
 public:
  explicit LetturaInterrotta(const RuntimeError& causa)
      : RuntimeError(causa.number(),
                     "Non è stato possibile leggere per intero la risposta del server (" +
                         causa.description() +
                         "): la risposta è stata rifiutata e nessun suo file incompleto è "
                         "stato scritto.") {}
};

// The lines of a bundle, one at a time. A bundle that cannot be opened or read to its end
// is refused as the download's failure: its error, with the reason in the refusal's words.
class RighePacchetto {
 public:
  explicit RighePacchetto(const fs::path& percorso) {
    try {
      lettore_.emplace(percorso);
    } catch (const RuntimeError& e) {
      throw LetturaInterrotta(e);
    }
  }

  // The next line; nothing at the bundle's end.
  std::optional<std::string> prossima() {
    try {
      if (guastoLettura()) guastoLettura()();
      if (lettore_->eof()) return std::nullopt;
      return lettore_->readLine();
    } catch (const RuntimeError& e) {
      throw LetturaInterrotta(e);
    }
  }

 private:
  std::optional<text::TextReader> lettore_;
};

// The first name of the bundle that may not be written, and why; nothing when all may.
std::optional<std::pair<std::string, std::string>> nomeRifiutato(const fs::path& percorso) {
  const std::vector<fs::path> protetti = fileDelProgramma();
  // Each admitted name is looked for in the folder once, however often the bundle names it.
  std::set<std::string> ammessi;
  RighePacchetto righe(percorso);
  while (const auto riga = righe.prossima()) {
    if (!rigaNome(*riga) || ammessi.count(text::toUpper(nomeSenzaCoda(*riga)))) continue;
    if (auto motivo = motivoRifiuto(*riga, protetti)) return std::pair(*riga, *motivo);
    ammessi.insert(text::toUpper(nomeSenzaCoda(*riga)));
  }
  return std::nullopt;
}

// A file of the bundle that could not be written (a full disk, a folder or file that
// refuses it) fails the download: its error, naming the file, which stays as it was.
[[noreturn]] void rifiutaScrittura(const fs::path& destinazione, const RuntimeError& causa) {
  throw RuntimeError(causa.number(), "Non è stato possibile scrivere il file \"" +
                                         destinazione.string() + "\" della risposta del server (" +
                                         causa.description() +
                                         "): il file è rimasto com'era e lo scarico non è stato "
                                         "completato.");
}

// Writes the file named by the bundle with the records that follow, up to the line that ends
// it or the bundle's end, in one replacement: the old file stays whole until the new one is
// written whole. A name met meanwhile creates nothing: its records go on into this file.
void scriviFile(std::string_view nome, RighePacchetto& righe) {
  const fs::path destinazione = destinazioneNelProgramma(nome);
  try {
    const std::error_code errore = text::replaceFileWith(destinazione, [&](const fs::path& temporaneo) {
      text::TextWriter scrittore(temporaneo);
      while (const auto riga = righe.prossima()) {
        if (rigaFine(*riga)) break;
        if (riga->front() == '#') scrittore.printLine(*riga);
      }
      scrittore.close();
      return std::error_code();
    }, text::Links::Replace);
    if (errore) text::raiseFileError(errore.value(), destinazione, false);
  } catch (const LetturaInterrotta&) {
    throw;
  } catch (const RuntimeError& e) {
    rifiutaScrittura(destinazione, e);
  }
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
                       "La risposta del server contiene il file \"" + TestoEsternoMostrato(rifiutato->first) +
                           "\", che " + rifiutato->second +
                           ": la risposta è stata rifiutata e nessun suo file è stato scritto.");
  }
  // A file goes into place only when its end is read: should the bundle stop being
  // readable half-way, or a file fail to be written, the file being written is dropped with
  // the failure. An end line with no file open, and a record before any name, are dropped.
  RighePacchetto righe(percorso);
  while (const auto riga = righe.prossima())
    if (rigaNome(*riga)) scriviFile(nomeSenzaCoda(*riga), righe);
}

void impostaGuastoLetturaPacchetto(std::function<void()> guasto) { guastoLettura() = std::move(guasto); }

}  // namespace vordan
