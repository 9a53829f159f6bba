/*
 * Holds the shared pieces of the CIF pseudo-documents: the euro-to-lire conversion with its
 * overflow check, and the insertion of a document row for the current group and operator. Two
 * look-ups reach the rows of document ProgrDocumentoCIF operator by operator rather than by
 * document number. righeDocumentoCIF walks the GrupOpe/Operatore pairs of ElencoGiustif with LIMIT
 * 1 seeks. importiQuoteDocumentoCIF asks chiaveQuoteOperatoreDocumento whether GiustifCorsi's
 * primary key suits such seeks, otherwise it reads the table filtered; both sort what they gather
 * by rowid.
 */
#include "cif/documento_cif.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/distinct_tuples.h"
#include "platform/db/quote_name.h"
#include "platform/db/schema_reader.h"
#include "platform/db/structure.h"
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

// The product is checked before rounding, so an overflow raises error 6 instead of storing an
// infinite amount; 10 euro give 19362.70 lire.
double lireDaEuro(double euro) { return text::Round(importoFinito(euro * LirePerEuro), 2); }

double importoFinito(double valore) {
  if (!std::isfinite(valore)) raise(errors::Overflow);
  return valore;
}

void aggiungiDocumentoCIF(db::Connection& connessione, const std::string& annualita,
                          const std::string& descrizione, const Variant& dataQuietanza,
                          double totaleEuro, double parzialeEuro) {
  // operatoreCorrente runs while the parameters are built, so a non-numeric operator raises before
  // the INSERT. The lire columns are derived from the euro ones through lireDaEuro.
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

std::vector<long long> righeDocumentoCIF(db::Connection& connessione,
                                         const std::string& annualita) {
  // The operators in the key's order: the first, then the next one of the same group, else
  // the first of the next group; each a seek in the key.
  auto primo = connessione.prepare(
      "SELECT GrupOpe, Operatore FROM ElencoGiustif ORDER BY GrupOpe, Operatore LIMIT 1");
  auto stessoGruppo = connessione.prepare(
      "SELECT GrupOpe, Operatore FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore > ?2"
      " ORDER BY GrupOpe, Operatore LIMIT 1");
  auto gruppoDopo = connessione.prepare(
      "SELECT GrupOpe, Operatore FROM ElencoGiustif WHERE GrupOpe > ?1"
      " ORDER BY GrupOpe, Operatore LIMIT 1");
  auto documento = connessione.prepare(
      "SELECT rowid FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
      " AND ProgrGiustificativo = ?3 AND AnnualitaCif = ?4");
  std::vector<long long> righe;
  Variant gruppo, operatore;
  const auto leggi = [&](db::Statement& lettura, const std::vector<Variant>& parametri) {
    lettura.reset();
    lettura.bindAll(parametri);
    if (!lettura.step()) return false;
    gruppo = lettura.column(0);
    operatore = lettura.column(1);
    return true;
  };
  // Walk example: operators (1,5), (1,7) and (2,3). primo gives (1,5), then stessoGruppo gives
  // (1,7). stessoGruppo then fails, and gruppoDopo of 1 gives (2,3). Both seeks then fail and the
  // loop ends.
  bool trovato = leggi(primo, {});
  while (trovato) {
    documento.reset();
    documento.bindAll({gruppo, operatore, ProgrDocumentoCIF, annualita});
    while (documento.step()) righe.push_back(documento.column(0).asInteger());
    // leggi writes gruppo by reference; the copy fixes the group the next-group seek starts from.
    const Variant gruppoCorrente = gruppo;
    trovato = leggi(stessoGruppo, {gruppo, operatore}) || leggi(gruppoDopo, {gruppoCorrente});
  }
  // The walk yields rows in key order; sorting gives ascending rowid.
  std::sort(righe.begin(), righe.end());
  return righe;
}

std::string chiaveQuoteOperatoreDocumento(db::Connection& connessione) {
  const db::TableDef quote = db::tableDef(connessione, "GiustifCorsi");
  for (const db::IndexDef& i : quote.indexes) {
    if (!i.primary) continue;
    const std::vector<std::string> attese = {"GrupOpe", "Operatore", "ProgrGiustificativo"};
    // Only the first primary index is examined. Too few columns or any other leading column gives
    // empty, and the caller falls back to reading the table.
    if (i.columns.size() < attese.size()) return {};
    for (std::size_t c = 0; c < attese.size(); ++c)
      if (!db::sameName(i.columns[c], attese[c])) return {};
    return db::detail::sqliteIndexName(quote.name, i.name, true);
  }
  return {};
}

std::vector<double> importiQuoteDocumentoCIF(db::Connection& connessione, const std::string& annualita) {
  const std::string chiave = chiaveQuoteOperatoreDocumento(connessione);
  std::vector<std::pair<long long, double>> righe;
  const auto raccogli = [&righe](db::Statement& lettura) {
    while (lettura.step())
      if (!lettura.column(1).isNull()) righe.emplace_back(lettura.column(0).asInteger(), lettura.column(1).number());
  };
  if (chiave.empty()) {
    auto lettura = connessione.prepare(
        "SELECT rowid, QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2");
    lettura.bindAll({ProgrDocumentoCIF, annualita});
    raccogli(lettura);
  } else {
    // IS rather than = lets a Null group or operator from the distinct pairs still match its rows.
    // INDEXED BY makes the statement fail rather than run without the key.
    auto lettura = connessione.prepare(
        "SELECT rowid, QuotaParteEuro FROM main.GiustifCorsi INDEXED BY " + db::quoteName(chiave) +
        " WHERE GrupOpe IS ?1 AND Operatore IS ?2 AND ProgrGiustificativo = ?3 AND AnnualitaCif = ?4");
    db::forEachDistinctTuple(connessione, "GiustifCorsi", chiave, {"GrupOpe", "Operatore"},
                             [&](const std::vector<Variant>& operatore) {
                               lettura.reset();
                               lettura.bindAll({operatore[0], operatore[1], ProgrDocumentoCIF, annualita});
                               raccogli(lettura);
                             });
  }
  // Sorting the pairs by rowid restores table order, so adding the amounts in this order gives the
  // same floating-point total as a full-table read.
  std::sort(righe.begin(), righe.end());
  std::vector<double> importi;
  importi.reserve(righe.size());
  for (const auto& riga : righe) importi.push_back(riga.second);
  return importi;
}

}  // namespace vordan::cif
