#include "import/verifica_copia_import.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/sposta_file.h"
#include "import/impronta_copia_import.h"
#include "platform/db/connection.h"
#include "platform/db/lock_file.h"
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

std::string confrontaImpronta(const std::string& copia, const ImprontaCopia& attesa) {
  std::error_code errore;
  const ImprontaCopia trovata = LeggiImpronta(copia, errore);
  if (errore) return "non è stato possibile leggerla (" + erroreFile(errore) + ")";
  if (trovata.dimensione != attesa.dimensione)
    return "è di " + std::to_string(trovata.dimensione) + " byte, mentre la copia scritta dall'importazione era di " +
           std::to_string(attesa.dimensione) + " byte";
  if (trovata.sha256 != attesa.sha256) return "il suo contenuto non è quello della copia scritta dall'importazione";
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

// Opens the copy with the program's key and runs the engine's quick check. Its lock file,
// made here beside the copy, goes with the check: the copy is about to become the database,
// whose own lock file is the one that counts.
std::string verificaBaseDati(const std::string& copia) {
  const fs::path blocco = db::detail::lockFilePath(copia);
  std::error_code errore;
  const bool bloccoPresente = fs::exists(blocco, errore);
  std::string difetto;
  {
    db::Connection connessione;
    try {
      connessione.open(copia, PasswordBaseDati);
    } catch (...) {
      const ErroreIntercettato e = erroreCorrente();
      difetto = "non si apre come base dati del programma o è danneggiata (" +
                numeroEDescrizione(e.numero, e.descrizione) + ")";
    }
    if (connessione.isOpen()) {
      try {
        const Variant riga = connessione.scalar("PRAGMA quick_check");
        const std::string esito = riga.isString() ? riga.asString() : std::string("nessun esito");
        if (esito != "ok") difetto = "la verifica della base dati ha trovato danni (" + primoDanno(esito) + ")";
      } catch (...) {
        const ErroreIntercettato e = erroreCorrente();
        difetto = "la verifica della base dati non è riuscita (" + numeroEDescrizione(e.numero, e.descrizione) + ")";
      }
    }
  }
  if (!bloccoPresente) fs::remove(blocco, errore);
  return difetto;
}

}  // namespace

std::string DifettoCopiaImport(const std::string& percorsoDB) {
  const std::string copia = NomeCopiaImport(percorsoDB);
  std::string difetto;
  const std::optional<ImprontaCopia> attesa = improntaRegistrata(percorsoDB, difetto);
  if (!difetto.empty()) return difetto;
  if (attesa) {
    difetto = confrontaImpronta(copia, *attesa);
    if (!difetto.empty()) return difetto;
  }
  return verificaBaseDati(copia);
}

std::string TestoCopiaRifiutata(const std::string& percorsoDB, const std::string& difetto) {
  return "La copia di sicurezza dell'importazione non può essere rimessa al posto della base dati: " + difetto + "." +
         text::CRLF + text::CRLF + "Base dati: " + percorsoDB + text::CRLF +
         "Copia di sicurezza: " + NomeCopiaImport(percorsoDB);
}

}  // namespace vordan::import
