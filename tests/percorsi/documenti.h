#pragma once
// Expense documents as the user enters them: through the main window's register command,
// its "Nuovo" button and the editor's boxes, typed key by key.
#include <string>
#include <vector>

#include "percorso.h"

namespace vordan::percorsi {

struct DocumentoDigitato {
  std::string tipo{};         // the type code: "1" invoice, "2" payslip, "3" other, "4" credit note
  std::string numero{};       // invoices and credit notes
  std::string data{};         // the digits typed into the date mask: "15102001"
  std::string descrizione{};
  std::string fornitore{};
  std::string codFisc{};
  std::string imponibile{};   // typed as the user types an amount: "1200" or "1200,5"
  std::string iva{};
  std::string altri = "0";      // other charges
  std::string pagamento = "1";  // the payment code
  std::string quietanza{};    // digits, or "" for an unpaid document
  bool cif = false;         // "Costo indiretto di funzionamento" ticked
  std::string fatturaRif{};   // a credit note's invoice, by its number in the invoice picker
};

// The demo's set of documents: an invoice, a payslip, an other document, a credit note on
// the invoice and an invoice marked as CIF.
std::vector<DocumentoDigitato> documentiDemo();

// The editor `f` filled in with `d`, box by box as the user types, not yet saved.
void compilaDocumento(Percorso& percorso, forms::Form& f, const DocumentoDigitato& d);
// In the register window `registro`: "Nuovo", the editor filled in and confirmed. Asserts
// that the editor closed (the document was saved).
void nuovoDocumento(Percorso& percorso, forms::Form& registro, const DocumentoDigitato& d);
// The same through the register opened from the main window, and closed after it.
void nuovoDocumentoDalRegistro(Percorso& percorso, const DocumentoDigitato& d);

}  // namespace vordan::percorsi
