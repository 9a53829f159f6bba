#pragma once
// The cost shares as the start-up checks see them, read once for all of them. The shares
// are many, and each check only asks what the shares of an activity and item hold (their
// lock flags, whether a flag is missing, whether a CIF share is among them): one read
// groups them into a small TEMP table of this connection, and each check asks that table
// the question it asked the shares, with the same SQL. Where the look-up indexes are there
// (database/indici_ricerca) the read takes the distinct values along them, not every share.
//
// The summary holds while it still tells the shares: a write to them through this
// connection (TEMP triggers), a write by any other connection (the database's data
// version), the connection opened again or the table rebuilt (its triggers gone) make the
// next question read them again. Nothing is written to the database file.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// A share that misses a lock flag: its RevisoreRichiesto or ConsuntivoStampato is Null or "".
inline constexpr const char* CondizioneFlagBloccoMancanti =
    "ConsuntivoStampato IS NULL OR ConsuntivoStampato = ''"
    " OR RevisoreRichiesto IS NULL OR RevisoreRichiesto = ''";

// The table a check reads the shares from: the summary (columns IdAttivita, CodVoceSpesa,
// RevisoreRichiesto, ConsuntivoStampato, TXconR1, one row per activity and item, each
// flag 'S' / non-zero when a share of the row has it) read now if it is not there or no
// longer holds; "GiustifCorsi" itself when the summary cannot be made.
std::string TabellaQuoteControlli(db::Connection& connessione);

// Questions the summary answers at once; when it cannot be made, the answer is "perhaps",
// and the caller reads the shares as it always did.
// A share that misses a lock flag.
bool QuoteConFlagBloccoMancanti(db::Connection& connessione);
// A CIF share (document "000000") on an item other than 'q' and 'e'.
bool QuoteCIFFuoriVoce(db::Connection& connessione);
// A CIF share of a year (document "000000", year other than the flat-rate "0000").
bool QuoteCIFAnnualita(db::Connection& connessione);

// Whether the dossier `numPratica` has CIF shares of a year (`forfait` false) or flat-rate
// ones, as the CIF share probes answer it; asked of the summary, or of those probes when it
// cannot be made.
bool QuoteCIFPratica(db::Connection& connessione, const std::string& numPratica, bool forfait);

// The end of the checks: the summary and its triggers are dropped.
void ScartaRiepilogoQuote(db::Connection& connessione);

}  // namespace vordan::maintenance
