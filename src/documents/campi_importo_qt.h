#pragma once
// The amount and date fields of the document editor bound to their boxes (a widget header:
// include it from forms only). The logic is in campi_importo.h.
#include <array>
#include <string>

class QLineEdit;

namespace vordan::documents {

struct BoxImporti {
  std::array<QLineEdit*, 3> euro{};  // txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro
  std::array<QLineEdit*, 3> lire{};  // txtImponibileTot, txtIVATot, txtAltriOneri
  QLineEdit* totaleEuro = nullptr;   // txt_importoEuro
  QLineEdit* totaleLire = nullptr;   // txt_importo
};

// Key filters, lengths and reactions of the eight amount boxes: typing a euro amount moves
// its lire twin and both totals, leaving it rounds it to cents or, when it is no amount,
// shows "Formato dell'importo non valido" and keeps the focus there. A text written by the
// program (the load) sets off the same reactions. The boxes own what is installed.
void collegaImporti(const BoxImporti& box);

// The loaded date of a date box, put back on its first focus after the load.
struct RipristinoData {
  std::string dataCaricata;  // dd/mm/yyyy
  bool ripristina = false;
};

// A date box: the mask "__/__/____" while it has the focus, digits only, an untouched mask
// left empty. `ripristino` belongs to the editor and must outlive the box; whether the
// document is new is read from gNuovoGiustificativo at each focus.
void collegaData(QLineEdit& box, RipristinoData& ripristino);

}  // namespace vordan::documents
