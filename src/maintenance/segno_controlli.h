#pragma once
// The mark of the start-up data checks: a start whose checks all ran and found nothing
// leaves a mark in the database, and the next start skips those checks while the mark
// holds. The mark is one row of the internal table _ControlliAvvio; triggers on every table
// those checks read clear it at the first row written, by whatever writer (this program,
// an import, another workstation, a tool of the engine), and a restored file carries its
// own. The row also records what the checks read outside the database (the program's
// version, the CIF year of the settings, the debug mode, the year): any change of those
// makes the checks run again.
//
// The mark's objects are no part of the structure: a database without them runs every
// check, and only a start that holds the database exclusively creates them (after a run
// that found nothing); a shared start never writes them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatti_pratica.h"

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// The internal table of the mark.
inline constexpr std::string_view TabellaSegnoControlli = "_ControlliAvvio";

// The tables whose rows the skippable checks read: each that the database holds carries
// the triggers.
const std::vector<std::string_view>& TabelleSegnoControlli();

// What the checks read outside the database, as one text.
std::string ImprontaControlliAvvio();

// The start-up's decision, taken once before the first skippable check: the checks run
// unless the mark's objects are all there, the mark is clean and its inputs are these.
void DecidiControlliAvvio(db::Connection& connessione);
// Whether this start runs the skippable checks (true before any decision).
bool ControlliAvvioDaEseguire();
// A start that skips the checks looks at the mark again before its later checks: a part
// of the start that wrote since the decision (a download, an update of the operators)
// cleared it, and the later checks then run, though no clean mark is left this time.
void RiconfermaControlliAvvio(db::Connection& connessione);
// Runs `passo`, a part of the start that is no check: when it writes anything through
// the daily connection (or opens it again), the checks that ran before it did not see
// those rows, and this start leaves no clean mark.
void SenzaSegnoSeScrive(const std::function<void()>& passo);
// A check that ran found something (reported, asked, or corrected only in part): this
// start leaves no clean mark, so the next one runs the checks again.
void AnomaliaControlliAvvio();
// The working dossier's locks as the clean start that set the mark read them, when this
// start skips the checks and works on that same dossier: no share or activity has been
// written since. Nothing otherwise, and the locks are read from the shares.
std::optional<BlocchiPratica> BlocchiPraticaSegnati(const std::string& numPratica);
// After the last skippable check: a start that ran them all, found nothing and holds the
// database exclusively creates the mark's objects when missing and sets the mark clean,
// in one transaction, with the working dossier's locks. Nothing otherwise.
void ConcludiControlliAvvio(db::Connection& connessione);

}  // namespace vordan::maintenance
