/*
 * Keeps the operator's e-mail and reads saved passwords through the per-user settings store; both
 * use application FP, and the e-mail uses section Vordan and key E-Mail.
 */
#include "core/impostazioni_utente.h"

#include "platform/settings/user_settings.h"

namespace vordan {

namespace {
constexpr std::string_view ChiaveEMail = "E-Mail";
constexpr std::string_view SezionePassword = "PWD";
}  // namespace

std::string EMailSalvata(std::string_view predefinito) {
  return settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, ChiaveEMail,
                              predefinito);
}

void SalvaEMail(std::string_view indirizzo) {
  settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, ChiaveEMail,
                        indirizzo);
}

std::string PasswordSalvata(std::string_view gruppo, std::string_view operatore) {
  // Group and operator are joined with no separator: group "A" and operator "12" give the key
  // "A12".
  const std::string chiave = std::string(gruppo) + std::string(operatore);
  return settings::GetSetting(AppImpostazioniUtente, SezionePassword, chiave, "");
}

}  // namespace vordan
