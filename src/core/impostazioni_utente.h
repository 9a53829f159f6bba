#pragma once
// The operator's own settings, kept per user (application "FP") rather than in the
// settings file, so that each user of a workstation has his own.
#include <string>
#include <string_view>

namespace vordan {

inline constexpr std::string_view AppImpostazioniUtente = "FP";
inline constexpr std::string_view SezioneImpostazioniUtente = "Vordan";

// The e-mail address that the server requests send; `predefinito` when none is saved.
std::string EMailSalvata(std::string_view predefinito = "");
void SalvaEMail(std::string_view indirizzo);

// The password kept for an operator (section "PWD", key group followed by code), "" when
// none. The program only reads it: it is put there by hand, never written by Vordan.
std::string PasswordSalvata(std::string_view gruppo, std::string_view operatore);

}  // namespace vordan
