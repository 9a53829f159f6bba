#pragma once
// Null-safe conversions of field values into text and numbers, and the swaps of the
// decimal separator between the regional "," and the "." of SQL text and record files.
// Only a value that is a Date is written as a date: a text that merely looks like a date
// or a time (an invoice number "3/4", "10:15") stays a text.
#include <string>
#include <string_view>

#include "platform/text/variant.h"

namespace vordan {

// The fixed rate of the lira to the euro: every amount is kept in both currencies.
inline constexpr double LirePerEuro = 1936.27;

// Null gives ""; a Date gives dd/mm/yyyy whatever the kind; kind "num" gives the number
// with "." decimals and no blanks, kind "str" the regional text of the value; any other
// kind gives "". A value that cannot be converted gives "0" ("" for kind "str").
// Never raises.
std::string ConvertiInTesto(const Variant& valore, std::string_view tipo);

// The regional text of a value, "" for Null: the reading of a text column.
inline std::string ComeTesto(const Variant& valore) { return ConvertiInTesto(valore, "str"); }

// Null and Empty give "", any other value its text as CStr gives it.
std::string TestoOVuoto(const Variant& valore);

// Null and Empty give 0, any other value its number as the value holds it.
inline double NumeroOZero(const Variant& valore) {
  return valore.isNull() || valore.isEmpty() ? 0.0 : valore.number();
}

// Led by the kind: "date" gives dd/mm/yyyy for a Date and "" for anything else; "num" and
// "str" convert the value as it is (a Date under "num" is its serial number), as
// ConvertiInTesto does for other values. Null and unknown kinds give "". Never raises.
std::string ConvertiInTestoPerTipo(const Variant& valore, std::string_view tipo);

// Null and Empty give 0; otherwise the regional reading of the value ("12,5" is 12.5).
// A text that is not a number ("" included) raises run-time error 13.
double ConvertiInNumero(const Variant& valore);

// The first "," (not counting a "," in last place) becomes ".".
std::string ConvertiVirgolaInPunto(std::string_view testo);

// The first "." of the value's text (not counting one in last place) becomes ",".
std::string ConvertiPuntoInVirgola(const Variant& valore);

}  // namespace vordan
