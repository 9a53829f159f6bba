#pragma once
// The delegable expense sub-items of a downloaded dossier: CorsiVociDelega.txt (activity,
// item letter, sub-item number) replaces the dossier's rows of CorsiVociDelega, and every
// delegated cost share of the dossier whose sub-item is no longer delegable becomes an
// ordinary one (QPdelegata 'N'), listed in VariazioniDeleghe<dossier>.txt and shown to the
// user.
//
// The steps take the connection and run inside the caller's transaction; the control runs
// them all in one.
#include <filesystem>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

struct RigaScaricata;

// The delegation control of a download, with `cartella` the program folder
// (CorsiVociDelega.txt found there without regard to case, CAR, the report). The file is
// read and checked whole first: a missing file, or a line refused (missing fields, an
// activity or sub-item that is not a number, a sub-item of zeros only, an item letter
// empty or longer than one character, a sub-item beyond a byte), is reported with
// "Errore" and its line, and nothing else happens: no delegation is revoked, the tables
// stay as they were, and a refused file goes to CAR/CorsiVociDelega.bad. A file that
// loads is applied in one transaction and moved to CAR/CorsiVociDelega.car; then the
// report is written and, when shares lost their delegation, the user is told under
// "Controllo Variazioni Partner". True when the file was loaded.
bool ControllaVariazioniDeleghe(db::Connection& connessione, const std::filesystem::path& cartella,
                                const std::string& numPratica);

// The delegable sub-items of the dossier's activities removed.
void CancellaVociDelegaPratica(db::Connection& connessione, const std::string& numPratica);

// The file's sub-items added to CorsiVociDelega ("05" is sub-item 5), whatever dossier
// their activity belongs to; rows already there stay once. A line refused raises, named.
void RicaricaCorsiVociDelega(db::Connection& connessione, const std::vector<RigaScaricata>& righe);

// The dossier's delegated cost shares whose sub-item CorsiVociDelega no longer holds become
// ordinary ones; the number of shares changed.
long long RevocaDelegaQuote(db::Connection& connessione, const std::string& numPratica);

}  // namespace vordan::dossiers
