#pragma once
// The loader of the cost shares (records "C") into GiustifCorsi_PROVVI, every field checked,
// and the small readings it shares with the other loaders of shares.
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;
class RigaAppoggio;

// The leading number of `testo` with "." as the only decimal point (an optional sign,
// digits, a "." and digits), the reading stopping at the first character that cannot
// continue it; no number reads as 0. `intero` tells whether the number is the whole text
// and a finite double, which the checking loaders require ("12,50" is not 12).
struct NumeroConPunto {
  double valore = 0;
  bool intero = false;
  bool oltre = false;  // the digits spell a number beyond a double (valore is then 0)
};
NumeroConPunto LeggiNumeroConPunto(std::string_view testo);

// Upper- and lower-cased text (accented letters included).
std::string MaiuscoloImport(std::string_view testo);
std::string MinuscoloImport(std::string_view testo);

// A cost-share record of the reduced layout brought into the slots of the full one, in
// ctx.CampiRecordImport: every field from the activity on moves two places up, and the
// implementing operator (absent from the reduced record) is the document's own.
void CompletaTracciatoRidottoQuota(ContestoImport& ctx);

// The key columns of a share the empty-database loaders copy without checks (records C,
// G and H): the file's document (group in capitals, operator, progressive: fields 1 to 3
// of ctx.CampiRecordImport, trimmed) and this installation's operator.
void ScriviChiaveQuotaPF(const ContestoImport& ctx, RigaAppoggio& riga);

// Stages the C records of ctx.PercorsoFileImport. True at the end of the file; false when
// the user blocked the import at the prompt or an unexpected failure ended the run.
bool Carica_Dati_In_Appoggio_QQPP(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
