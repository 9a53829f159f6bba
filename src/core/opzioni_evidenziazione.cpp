/*
 * Reads and writes the three highlight options in the per-user settings and copies them into the
 * shared state. Each key is parsed on its own, so a bad key falls back to its own default without
 * touching the others, and writing always stores "0" or "1".
 */
#include "core/opzioni_evidenziazione.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "platform/settings/user_settings.h"
#include "platform/text/trim.h"

namespace vordan {

namespace {

constexpr std::string_view ChiaveSottolinea = "OptSottolinea";
constexpr std::string_view ChiaveAumenta = "OptAumenta";
constexpr std::string_view ChiaveCambia = "OptCambia";

bool opzioneSalvata(std::string_view chiave, bool predefinita) {
  const std::string salvato =
      settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, chiave, "");
  // Blanks and tabs around the number are ignored, so " 1 " counts as 1.
  const std::string_view numero = text::trimBlanksAndTabs(salvato);
  long valore = 0;
  const auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
  // "2" or "-1" turn the option on, while "1x", "1.5" or "+1" give the default, because from_chars
  // must reach the end and takes no leading "+".
  if (numero.empty() || errore != std::errc() || fine != numero.data() + numero.size())
    return predefinita;
  return valore != 0;
}

void salvaOpzione(std::string_view chiave, bool attiva) {
  settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, chiave,
                        attiva ? "1" : "0");
}

}  // namespace

OpzioniEvidenziazione OpzioniEvidenziazioneSalvate() {
  // The defaults come from the struct's member initialisers.
  const OpzioniEvidenziazione predefinite;
  return {opzioneSalvata(ChiaveSottolinea, predefinite.sottolinea),
          opzioneSalvata(ChiaveAumenta, predefinite.aumenta),
          opzioneSalvata(ChiaveCambia, predefinite.cambia)};
}

void SalvaOpzioniEvidenziazione(const OpzioniEvidenziazione& opzioni) {
  salvaOpzione(ChiaveSottolinea, opzioni.sottolinea);
  salvaOpzione(ChiaveAumenta, opzioni.aumenta);
  salvaOpzione(ChiaveCambia, opzioni.cambia);
}

void AdottaOpzioniEvidenziazione(const OpzioniEvidenziazione& opzioni) {
  StatoGlobale& s = stato();
  s.gOptSottolinea = opzioni.sottolinea;
  s.gOptAumenta = opzioni.aumenta;
  s.gOptCambia = opzioni.cambia;
}

void LeggiOpzioniEvidenziazione() { AdottaOpzioniEvidenziazione(OpzioniEvidenziazioneSalvate()); }

}  // namespace vordan
