// The reference invoice of a credit note: the reads behind the editor's frame.
#include "documents/fattura_riferimento.h"

#include <cmath>

#include "core/conversioni.h"
#include "dossiers/cerca_partner.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/iso_date.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"

namespace vordan::documents {

namespace {

// The date as the database keeps it, or nothing when the value is no date: a Date (the
// stored reference), or the reference box's text, which is a date only as dd/mm/yyyy.
std::optional<std::string> dataIso(const Variant& data) {
  // floor drops the serial's fractional part, and substr keeps the first 10 characters of the ISO
  // text, so only the day goes into the query.
  if (data.isDate()) {
    const Date giorno{std::floor(data.asDate().serial)};
    return db::toIsoText(giorno).substr(0, 10);
  }
  // Anything that is neither a Date nor a string, Null or a number for instance, gives nothing.
  if (!data.isString()) return std::nullopt;
  const auto giorno = parseDdMmYyyy(data.asString());
  // Text that is not dd/mm/yyyy gives nothing, so the search never runs with an unreadable date.
  if (!giorno) return std::nullopt;
  return db::toIsoText(*giorno);
}

// The message shows the reference as number - date - tax code, then the error number and its
// description.
void segnalaChiaveNonTrovata(const std::string& numero, const Variant& data,
                             const std::string& codFiscale, long numeroErrore,
                             const std::string& descrizione) {
  forms::runTime().message(
      "Si è verificato un errore nella individuazione della fattura di riferimento\r\n" +
          numero + " - " + ConvertiInTesto(data, "str") + " - " + codFiscale + "\r\n" +
          std::to_string(numeroErrore) + " - " + descrizione,
      forms::Buttons::OK, forms::Icon::Information, "RecuperaChiaveFR");
}

}  // namespace

std::optional<FatturaRiferimento> LeggiFatturaRiferimento(db::Connection& connessione,
                                                          const std::string& grupOpe,
                                                          const std::string& operatore,
                                                          const std::string& chiave) {
  // An empty key runs no query and counts as no invoice.
  if (chiave.empty()) return std::nullopt;
  // ORDER BY rowid LIMIT 1 makes the choice deterministic when several rows share the key: the
  // lowest rowid wins.
  auto domanda = connessione.prepare(
      "SELECT NumFattura, Data, ImportoTotaleEuro, Riferimento_CodFisc,"
      " CostoIndirettoFunzionamento FROM ElencoGiustif "
      "WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3 ORDER BY rowid LIMIT 1");
  domanda.bindAll({Variant(grupOpe), Variant(operatore), Variant(chiave)});
  if (!domanda.step()) return std::nullopt;
  FatturaRiferimento fattura;
  fattura.numFattura = ConvertiInTesto(domanda.column(0), "str");
  fattura.data = ConvertiInTestoPerTipo(domanda.column(1), "date");
  fattura.importoTotaleEuro = ConvertiInTesto(domanda.column(2), "str");
  fattura.codFiscale = ConvertiInTesto(domanda.column(3), "str");
  // Only an exact "S" sets the flag; "N", Null or any other value leaves it false.
  fattura.costoIndiretto = ConvertiInTesto(domanda.column(4), "str") == "S";
  // The partner comes from separate queries keyed the same way, not from the row read above.
  fattura.partnerCodFiscale =
      dossiers::LeggiPartnerCodFiscale(connessione, grupOpe, operatore, chiave);
  fattura.partnerDenom = dossiers::LeggiPartnerDenom(connessione, grupOpe, operatore, chiave);
  return fattura;
}

std::optional<std::string> CercaChiaveFatturaRif(db::Connection& connessione,
                                                 const std::string& grupOpe,
                                                 const std::string& operatore,
                                                 const std::string& numero, const Variant& data,
                                                 const std::string& codFiscale) {
  // A date that does not read as one returns before any query runs.
  const auto giorno = dataIso(data);
  if (!giorno) return std::nullopt;
  // date(Data) reduces the stored value to its yyyy-mm-dd day, so a stored value that also carries
  // a time still matches the day given.
  const Variant chiave = connessione.scalar(
      "SELECT ProgrGiustificativo FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND TipoGiustif = 1 AND NumFattura = ?3 AND date(Data) = ?4 "
      "AND Riferimento_CodFisc = ?5 ORDER BY rowid LIMIT 1",
      {Variant(grupOpe), Variant(operatore), Variant(numero), Variant(*giorno),
       Variant(codFiscale)});
  if (chiave.isNull()) return std::nullopt;
  return ConvertiInTesto(chiave, "str");
}

std::string RecuperaChiaveFR(db::Connection& connessione, const std::string& grupOpe,
                             const std::string& operatore, const std::string& numero,
                             const Variant& data, const std::string& codFiscale) {
  // Starts as the no-current-record error, so a reference that simply matches nothing is reported
  // with that number and description.
  long numeroErrore = db::errors::NoCurrentRecord;
  std::string descrizione = db::makeError(numeroErrore).description();
  try {
    if (auto chiave = CercaChiaveFatturaRif(connessione, grupOpe, operatore, numero, data,
                                            codFiscale)) {
      return *chiave;
    }
  } catch (const RuntimeError& errore) {
    numeroErrore = errore.number();
    descrizione = errore.description();
  }
  // Such notes come from imports, older data or an invoice edited without the cascade:
  // the user is told and chooses the invoice again.
  segnalaChiaveNonTrovata(numero, data, codFiscale, numeroErrore, descrizione);
  // The empty key tells the editor no invoice was found.
  return {};
}

std::string LeggiCostoIndirettoGiustif(db::Connection& connessione, const std::string& grupOpe,
                                       const std::string& operatore, const std::string& chiave) {
  // Reads the same lowest-rowid row that LeggiFatturaRiferimento shows for the key.
  return ConvertiInTesto(
      connessione.scalar("SELECT CostoIndirettoFunzionamento FROM ElencoGiustif "
                         "WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3 "
                         "ORDER BY rowid LIMIT 1",
                         {Variant(grupOpe), Variant(operatore), Variant(chiave)}),
      "str");
}

// Example: chosen "" gives cambia false. Chosen "12" with "12" shown gives cambia true, the flag
// re-read and no nuovaChiave. Chosen "15" with "12" shown also sets nuovaChiave to "15".
EsitoSceltaFattura ApplicaSceltaFattura(db::Connection& connessione, const std::string& grupOpe,
                                        const std::string& operatore,
                                        const std::string& chiaveMostrata,
                                        const std::string& chiaveScelta) {
  EsitoSceltaFattura esito;
  if (chiaveScelta.empty()) return esito;
  esito.cambia = true;
  // Re-read even when the key is unchanged, so a CIF box the user toggled goes back to the
  // invoice's flag.
  esito.costoIndiretto =
      LeggiCostoIndirettoGiustif(connessione, grupOpe, operatore, chiaveScelta) == "S";
  if (chiaveScelta != chiaveMostrata) esito.nuovaChiave = chiaveScelta;
  return esito;
}

}  // namespace vordan::documents
