#pragma once
// The form of a supplier's or payee's tax code: a personal fiscal code of 16 characters
// or a VAT number of 11. Only the places of letters and digits are judged; no check
// character is computed.
#include <optional>
#include <string>
#include <string_view>

namespace vordan::documents {

// 16 characters: letters (A-Z only) and digits in the fiscal code's layout; 11: no letter;
// any other length is refused. The text is judged as it stands (not trimmed, not upper-cased).
bool VerificaCodiceFiscale(std::string_view codice);

// The save's rule on the reference tax code: a numeric code must have 11 characters, any
// other must pass VerificaCodiceFiscale. The refusal's message, or nothing when it passes.
std::optional<std::string> ControllaCodiceFiscaleRiferimento(std::string_view codice);

}  // namespace vordan::documents
