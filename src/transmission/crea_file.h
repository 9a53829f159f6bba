#pragma once
// The export run: the whole transmission file of a dossier, written into `cartella` under
// the name the counter gives, in one step. What the export window calls.
//
//   1. the work tables are dropped and built again for the dossier, in one transaction
//      (a dossier whose activities are gone is refused here: nothing is named or written);
//   2. the file is named, which takes the dossier's next number for good;
//   3. a file of that name already in `cartella` is replaced only when the user says so
//      ("Sovrascrittura");
//   4. the records Z, A, B, D, C, E, F, G, H and the end record go into a temporary file
//      that replaces the target only once it is whole;
//   5. the work tables are dropped, also when a step failed.
//
// A failure is shown (its own message, or the error number and description) and the run
// answers "": no file, not even a part of one, is left, while the number taken in step 2
// stays taken. Characters that Windows-1252 cannot hold are written as "?" and the lines
// that carry them are named in a warning after the file is written.
#include <filesystem>
#include <string>

#include "transmission/chiave_export.h"

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

inline constexpr const char* MsgPraticaAssente1 = "La pratica ";
inline constexpr const char* MsgPraticaAssente2 =
    " non ha attività nella base dati: il file di trasmissione non è stato creato.";
inline constexpr const char* TitoloSovrascrittura = "Sovrascrittura";
inline constexpr const char* MsgCaratteriSostituiti =
    "Alcuni caratteri non trasmissibili sono stati scritti come \"?\":";

// The file name without folder, or "" when nothing was written.
std::string CreaFileTrasmissione(db::Connection& conn, const ChiavePratica& chiave,
                                 const ContestoExport& contesto,
                                 const std::filesystem::path& cartella);
std::string CreaFileProForma(db::Connection& conn, const ChiavePratica& chiave,
                             const ContestoExport& contesto, const std::filesystem::path& cartella);
std::string CreaFileExport(db::Connection& conn, const ChiavePratica& chiave,
                           const ContestoExport& contesto, const std::filesystem::path& cartella,
                           Layout layout);

}  // namespace vordan::transmission
