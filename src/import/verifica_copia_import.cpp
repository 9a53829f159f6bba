#include "import/verifica_copia_import.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/sposta_file.h"
#include "import/errore_import.h"
#include "import/impronta_copia_import.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/crlf.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace fs = std::filesystem;

namespace {

std::string numeroEDescrizione(long numero, const std::string& descrizione) {
  return std::to_string(numero) + " - " + descrizione;
}

std::string erroreFile(const std::error_code& errore) {
  const long numero = NumeroErroreFile(errore);
  return numeroEDescrizione(numero, errorDescription(numero));
}

// The size and digest the run's mark records; nothing when the mark records none or is
// gone. A mark that is there but cannot be read leaves the copy unproven: `difetto` says so.
std::optional<ImprontaCopia> improntaRegistrata(const std::string& percorsoDB, std::string& difetto) {
  const std::string segno = NomeSegnoImport(percorsoDB);
  std::error_code errore;
  if (!fs::exists(segno, errore)) return std::nullopt;
  std::ifstream file(segno, std::ios::binary);
  std::ostringstream testo;
  if (file) testo << file.rdbuf();
  if (!file || file.bad()) {
    difetto = "non è stato possibile leggere il segno dell'importazione";
    return std::nullopt;
  }
  return ImprontaDelSegno(testo.str());
}

// The copy against the size and digest the mark records: `diversa` when it is not that
// file; a copy that cannot be read is unproven, not different.
struct ConfrontoImpronta {
  std::string difetto;
  bool diversa = false;
};

ConfrontoImpronta confrontaImpronta(const std::string& copia, const ImprontaCopia& attesa) {
  std::error_code errore;
  const ImprontaCopia trovata = LeggiImpronta(copia, errore);
  if (errore) return {"non è stato possibile leggerla (" + erroreFile(errore) + ")", false};
  if (trovata.dimensione != attesa.dimensione)
    return {"è di " + std::to_string(trovata.dimensione) + " byte, mentre la copia scritta dall'importazione era di " +
                std::to_string(attesa.dimensione) + " byte",
            true};
  if (trovata.sha256 != attesa.sha256)
    return {"il suo contenuto non è quello della copia scritta dall'importazione", true};
  return {};
}

// The engine's first finding, without the heading of the database it names.
std::string primoDanno(std::string esito) {
  if (esito.rfind("*** ", 0) == 0) {
    const std::size_t fine = esito.find('\n');
    if (fine != std::string::npos) esito.erase(0, fine + 1);
  }
  return esito.substr(0, esito.find('\n'));
}

// A failure that tells of the folder, the disk or the file's availability (missing, held,
// not to be opened or read, no room, no memory), not of what the file holds. Read-only
// (3027) is what a reading alone meets when a journal beside the copy asks to be played back.
bool causaDiDisponibilita(long numero) {
  constexpr long MemoriaEsaurita = 7;
  switch (numero) {
    case db::errors::FileNotFound:
    case db::errors::FileInUse:
    case db::errors::CannotOpen:
    case db::errors::Locked:
    case db::errors::ReadOnly:
    case errors::FileNotFound:
    case errors::DiskFull:
    case errors::PermissionDenied:
    case errors::PathFileAccess:
    case errors::PathNotFound:
    case MemoriaEsaurita:
      return true;
    default:
      return false;
  }
}

// Opens the copy for reading alone with the program's key and runs the engine's quick
// check: for a copy no mark vouches for, the only proof that it is a sound database of ours.
VerificaCopia verificaBaseDati(const std::string& copia) {
  db::Connection connessione;
  try {
    connessione.open(copia, PasswordBaseDati, db::Mode::ReadOnly);
  } catch (...) {
    const ErroreIntercettato e = ErroreCorrenteImport();
    const std::string causa = "(" + numeroEDescrizione(e.numero, e.descrizione) + ")";
    if (causaDiDisponibilita(e.numero)) return {"non è stato possibile aprirla " + causa, false};
    return {"non si apre come base dati del programma o è danneggiata " + causa, true};
  }
  try {
    const Variant riga = connessione.scalar("PRAGMA quick_check");
    const std::string esito = riga.isString() ? riga.asString() : std::string("nessun esito");
    if (esito != "ok") return {"la verifica della base dati ha trovato danni (" + primoDanno(esito) + ")", true};
  } catch (...) {
    const ErroreIntercettato e = ErroreCorrenteImport();
    return {"la verifica della base dati non è riuscita (" + numeroEDescrizione(e.numero, e.descrizione) + ")",
            !causaDiDisponibilita(e.numero)};
  }
  return {};
}

// A link under the copy's name, or the database's own file under a second name (a hard
// link): renaming it over the database would leave a link in the database's place, or
// keep the half import while saying it was undone. Whatever it leads to, it is not the
// file the run wrote. Empty when the copy is a file of its own.
std::string legameDellaCopia(const std::string& percorsoDB, const std::string& copia) {
  std::error_code errore;
  if (fs::is_symlink(fs::symlink_status(copia, errore))) {
    const fs::path destinazione = fs::read_symlink(copia, errore);
    return "è un collegamento simbolico (a " + destinazione.string() + "), non la copia scritta dall'importazione";
  }
  if (fs::equivalent(copia, percorsoDB, errore))
    return "è lo stesso file della base dati con un altro nome, non la copia scritta dall'importazione";
  return {};
}

}  // namespace

VerificaCopia VerificaCopiaImport(const std::string& percorsoDB) {
  const std::string copia = NomeCopiaImport(percorsoDB);
  if (std::string legame = legameDellaCopia(percorsoDB, copia); !legame.empty()) return {std::move(legame), true};
  std::string difetto;
  const std::optional<ImprontaCopia> attesa = improntaRegistrata(percorsoDB, difetto);
  if (!difetto.empty()) return {difetto, false};
  if (!attesa) return verificaBaseDati(copia);
  // The bytes the run wrote are the database as it was before the run: what the engine
  // says of them (damage already there, a stray journal beside the copy) is no reason to
  // keep the half import instead.
  const ConfrontoImpronta confronto = confrontaImpronta(copia, *attesa);
  return {confronto.difetto, confronto.diversa};
}

std::string TestoCopiaRifiutata(const std::string& percorsoDB, const std::string& difetto) {
  return "La copia di sicurezza dell'importazione non può essere rimessa al posto della base dati: " + difetto + "." +
         text::CRLF + text::CRLF + "Base dati: " + percorsoDB + text::CRLF +
         "Copia di sicurezza: " + NomeCopiaImport(percorsoDB);
}

}  // namespace vordan::import
