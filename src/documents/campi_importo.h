#pragma once
// The amount and date fields of the document editor, without widgets: the euro amounts the
// user types, their hidden lire twins, the two totals, and the date boxes' text on focus.
// The editor always works in euro; the lire values exist only to be stored.
#include <array>
#include <string>
#include <string_view>

#include "core/conversioni.h"

namespace vordan::documents {

inline constexpr std::string_view FormatoEuro = "###,##0.00";
inline constexpr std::string_view FormatoLire = "##,###,###,###";
inline constexpr std::string_view FormatoTotaleLire = "###,###,###,###,##0";
inline constexpr std::string_view MessaggioImportoNonValido = "Formato dell'importo non valido";
inline constexpr std::string_view TitoloImportoEuro = "Importo in Euro";
inline constexpr std::string_view DataVuota = "__/__/____";
// The characters an amount box holds, the euro boxes and their lire twins alike.
inline constexpr int LunghezzaImporto = 20;
// A date box left empty: no text, or the mask alone.
inline bool DataNonInserita(std::string_view t) { return t.empty() || t == DataVuota; }

// Key filter of a euro amount: "," passes as often as typed, anything else as in
// FiltraTastoNumerico (so "." and letters are refused with "Carattere non numerico").
int FiltraTastoImportoEuro(int codice);

// The lire twin of a euro text: the value times the rate in whole lire (halves away from
// zero), grouped as the lire box shows it; "" when the text is no number. "0" stays "0".
std::string lireDaEuro(std::string_view euro);
// A lire box re-formatted after a change: "0" stays "0", other numbers get their grouping,
// anything else is emptied.
std::string riformattaLire(std::string_view lire);
// A stored lire total written into the total box gets its grouping; a text that is no
// number stays as it is.
std::string riformattaTotaleLire(std::string_view totale);

// The sums of the three amounts as they stand, each text that is no number counting 0.
std::string totaleEuro(const std::array<std::string, 3>& euro);
std::string totaleLire(const std::array<std::string, 3>& lire);

// Leaving a euro box: an empty text stays empty, a number comes back with two decimals,
// anything else is refused (the caller shows MessaggioImportoNonValido and keeps the focus),
// a number whose lire twin is longer than its box holds included.
struct UscitaImporto {
  bool valido = true;
  std::string testo;
};
UscitaImporto uscitaImportoEuro(std::string_view testo);

enum class Voce { Imponibile = 0, IVA = 1, AltriOneri = 2 };

// The eight amount boxes of the editor and how a change of one moves the others.
struct ImportiDocumento {
  std::array<std::string, 3> euro;  // ImponibileTotEuro, IVATotEuro, AltriOneriEuro
  std::array<std::string, 3> lire;  // ImponibileTot, IVATot, AltriOneri
  std::string totaleEuro;           // ImportoTotaleEuro
  std::string totaleLire;           // ImportoTotale

  // A euro box changed (typed or loaded): its lire twin and both totals follow.
  void cambiaEuro(Voce voce, std::string_view testo);
  // A lire box changed: it is re-formatted and the lire total recomputed.
  void cambiaLire(Voce voce, std::string_view testo);
  // A stored total written by the load.
  void cambiaTotaleLire(std::string_view testo);
  // Leaving a euro box: false when its text is no amount (nothing changes then).
  bool esceEuro(Voce voce);
};

// A date box getting the focus: an existing document whose box lost its date when the
// mask was set gets the loaded date back, once per loading (`ripristina` is cleared).
std::string testoDataAlFocus(std::string_view testo, bool nuovoDocumento, bool& ripristina,
                             std::string_view dataCaricata);
// A date box losing the focus: an untouched mask leaves the box empty; anything else,
// a partial or impossible date included, stays for the save to judge.
std::string testoDataAllUscita(std::string_view testo);

}  // namespace vordan::documents
