#pragma once
// What the office-check download of the register window needs of it: the next free
// document number, the test whether a document of the outcome file is the stored one, and
// the window's transfer state.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "server/stato_richiesta.h"

namespace vordan {
class GestoreTrasferimento;
namespace transfer {
class TransferControl;
}
namespace db {
class Connection;
}
}  // namespace vordan

namespace vordan::documents {

// The largest ProgrGiustificativo of every operator and CIF year (the pool documents
// included) plus one, six digits; "000001" for an empty table. No upper limit here: the
// editor's save refuses a number beyond 999999.
std::string CalcolaProssimoProgressivo(db::Connection& c);

// True when the document numbered by field 0 exists and its type (1), invoice number (2),
// description (3), date as dd/mm/yyyy (4), supplier (5) and supplier tax code (6) equal the
// fields, exactly; a stored Null matches anything. With several documents of that number
// the first one read decides.
bool LeggiDatiGiustificativo(db::Connection& c, const std::array<std::string, 51>& campi);

// The register's transfer state and its handler: status texts in the status label, the
// progress bar standing full (maximum 1, value 1) once the reply comes, errors reported
// with the register's advice.
class TrasferimentoRegistro {
 public:
  explicit TrasferimentoRegistro(transfer::TransferControl& controllo);
  ~TrasferimentoRegistro();

  void CambioStato(int stato);
  StatoRichiesta& stato() { return stato_; }

  std::function<void(const std::string&)> mostraStato;             // LblInf2
  std::function<void(int valore, int massimo)> mostraAvanzamento;  // PrgBar

 private:
  StatoRichiesta stato_;
  std::unique_ptr<GestoreTrasferimento> gestore_;
};

}  // namespace vordan::documents
