#pragma once
// The spreadsheet of the cost shares whose documents the office checks did not admit
// (Ammissibile 'N'): one row per share of QryRiepilogo, columns A to AD under the header
// row of the shipped template, written as an .xlsx workbook in one step.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

enum class AmbitoEsportazione {
  Pratica,  // the shares of the working dossier (the dossier number alone decides)
  Tutti,    // every share of the database
};

// Columns A to AD.
inline constexpr std::size_t ColonneEsportazione = 30;
using RigaEsportazione = std::vector<Variant>;

// "ExportQuoteParteNonAmmessiPratica<dossier, '\' and '/' as '-'>_<stamp>.xlsx" or
// "ExportQuoteParteTuttiNonAmmessi_<stamp>.xlsx".
std::string NomeFileEsportazione(AmbitoEsportazione ambito, const std::string& numPratica,
                                 const std::string& marcaTemporale);

// The shares, ordered by document type, date, invoice number and supplier, each as the
// 30 cell values (Null: an empty cell). The dossier number is bound as it is.
std::vector<RigaEsportazione> RigheNonAmmesse(db::Connection& c, AmbitoEsportazione ambito,
                                              const std::string& numPratica);

// The template: the header texts of columns A to AD, one a line (Windows-1252), kept with
// the report templates.
inline constexpr const char* NomeModelloEsportazione = "EstrazioneGiustificativi.txt";
std::filesystem::path FileModelloEsportazione();
// Its header texts; raises the run time's file error when it cannot be read.
std::vector<std::string> LeggiIntestazioneEsportazione(const std::filesystem::path& modello);

// Writes the workbook at `destinazione` (one sheet: the header row, then the rows from
// row 2) through a temporary file renamed over it, so an earlier file stays whole when
// the write fails. Raises a RuntimeError with the reason.
void ScriviEsportazione(const std::filesystem::path& destinazione,
                        const std::vector<std::string>& intestazione,
                        const std::vector<RigaEsportazione>& righe);

}  // namespace vordan::reports
