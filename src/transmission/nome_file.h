#pragma once
// The name of a dossier's export file and its transmission counter. Each naming takes the
// dossier's next number in Trasmessi (the full and the pro-forma files share one sequence)
// and stores it at once: a number once taken is never given again, whatever becomes of
// the file.
#include <string>
#include <string_view>

#include "transmission/chiave_export.h"

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

struct NomeFileExport {
  std::string nome;        // without folder: Vordan_123_5_2008_12-2008_1.A1234
  std::string numInstall;  // gNumInstall: the installation number that closes every record
};

// The installation number of the first Installazione row, as decimal text. No row, or a
// row without a number: error 3021 / 94, and nothing else is done.
std::string LeggiNumeroInstallazione(db::Connection& conn);

// The dossier's next transmission number, stored in one transaction (1 on the first
// export; an empty NumTrasm counts as 0).
long AvanzaNumeroTrasmissione(db::Connection& conn, const ChiavePratica& chiave);

// Reads the installation number, then takes the next number: the file's name.
NomeFileExport NomeFileTrasmissione(db::Connection& conn, const ChiavePratica& chiave);
NomeFileExport NomeFileProForma(db::Connection& conn, const ChiavePratica& chiave);
NomeFileExport NomeFile(db::Connection& conn, const ChiavePratica& chiave, Layout layout);

// Whether `nome` is one an export file is given (either layout).
bool NomeDiFileExport(std::string_view nome);

}  // namespace vordan::transmission
