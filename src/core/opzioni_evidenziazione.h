#pragma once
// How the main window highlights the command caption under the mouse: underlined, bold,
// in red. The user's choice is kept per user (keys OptSottolinea, OptAumenta, OptCambia,
// "0" or "1"); a fresh user gets the colour change only.

namespace vordan {

struct OpzioniEvidenziazione {
  bool sottolinea = false;
  bool aumenta = false;
  bool cambia = true;
};

// The saved options. A key holds a number, on when it is not 0; a missing key, or one
// edited by hand into something that is not a whole number, gives its default.
OpzioniEvidenziazione OpzioniEvidenziazioneSalvate();
// Writes the three keys as "0" or "1".
void SalvaOpzioniEvidenziazione(const OpzioniEvidenziazione& opzioni);
// gOptSottolinea, gOptAumenta and gOptCambia take the given options.
void AdottaOpzioniEvidenziazione(const OpzioniEvidenziazione& opzioni);

// gOptSottolinea, gOptAumenta and gOptCambia from the saved options (the main window's
// Load): AdottaOpzioniEvidenziazione(OpzioniEvidenziazioneSalvate()).
void LeggiOpzioniEvidenziazione();

}  // namespace vordan
