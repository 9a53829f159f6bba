#pragma once
// A case where the program sees no printer, whatever printers the machine has: the print
// system it asks answers nowhere, so the program opens its print dialog (Qt's own) and no
// job can reach a printer of the machine, nor a slow print service hold the dialog.
// Header-only.
#include <cstdlib>

namespace vordan::percorsi {

// Set before anything asks for printers, as the print library reads it once.
inline void nessunaStampante() {
  ::setenv("CUPS_SERVER", "/nessun-servizio-di-stampa/cups.sock", 1);
  ::unsetenv("PRINTER");
  ::unsetenv("LPDEST");
}

// The case `Caso` with no printer from before its own set-up.
template <class Caso>
class SenzaStampanti : public Caso {
 protected:
  using Caso::Caso;
  void SetUp() override {
    nessunaStampante();
    Caso::SetUp();
  }
};

}  // namespace vordan::percorsi
