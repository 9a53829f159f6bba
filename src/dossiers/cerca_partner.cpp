// The partner and delegation lookups: one statement each, every value bound.
#include "dossiers/cerca_partner.h"

#include "core/conversioni.h"
#include "platform/db/connection.h"

namespace vordan::dossiers {

namespace {

bool esisteRiga(db::Connection& connessione, std::string_view sql,
                const std::vector<Variant>& parametri) {
  return !connessione.scalar(sql, parametri).isNull();
}

// One column of the first row written carrying the document number, Null and no row as "".
std::string partnerDelDocumento(db::Connection& connessione, std::string_view colonna,
                                const std::string& progrGiustificativo) {
  const Variant valore = connessione.scalar(
      "SELECT " + std::string(colonna) +
          " FROM ElencoGiustif WHERE ProgrGiustificativo = ?1 ORDER BY rowid LIMIT 1",
      {Variant(progrGiustificativo)});
  return ConvertiInTesto(valore, "str");
}

// The same column of the operator's own document.
std::string partnerDelDocumentoOperatore(db::Connection& connessione, std::string_view colonna,
                                         const std::string& grupOpe, const std::string& operatore,
                                         const std::string& progrGiustificativo) {
  const Variant valore = connessione.scalar(
      "SELECT " + std::string(colonna) +
          " FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
          " AND ProgrGiustificativo = ?3 ORDER BY rowid LIMIT 1",
      {Variant(grupOpe), Variant(operatore), Variant(progrGiustificativo)});
  return ConvertiInTesto(valore, "str");
}

// The walk over the document's activities, stopping at the first without the partner, is
// the question whether such an activity exists. The shares are those `condizione` picks;
// the partner's code is bound as ?1.
bool partnerSuOgniAttivita(db::Connection& connessione, const std::string& condizione,
                           const std::vector<Variant>& parametri) {
  return !esisteRiga(connessione,
                     "SELECT 1 FROM GiustifCorsi g WHERE " + condizione +
                         " AND NOT EXISTS (SELECT 1 FROM CorsiPartner p"
                         " WHERE p.IdAttivita = g.IdAttivita AND p.CodFiscale = ?1) LIMIT 1",
                     parametri);
}

}  // namespace

bool PartnerRegistrato(db::Connection& connessione, long idAttivita,
                       const std::string& codFiscale) {
  return esisteRiga(connessione,
                    "SELECT 1 FROM CorsiPartner WHERE IdAttivita = ?1 AND CodFiscale = ?2 LIMIT 1",
                    {Variant(idAttivita), Variant(codFiscale)});
}

bool VerificaPartnerAttivitaDocumento(db::Connection& connessione,
                                      const std::string& progrGiustificativo,
                                      const std::string& codFiscale) {
  return partnerSuOgniAttivita(connessione, "g.ProgrGiustificativo = ?2",
                               {Variant(codFiscale), Variant(progrGiustificativo)});
}

bool VerificaPartnerAttivitaDocumento(db::Connection& connessione, const std::string& grupOpe,
                                      const std::string& operatore,
                                      const std::string& progrGiustificativo,
                                      const std::string& codFiscale) {
  return partnerSuOgniAttivita(
      connessione, "g.GrupOpe = ?2 AND g.Operatore = ?3 AND g.ProgrGiustificativo = ?4",
      {Variant(codFiscale), Variant(grupOpe), Variant(operatore), Variant(progrGiustificativo)});
}

bool EsisteDelega(db::Connection& connessione, const std::string& codVoceSpesa,
                  const std::string& codSottoVoceSpesa, long idAttivita) {
  auto domanda = connessione.prepare(
      "SELECT 1 FROM CorsiVociDelega WHERE IdAttivita = ?1 AND CodVoceSpesa = ?2 "
      "AND CodSottoVoceSpesa = ?3 LIMIT 1");
  domanda.bind(1, Variant(idAttivita));
  domanda.bind(2, Variant(codVoceSpesa));
  // Bound as the numeric column takes it: whole-number text becomes its number.
  domanda.bind(3, Variant(codSottoVoceSpesa), db::JetType::Byte);
  return domanda.step();
}

std::string LeggiPartnerCodFiscale(db::Connection& connessione,
                                   const std::string& progrGiustificativo) {
  return partnerDelDocumento(connessione, "PartnerCodFiscale", progrGiustificativo);
}

std::string LeggiPartnerDenom(db::Connection& connessione, const std::string& progrGiustificativo) {
  return partnerDelDocumento(connessione, "PartnerDenom", progrGiustificativo);
}

std::string LeggiPartnerCodFiscale(db::Connection& connessione, const std::string& grupOpe,
                                   const std::string& operatore,
                                   const std::string& progrGiustificativo) {
  return partnerDelDocumentoOperatore(connessione, "PartnerCodFiscale", grupOpe, operatore,
                                      progrGiustificativo);
}

std::string LeggiPartnerDenom(db::Connection& connessione, const std::string& grupOpe,
                              const std::string& operatore, const std::string& progrGiustificativo) {
  return partnerDelDocumentoOperatore(connessione, "PartnerDenom", grupOpe, operatore,
                                      progrGiustificativo);
}

}  // namespace vordan::dossiers
