#pragma once
// What the user may type into the program's boxes. The key filters take the ANSI
// (Windows-1252) code of a typed character and answer the code to insert, or 0 to cancel
// the key; a refused key beeps and tells the user why. A character that Windows-1252
// cannot hold is passed as its Unicode code point (always 256 or more).
// The bindings to a QLineEdit are in filtri_input_qt.h.
#include <string>
#include <string_view>

namespace vordan {

inline constexpr int TastoBackspace = 8;
inline constexpr int TastoInvio = 13;

// Digits and Backspace; Enter is swallowed silently; anything else is refused.
int FiltraTastoNumerico(int codice);
// As FiltraTastoNumerico, with "," allowed and "." turned into ",".
int FiltraTastoDecimale(int codice);
// Everything but "#" (which would break a record line) and Enter (swallowed silently).
int FiltraTastoDescrittivo(int codice);
// As FiltraTastoDescrittivo, with letters turned into capitals.
int FiltraTastoMaiuscolo(int codice);

struct TestoECursore {
  std::string testo;
  int cursore = 0;  // in characters from the start
};

// An amount box re-formatted while the user types: the text formatted with `formato`
// ("##,###,###,###" for lire, "###,##0.00" for euro), emptied when it is not a number,
// and the caret moved on by one place for every thousands group the value reaches
// (four for a negative value, a value out of range or one between two ranges), held
// within the text.
TestoECursore FormattaImporto(std::string_view testo, int cursore, std::string_view formato);

}  // namespace vordan
