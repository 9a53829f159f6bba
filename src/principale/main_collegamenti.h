#pragma once
// The main window's links to outside web sites, its clock and its calendar label, apart
// from the window.
#include <array>
#include <string>

#include "platform/text/date.h"

namespace vordan {

struct Collegamento {
  const char* etichetta;  // the label's objectName
  const char* didascalia;  // what the label shows
  const char* nome;        // the site as the question names it
  const char* indirizzo;   // the page opened
};

// lblBrenvo, lblMinistero, lblRegione, lblFSE.
extern const std::array<Collegamento, 4> Collegamenti;

// Asks "Collegamento alla pagina principale del<nome>." and on Yes opens the address with
// the system's default program. A failure to open it is reported ("Errore di
// collegamento") and changes nothing else.
void ApriCollegamento(const std::string& nome, const std::string& indirizzo);

// The clock label: the date in the user's short-date format, a blank, hours and minutes.
std::string TestoOrologio(const Date& adesso);

// The calendar label's two captions: the arrow down while the calendar is hidden, the
// arrow up while it shows.
inline constexpr const char* FrecciaMostraCalendario = "\u2193";
inline constexpr const char* FrecciaNascondiCalendario = "\u2191";

}  // namespace vordan
