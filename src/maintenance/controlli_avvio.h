#pragma once
// The start-up checks of the directive table and of the chart of expense items against the
// cost shares stored. They repair without asking what they can repair and report the rest;
// what the start-up shows on their answers is the start-up's own. Each correction that
// writes is one transaction.
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// False when two or more rows of directive 1 have an empty (not Null) TipoAttRendiconto:
// the directive table must be refreshed by a dossier download.
bool ControllaTipoAttRendiconto(db::Connection& connessione);

// False when some directive row has no flat-rate CIF flag (Null or empty).
bool ControllaFlagForfaitCIF(db::Connection& connessione);

// The activity types (one character each, in order) that a directive admits in a
// management year. A directive and year without a row is reported as the failed read it
// is (number " - " description) and answers no type.
std::vector<std::string> LeggiTipoAttRendicontoDirettiva(db::Connection& connessione,
                                                         int codDiret, const std::string& annGest);

// The expense items that a directive admits in a management year, in the order read.
std::vector<std::string> LeggiVociSpesaDirettiva(db::Connection& connessione, int codDiret,
                                                 const std::string& annGest);

// The dossiers holding cost shares on activity types their directive does not admit, as
// " N1, N2" ("" when none). A dossier whose directive and year admit no type at all is not
// judged: that is a directive table not yet downloaded, which its own check reports.
std::string ControllaTipiAttivitaQuote(db::Connection& connessione);

// As above for the expense items of the dossiers of management years after 2006; "" at
// once under the command line "DEBUG". A directive and year with no item is not judged.
std::string ControllaVociSpesaQuote(db::Connection& connessione);

// Directive 46 of 2005 changed its chart: without shares on items 'a' to 'e' those items
// leave VociSpesaDirettiva; with one, nothing changes and the user is told. Errors are
// swallowed: the check runs again at the next start.
void ControllaPianoDeiConti2005(db::Connection& connessione);

// Every CodVoceSpesa of SottoVociSpesa in lower case; errors are swallowed.
void CorreggiMinuscoleSottoVoci(db::Connection& connessione);

// True when some sub-item row carries its own item as macro-item: a grouped print was
// interrupted and the chart must be restored from SottoVociSpesaOriginale.
bool ControllaAssocVoceSpesa(db::Connection& connessione);

// Whether SottoVociSpesaOriginale exists and holds rows: the only copy the chart may be
// restored from. An empty or missing copy would leave the chart empty or the start broken.
bool CopiaSottoVociDisponibile(db::Connection& connessione);

// Tells the user that the chart cannot be restored because its saved copy is missing or
// empty; the chart is left as it is.
void AvvisaCopiaSottoVociNonDisponibile();

// Replaces the rows of SottoVociSpesa with those of its saved copy on the structure
// connection gDatabaseDAO, in one transaction. A copy found missing or empty there raises
// and leaves the chart as it was.
void RipristinaSottoVociSpesa();

// The flat-rate CIF flag of directive 4 of 2013 is 'N'. An error is only a DEBUG notice.
void CorreggiFlagCIF_4_2013(db::Connection& connessione);

}  // namespace vordan::maintenance
