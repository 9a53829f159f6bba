#pragma once
// The checks a staged document and a staged credit note share, one staged row at a time
// (a walk's ControlloRiga): whose the row is, its VAT and its payment data.
#include <optional>
#include <string>

#include "import/controllo_appoggio.h"

namespace vordan {
class Variant;
}
namespace vordan::db {
class Connection;

}  // namespace vordan::db

namespace vordan::import {

// A row of another operator than `proprio` (group and code, as gGrupOpe + gOperatore).
// When `cercaAttivita`, an operator whose group, code and "-" begin the ProgrAttivita of
// some activity, of any dossier, is accepted, and so is one that the export writes for
// some activity's ProgrAttivita ("B00012-010" as B, 12); otherwise none is.
std::optional<Scarto> ScartoOperatoreEstraneo(db::Connection& connessione, const RigaInControllo& riga,
                                              const std::string& proprio, bool cercaAttivita);

// A staged amount in euro as the loader stored it (a Double); no amount counts as 0, as
// the commit stores it. The checks compare such amounts rounded to the cent (halves to the
// even cent), so that sums of stored doubles compare as the amounts they stand for.
double EuroInAppoggio(const Variant& valore);

// A negative VAT, in cents.
std::optional<Scarto> ScartoIva(const RigaInControllo& riga);

// Payment code 4 (cash) above 1032.91 euro in all, compared in cents; payment code 5
// without the description of the other mode.
std::optional<Scarto> ScartoPagamento(const RigaInControllo& riga);

}  // namespace vordan::import
