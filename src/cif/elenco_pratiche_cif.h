#pragma once
// Lists of dossiers from the central archive that stop a CIF choice. A box shows such a list
// as it shows every outside text, cut; a file of the program folder keeps every dossier, so
// none the user must act on is lost to the cut (or, when the file cannot be written, a box
// that scrolls shows them all).
#include <string>

namespace vordan::cif {

// Writes `elenco` whole, followed by a line end, to `nomeFile` in the program folder and
// tells the user where: `descrizione`, then the file's path, under `titolo`. A write that
// fails is told instead, naming the file and the cause, with the whole list after it. A link
// at the name is replaced by the file, never written through.
void SalvaElencoPratiche(const std::string& elenco, const char* nomeFile, const char* descrizione,
                         const char* titolo);

// The dossiers at state 40 or later that stop the flat rate, shown between `prima` and
// `dopo` in an information box titled `titolo`. When the box cannot show them all, the whole
// list goes to ElencoPraticheBloccantiForfaitCIF.txt and a second box says where.
inline constexpr const char* FileElencoBloccantiForfait = "ElencoPraticheBloccantiForfaitCIF.txt";
void SegnalaPraticheBloccantiForfait(const std::string& prima, const std::string& elenco,
                                     const std::string& dopo, const char* titolo);

}  // namespace vordan::cif
