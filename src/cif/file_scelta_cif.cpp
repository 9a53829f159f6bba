// The CIF-choice file loaders: the whole file is read and checked before anything is
// written, and written in one transaction, so a bad line leaves the choices as they were
// (the variation table is not emptied by a file that then fails).
#include "cif/file_scelta_cif.h"

#include <charconv>
#include <exception>
#include <vector>

#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan {

namespace fs = std::filesystem;

namespace {

struct RigaFileScelta {
  int codDiret = 0;
  std::string annGest;
  std::string numPratica;
  std::string forfaitCIF;
};

// The directive code as its Byte column holds it; blanks around allowed.
int codiceDirettiva(std::string_view campo) {
  const std::string_view testo = text::trimBlanks(campo);
  int valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito == std::errc::invalid_argument || fine != testo.data() + testo.size())
    throw db::makeError(db::errors::ConversionError, "CodDiret");
  if (esito != std::errc() || valore < 0 || valore > 255)
    throw db::makeError(db::errors::NumericOverflow, "CodDiret");
  return valore;
}

// The dossier number is the row's key: without one, or with a quote that the format does
// not allow, the line names no dossier.
const std::string& numeroPratica(const std::string& campo) {
  if (campo.empty() || campo.find('\'') != std::string::npos)
    throw db::makeError(db::errors::InvalidArgument, {}, "NumPratica='" + campo + "'");
  return campo;
}

bool senzaRecord(const std::string& riga) {
  return text::trimBlanks(riga).empty() || riga == "EOF";
}

std::vector<RigaFileScelta> leggiScelte(const fs::path& percorso, FileSceltaCif file) {
  std::vector<RigaFileScelta> scelte;
  text::TextReader lettore(percorso);
  CampiRecord campi;
  while (!lettore.eof()) {
    const std::string riga = lettore.readLine();
    if (senzaRecord(riga)) continue;
    ScomponiRecord(riga, campi);
    scelte.push_back({codiceDirettiva(campi[0]), campi[1], numeroPratica(campi[2]),
                      SceltaLocaleDaCodiceCentrale(file, campi[3])});
  }
  return scelte;
}

const char* tabellaDi(FileSceltaCif file) {
  return file == FileSceltaCif::Scelta ? "ConvenzioneSceltaCIFAnnualita"
                                       : "VariazioneSceltaCIFAnnualita";
}

// Writes the rows inside the caller's transaction.
void scriviScelte(db::Connection& connessione, FileSceltaCif file,
                  const std::vector<RigaFileScelta>& scelte) {
  const std::string tabella = tabellaDi(file);
  if (file != FileSceltaCif::Scelta) connessione.execute("DELETE FROM " + tabella);
  auto aggiorna = connessione.prepare("UPDATE " + tabella +
                                      " SET NumPratica = ?1, CodDiret = ?2, AnnGest = ?3,"
                                      " ForfaitCIF = ?4 WHERE NumPratica = ?1");
  auto aggiungi = connessione.prepare("INSERT INTO " + tabella +
                                      " (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
                                      " VALUES (?1, ?2, ?3, ?4)");
  for (const RigaFileScelta& s : scelte) {
    const std::vector<Variant> valori{s.numPratica, s.codDiret, s.annGest, s.forfaitCIF};
    if (aggiorna.execute(valori) == 0) aggiungi.execute(valori);
  }
}

void caricaESposta(db::Connection& connessione, const fs::path& cartella, FileSceltaCif file) {
  const std::string nome = NomeFileSceltaCif(file);
  const fs::path percorso = text::findFileNoCase(cartella, nome).value_or(cartella / nome);
  const std::vector<RigaFileScelta> scelte = leggiScelte(percorso, file);
  db::Transaction transazione(connessione);
  scriviScelte(connessione, file, scelte);
  // Moved before the commit: a file that cannot be filed leaves the tables as they were,
  // and the request that wrote it fails with them unchanged.
  SpostaFile(percorso, cartella / "CAR" / (fs::path(nome).stem().string() + ".car"), text::Links::Replace);
  transazione.commit();
}

void segnalaErrore() {
  const ErroreIntercettato errore = erroreCorrente();
  forms::MsgBox(std::to_string(errore.numero) + " " + errore.descrizione);
}

// Under "DEBUG" the developer may run the failed load again; a lasting failure cannot loop,
// since Cancel gives up.
bool riprovaInDebug() {
  return ModalitaDebug() && forms::MsgBox("", forms::Buttons::RetryCancel) == forms::Answer::Retry;
}

fs::path cartellaProgramma() { return fs::path(stato().gCartellaProgramma); }

}  // namespace

std::string NomeFileSceltaCif(FileSceltaCif file) {
  switch (file) {
    case FileSceltaCif::Scelta:
      return "SceltaCifPratiche.txt";
    case FileSceltaCif::Verifica:
      return "VerificaCifPratiche.txt";
    case FileSceltaCif::Variazione:
      return "VariazioneCifPratiche.txt";
  }
  return {};
}

std::string SceltaLocaleDaCodiceCentrale(FileSceltaCif file, std::string_view codiceCentrale) {
  const bool inversa = file == FileSceltaCif::Variazione;
  if (codiceCentrale == "F") return inversa ? "N" : "S";
  if (codiceCentrale == "R") return inversa ? "S" : "N";
  return "";
}

bool CaricaFileSceltaCif(db::Connection& connessione, const fs::path& cartella,
                         FileSceltaCif file) {
  for (;;) {
    try {
      caricaESposta(connessione, cartella, file);
      return true;
    } catch (const std::exception&) {
      segnalaErrore();
    }
    if (!riprovaInDebug()) return false;
  }
}

bool CaricaSceltaCifPratiche() {
  return CaricaFileSceltaCif(connessione(), cartellaProgramma(), FileSceltaCif::Scelta);
}

bool CaricaVerificaCifPratiche() {
  return CaricaFileSceltaCif(connessione(), cartellaProgramma(), FileSceltaCif::Verifica);
}

bool CaricaVariazioneCifPratiche() {
  return CaricaFileSceltaCif(connessione(), cartellaProgramma(), FileSceltaCif::Variazione);
}

}  // namespace vordan
