#pragma once
// The line form of the transmission file and how its values are written. A line is "#",
// the fields joined by "#,#", and "#"; nothing is escaped, trimmed or tested, so a field
// goes out exactly as it stands (the administration's reader relies on that form).
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::transmission {

// The fields as one line, without its line end.
std::string RecordCancelletto(const std::vector<std::string>& campi);
// The same line added at the end of `testo`.
void AccodaRecordCancelletto(std::string& testo, const std::vector<std::string>& campi);

// A text as stored, a whole number in decimal digits, a date as dd/mm/yyyy; Null and
// Empty give an empty field.
std::string TestoCampo(const Variant& valore);

// A date as dd/mm/yyyy (a date kept as ISO text too); nothing for Null or for a value
// that is no date.
std::string TestoData(const Variant& valore);
bool valoreData(const Variant& valore);  // the value is a date TestoData can write

// An amount in euro: two decimals (a half away from zero), at least one integer digit,
// no grouping, "." as the decimal separator whatever the regional settings.
std::string TestoImporto(double euro);

}  // namespace vordan::transmission
