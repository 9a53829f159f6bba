#pragma once
// The activities of a downloaded dossier (corsi.txt, one activity per record line) into
// the table Corsi, added or overwritten by IdAttivita, and the report of the activity keys
// that changed when a directive-13 apprenticeship dossier stored under management year
// 2005 comes back under another year.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/record.h"

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// The dossier key of the last activity loaded; the later steps of the download read it.
struct ChiavePratica {
  std::string numPratica;    // field 16, at most 20 characters
  std::string annGest;       // field 10, at most 4 characters
  std::uint8_t codDiret = 0;  // field 9 as a byte
};

// The report's name: "VariazioneChiaviPratica", the dossier number with "/" and "\" made
// "-", ".TXT".
std::string NomeReportVariazioneChiavi(const std::string& numPratica);

// Loads `file` into Corsi in one transaction, then deletes the file. On success `chiave`
// takes the key of the file's last activity (an empty file leaves it as it was); when a key
// change was found the report is written beside the file and the user is told where.
// Any failure is shown as "Errore <n>" with its description (a refused line's, followed by
// "Riga <number>: <text>"): Corsi, the file and `chiave`
// stay as they were and no report is written. Under "DEBUG" the user may load the file
// again. Answers whether the file was loaded; the download goes on with its next step
// either way.
bool CaricaCorsi(db::Connection& connessione, const std::filesystem::path& file,
                 ChiavePratica& chiave);

// What sets a download's activities loader apart from CaricaCorsi's; the defaults are its.
struct VarianteCaricaCorsi {
  // Sees each parsed line before it is looked up: it may rewrite fields, and answers false
  // to skip the line (no report line, no row). None: every line is loaded as it is.
  std::function<bool(CampiRecord&)> accetta;
  // Under "DEBUG", offer the developer another run after a failure.
  bool ripetiInDebug = true;
};

// The loading both download forms share, as CaricaCorsi describes it; `chiave`, when given,
// takes the key of the last activity loaded (and a directive that is not a byte fails).
bool CaricaFileCorsi(db::Connection& connessione, const std::filesystem::path& file,
                     const VarianteCaricaCorsi& variante, ChiavePratica* chiave);

}  // namespace vordan::dossiers
