#pragma once
// Log messages the document and credit-note checks share, as the tests expect them.
#include <string>

namespace vordan::testing {

inline const std::string kEstraneo = "GrupOpe_UT - Codice dell'Operatore estraneo.";
inline const std::string kEstraneoUT = "GrupOpe_UT - UT_Vordan: Codice dell'Operatore estraneo.";
inline const std::string kIva = "IVATotEuro - IVATotEuro non valorizzato.";
inline const std::string kContanti = "ImponibileTotEuro - L'importo massimo è di 1032.91 euro.";
inline const std::string kAltroPag = "AltroPag - Modalità altern.pagamento non specificata.";

}  // namespace vordan::testing
