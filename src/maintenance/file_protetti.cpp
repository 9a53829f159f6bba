#include "maintenance/file_protetti.h"

#include <QCoreApplication>
#include <system_error>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/completamento_ini.h"
#include "core/copie_sicurezza.h"
#include "core/prima_installazione.h"
#include "core/risorse.h"
#include "core/stato_globale.h"
#include "maintenance/backup_zip.h"
#include "platform/db/lock_file.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/textfile.h"

namespace vordan::maintenance {

namespace fs = std::filesystem;

namespace {

// The programs an installation lays out side by side.
constexpr const char* ProgrammiDellInstallazione[] = {"vordan", "zentri"};

constexpr const char* DescrizioneImpostazioni = "il file delle impostazioni del programma";
constexpr const char* DescrizioneFileDiLavoro = "un file di lavoro della base dati";
constexpr const char* DescrizioneProgramma = "un programma dell'installazione";

// The path as the file system reaches it: absolute, a link at its end followed (also one
// that leads to no file yet), links among its folders and "." and ".." resolved.
fs::path percorsoRaggiunto(const fs::path& percorso) {
  std::error_code ec;
  fs::path assoluto = fs::absolute(percorso, ec);
  if (ec) assoluto = percorso;
  const fs::path risolto = fs::weakly_canonical(text::linkTarget(assoluto), ec);
  return ec ? assoluto.lexically_normal() : risolto;
}

bool stessaVoce(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return a == b || (fs::equivalent(a, b, ec) && !ec);
}

// Whether two reached paths name one file: the same entry, or names that differ only in
// case within one folder.
bool stessoFileProtetto(const fs::path& a, const fs::path& b) {
  if (stessaVoce(a, b)) return true;
  return text::sameNameNoCase(a.filename().string(), b.filename().string()) &&
         stessaVoce(a.parent_path(), b.parent_path());
}

bool raggiunge(const fs::path& raggiunto, const FileProtetto& protetto) {
  const fs::path file = percorsoRaggiunto(protetto.percorso);
  if (!protetto.cartella) return stessoFileProtetto(raggiunto, file);
  for (fs::path p = raggiunto; p.has_relative_path(); p = p.parent_path())
    if (stessoFileProtetto(p, file)) return true;
  return false;
}

class ElencoProtetti {
 public:
  void aggiungi(fs::path percorso, const char* descrizione, bool cartella = false) {
    if (!percorso.empty()) protetti_.push_back({std::move(percorso), descrizione, cartella});
  }
  // The installation's programs found in `cartella`, in any case.
  void aggiungiProgrammiIn(const fs::path& cartella) {
    for (const char* nome : ProgrammiDellInstallazione)
      if (auto programma = text::findFileNoCase(cartella, nome)) aggiungi(*programma, DescrizioneProgramma);
  }
  std::vector<FileProtetto> elenco() && { return std::move(protetti_); }

 private:
  std::vector<FileProtetto> protetti_;
};

}  // namespace

std::vector<FileProtetto> FileProtettiDellInstallazione(const fs::path& baseDati) {
  ElencoProtetti protetti;
  const std::string percorsoDB = baseDati.string();
  protetti.aggiungi(baseDati, "la base dati");
  protetti.aggiungi(db::detail::lockFilePath(baseDati), DescrizioneFileDiLavoro);
  // The journal beside the path as named and beside the file it leads to.
  protetti.aggiungi(percorsoDB + "-journal", DescrizioneFileDiLavoro);
  protetti.aggiungi(text::linkTarget(baseDati).string() + "-journal", DescrizioneFileDiLavoro);
  // The copies the program puts back or names as the way back, and their marks.
  protetti.aggiungi(NomeCopiaImport(percorsoDB), "la copia di sicurezza dell'importazione");
  protetti.aggiungi(NomeSegnoImport(percorsoDB), "il contrassegno della copia di sicurezza dell'importazione");
  protetti.aggiungi(NomeCopiaVersione(percorsoDB), "la copia di sicurezza dell'aggiornamento della base dati");
  protetti.aggiungi(NomeSegnoAggiornamento(percorsoDB),
                    "il contrassegno della copia di sicurezza dell'aggiornamento della base dati");
  protetti.aggiungi(BaseDatiPrimaDelRecupero(baseDati), "la base dati sostituita dall'ultimo recupero");

  protetti.aggiungi(fileINI().NomeFile(), DescrizioneImpostazioni);
  if (!stato().gCartellaProgramma.empty()) {
    protetti.aggiungi(fileNelProgramma(NomeFileINI), DescrizioneImpostazioni);
    protetti.aggiungi(fileNelProgramma(NomeFileAiuto), "il file di aiuto del programma");
    protetti.aggiungi(cartellaRisorse("reports"), "un file della cartella dei modelli di stampa", true);
    protetti.aggiungiProgrammiIn(stato().gCartellaProgramma);
  }
  if (QCoreApplication::instance()) {
    protetti.aggiungi(QCoreApplication::applicationFilePath().toStdString(), "il programma in esecuzione");
    protetti.aggiungiProgrammiIn(QCoreApplication::applicationDirPath().toStdString());
  }
  return std::move(protetti).elenco();
}

std::optional<FileProtetto> FileProtettoRaggiunto(const fs::path& percorso, const std::vector<FileProtetto>& protetti) {
  const fs::path raggiunto = percorsoRaggiunto(percorso);
  for (const FileProtetto& protetto : protetti)
    if (raggiunge(raggiunto, protetto)) return protetto;
  return std::nullopt;
}

}  // namespace vordan::maintenance
