#pragma once
// The invoice a credit note refers to. A credit note keeps its invoice by number, date and
// supplier tax code; the editor works with the invoice's key, found from those three, and
// shows the invoice of a key. Every value goes into the queries as a bound parameter, so a
// quote in a tax code is just a character.
#include <optional>
#include <string>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

// What the reference frame shows of the invoice with a key.
struct FatturaRiferimento {
  std::string numFattura;
  std::string data;  // dd/mm/yyyy, "" when Null
  std::string importoTotaleEuro;
  std::string codFiscale;  // Riferimento_CodFisc
  std::string partnerCodFiscale;
  std::string partnerDenom;
  bool costoIndiretto = false;  // CostoIndirettoFunzionamento "S"
};

// The operator's document with that key, or nothing when the operator has none (the frame
// then empties the reference fields and the total, and leaves the partner alone).
std::optional<FatturaRiferimento> LeggiFatturaRiferimento(db::Connection& connessione,
                                                          const std::string& grupOpe,
                                                          const std::string& operatore,
                                                          const std::string& chiave);

// The key of the operator's invoice (type 1) with that number, date (a Date or text that
// reads as one) and tax code; nothing when no invoice matches. Database failures reach the
// caller.
std::optional<std::string> CercaChiaveFatturaRif(db::Connection& connessione,
                                                 const std::string& grupOpe,
                                                 const std::string& operatore,
                                                 const std::string& numero, const Variant& data,
                                                 const std::string& codFiscale);

// As CercaChiaveFatturaRif, for the editor's activation: a reference that matches no
// invoice, or a failure, is reported (title "RecuperaChiaveFR") and gives the empty key:
// the editor stays open for the user to choose the invoice.
std::string RecuperaChiaveFR(db::Connection& connessione, const std::string& grupOpe,
                             const std::string& operatore, const std::string& numero,
                             const Variant& data, const std::string& codFiscale);

// The CIF flag ("S" or "N") of the operator's document with that key; "" when there is
// none.
std::string LeggiCostoIndirettoGiustif(db::Connection& connessione, const std::string& grupOpe,
                                       const std::string& operatore, const std::string& chiave);

// What the reference button does once the invoice picker has closed: nothing when no
// invoice was ever confirmed; otherwise the CIF box follows the chosen invoice and the key
// changes when the chosen one differs from the key shown.
struct EsitoSceltaFattura {
  bool cambia = false;          // a choice was confirmed
  bool costoIndiretto = false;  // the CIF box, when `cambia`
  std::optional<std::string> nuovaChiave;
};
EsitoSceltaFattura ApplicaSceltaFattura(db::Connection& connessione, const std::string& grupOpe,
                                        const std::string& operatore,
                                        const std::string& chiaveMostrata,
                                        const std::string& chiaveScelta);

}  // namespace vordan::documents
