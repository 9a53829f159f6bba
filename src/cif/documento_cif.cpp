#include "cif/documento_cif.h"

#include <cmath>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::cif {

namespace {

// gOperatore is the operator code as text; the table keeps it as a whole number. A code
// that is not a number raises error 13 before anything is written.
long long operatoreCorrente() {
  return static_cast<long long>(text::Round(ConvertiInNumero(Variant(stato().gOperatore))));
}

}  // namespace

double lireDaEuro(double euro) { return text::Round(importoFinito(euro * LirePerEuro), 2); }

double importoFinito(double valore) {
  if (!std::isfinite(valore)) raise(errors::Overflow);
  return valore;
}

void aggiungiDocumentoCIF(db::Connection& connessione, const std::string& annualita,
                          const std::string& descrizione, const Variant& dataQuietanza,
                          double totaleEuro, double parzialeEuro) {
  connessione.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif,"
      " Descrizione, AnnualitaCif, DataQuietanza,"
      " ImponibileTotEuro, ImponibileTot, IVATotEuro, IVATot, AltriOneriEuro, AltriOneri,"
      " ImportoTotaleEuro, ImportoTotale, ImportoParzialeEuro, ImportoParziale,"
      " PartnerCodFiscale, PartnerDenom)"
      " VALUES (?1, ?2, ?3, NULL, ?4, ?5, ?6, 0, 0, 0, 0, 0, 0, ?7, ?8, ?9, ?10, '', '')",
      {stato().gGrupOpe, operatoreCorrente(), ProgrDocumentoCIF, descrizione, annualita,
       dataQuietanza, totaleEuro, lireDaEuro(totaleEuro), parzialeEuro,
       lireDaEuro(parzialeEuro)});
}

}  // namespace vordan::cif
