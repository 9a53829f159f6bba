#pragma once
// The start-up checks and corrections of head-office shares and CIF shares that the
// current rules forbid, and the fix of empty partner names of documents. Each correction
// that writes is one transaction; a failure reaches the caller unless said otherwise.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// Head-office shares of amount zero: the user is offered their deletion; a deletion that
// leaves rows behind is reported.
void ControllaQuoteSedeZero(db::Connection& connessione);

// Head-office shares on item 'q' whose sub-item the chart does not list for 'q': listed in
// "<dd-mm-yyyy_hh-mm-ss>ElencoSedeOrganismoAnomali.txt" in the program folder (written only
// when some are found), reported, and moved to sub-item q-31 when the user agrees. A share
// whose move would duplicate another share on q-31 stays as it was and is reported; the
// others move, and the start goes on.
void ControllaSedeOrganismoAnomali(db::Connection& connessione);

// Every PartnerDenom of ElencoGiustif becomes a text: Null turns into "".
void CorreggiPartnerDenomNull(db::Connection& connessione);

// The dossiers whose CIF shares contradict their CIF mode, one line each ("pratica N
// Forfait CIF = S" and a line break; "" when none), also written to
// ElencoPraticheAnomaliaQQPPcif.txt in the program folder. Reads through gConnessione,
// where the CIF share probes look.
std::string ControllaAnomalieQuoteCIF();

// The CIF shares (document "000000") on an item other than 'e' and 'q' move to q-31. An
// error is only a DEBUG notice, the shares as they were.
void CorreggiVoceQuoteCIF(db::Connection& connessione);

// The list file of ControllaAnomalieQuoteCIF.
inline constexpr const char* FileAnomalieQuoteCIF = "ElencoPraticheAnomaliaQQPPcif.txt";

}  // namespace vordan::maintenance
