#pragma once
// The read-only questions the rest of the program asks about the partners of activities
// (CorsiPartner), the delegable sub-items (CorsiVociDelega) and the partner an expense
// document carries (ElencoGiustif). The readers that take a number alone find the document
// whatever its operator and CIF year (when several rows share the number the first one
// answers); those that also take the group and operator find that operator's own document,
// since two operators may number theirs alike. A failure of the database reaches the caller.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// Whether the partner `codFiscale` (taken as it is, untrimmed) is registered on the
// activity.
bool PartnerRegistrato(db::Connection& connessione, long idAttivita, const std::string& codFiscale);

// Whether the partner is registered on every activity the document's cost shares go to;
// true for a document without cost shares.
bool VerificaPartnerAttivitaDocumento(db::Connection& connessione,
                                      const std::string& progrGiustificativo,
                                      const std::string& codFiscale);

// The same question about the cost shares of the operator's own document (group, operator
// and number): another operator's shares on a document numbered alike do not count.
bool VerificaPartnerAttivitaDocumento(db::Connection& connessione, const std::string& grupOpe,
                                      const std::string& operatore,
                                      const std::string& progrGiustificativo,
                                      const std::string& codFiscale);

// Whether the sub-item may be delegated on the activity. The sub-item is the number as the
// caller writes it ("05" is sub-item 5); a text that is no number names none.
bool EsisteDelega(db::Connection& connessione, const std::string& codVoceSpesa,
                  const std::string& codSottoVoceSpesa, long idAttivita);

// The partner's fiscal code and name on the document, untrimmed; "" for a Null value and
// for a number no document has. The program reads them under several names, which are the
// same two questions: LeggiPartnerCodFiscale, LeggiPartnerDocumento and
// LeggiPartnerCodFiscale2 ask for the code, LeggiPartnerDenom and LeggiPartnerDenom2 for the
// name (the second of each pair once read the value without a Null check; here all answer
// "" alike).
std::string LeggiPartnerCodFiscale(db::Connection& connessione,
                                   const std::string& progrGiustificativo);
std::string LeggiPartnerDenom(db::Connection& connessione, const std::string& progrGiustificativo);

// The partner's fiscal code and name on the operator's own document (group, operator and
// number), untrimmed; "" for a Null value and for a key no document has.
std::string LeggiPartnerCodFiscale(db::Connection& connessione, const std::string& grupOpe,
                                   const std::string& operatore,
                                   const std::string& progrGiustificativo);
std::string LeggiPartnerDenom(db::Connection& connessione, const std::string& grupOpe,
                              const std::string& operatore, const std::string& progrGiustificativo);

inline std::string LeggiPartnerDocumento(db::Connection& connessione,
                                         const std::string& progrGiustificativo) {
  return LeggiPartnerCodFiscale(connessione, progrGiustificativo);
}
inline std::string LeggiPartnerCodFiscale2(db::Connection& connessione,
                                           const std::string& progrGiustificativo) {
  return LeggiPartnerCodFiscale(connessione, progrGiustificativo);
}
inline std::string LeggiPartnerDenom2(db::Connection& connessione,
                                      const std::string& progrGiustificativo) {
  return LeggiPartnerDenom(connessione, progrGiustificativo);
}

}  // namespace vordan::dossiers
