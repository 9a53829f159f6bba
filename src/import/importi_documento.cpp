/*
 * Computes what is still free on an expense document, by subtracting summed cost and head-office
 * shares from a total. The free functions each build a one-off LettureImporti over the default
 * tables and ask it one question. A walk over many rows keeps one instance instead, whose optional
 * statement slots are prepared at first use and reset before every reuse. Sums go through somma,
 * where an empty or NULL sum counts 0. Missing documents and NULL amounts raise.
 */
#include "import/importi_documento.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

// SQL sum() over no rows yields NULL; that becomes 0 here.
double sommaOZero(const Variant& somma) { return somma.isNull() ? 0.0 : text::CDbl(somma); }

}  // namespace

double CalcolaImportoRimanenteEuro(db::Connection& connessione, const std::string& progrGiustificativo,
                                   const std::string& grupOpe, long operatore, double totale) {
  // A temporary reader: its statements are prepared and dropped within this call.
  return LettureImporti(connessione, {}).rimanente(progrGiustificativo, grupOpe, operatore, totale);
}

double CalcolaImportoRimanenteEuro_PF(ContestoImport& ctx, db::Connection& connessione,
                                      const std::string& progrGiustificativo, const std::string& grupOpe,
                                      long operatore, double totale) {
  return LettureImporti(connessione, {}).rimanentePF(ctx, progrGiustificativo, grupOpe, operatore, totale);
}

double CalcolaDisponibilitaGiustificativoCIF(db::Connection& connessione, const std::string& progrGiustificativo) {
  return LettureImporti(connessione, {}).disponibilitaCIF(progrGiustificativo);
}

bool VerificaQuotaCIFSedeNotaAccredito(ContestoImport& ctx, db::Connection& connessione,
                                       const QuotaSedeNotaAccredito& quota, double importoSostituito) {
  return LettureImporti(connessione, {}).verificaNotaAccredito(ctx, quota, importoSostituito);
}

// Keeps a reference to the connection, which must outlive the reader and every statement it
// prepares.
LettureImporti::LettureImporti(db::Connection& connessione, TabelleImporti tabelle)
    : connessione_(connessione), tabelle_(std::move(tabelle)) {}

LettureImporti::~LettureImporti() = default;

db::Statement& LettureImporti::statement(std::optional<db::Statement>& s, const std::string& sql) {
  // Once a slot holds a statement, `sql` is ignored. Tables therefore stay those of tabelle_ from
  // construction on.
  if (!s) s.emplace(connessione_.prepare(sql));
  s->reset();
  return *s;
}

double LettureImporti::somma(std::optional<db::Statement>& s, const std::string& sql, const std::vector<Variant>& v) {
  db::Statement& st = statement(s, sql);
  st.bindAll(v);
  // An aggregate query yields one row. If step() yields none, the Null makes the result 0.
  const Variant valore = st.step() ? st.column(0) : Variant(Null{});
  st.reset();
  return sommaOZero(valore);
}

double LettureImporti::quoteOperatore(const std::string& progrGiustificativo, const std::string& grupOpe,
                                      long operatore) {
  // Example: shares of 30.5 and 20 for the operator on the document give 50.5, so rimanente with a
  // total of 100 returns 49.5, unrounded.
  return somma(quoteOperatore_,
               "SELECT sum(QuotaParteEuro) FROM " + tabelle_.quote +
                   " WHERE ProgrGiustificativo=?1 AND GrupOpe=?2 AND Operatore=?3",
               {progrGiustificativo, grupOpe, static_cast<std::int64_t>(operatore)});
}

double LettureImporti::rimanente(const std::string& progrGiustificativo, const std::string& grupOpe,
                                 long operatore, double totale) {
  return totale - quoteOperatore(progrGiustificativo, grupOpe, operatore);
}

double LettureImporti::rimanentePF(ContestoImport& ctx, const std::string& progrGiustificativo,
                                   const std::string& grupOpe, long operatore, double totale) {
  // Sets the step and redraws, when a redraw is bound, before the queries run, so the display
  // names this step while they work.
  ctx.PassoCorrente = "CalcolaImportoRimanenteEuro_PF";
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  const double quote = quoteOperatore(progrGiustificativo, grupOpe, operatore);
  const double sede = somma(sommaSede_, sqlSommaSede(), {progrGiustificativo});
  // Example: total 100, operator shares 30.333 and head-office shares 20 give 49.667, returned as
  // 49.67.
  return text::Round(totale - quote - sede, 2);
}

std::string LettureImporti::sqlSommaSede() const {
  return "SELECT sum(QuotaParteEuro) FROM " + tabelle_.sede + " WHERE ProgrGiustificativo=?1";
}

double LettureImporti::disponibilitaCIF(const std::string& progrGiustificativo) {
  const TabelleImporti& t = tabelle_;
  // The first document under the number, as the table holds them.
  db::Statement& documento = statement(
      totale_, "SELECT ImportoTotaleEuro FROM " + t.documenti + " WHERE ProgrGiustificativo=?1 ORDER BY rowid LIMIT 1");
  documento.bindAll({progrGiustificativo});
  // 3021 when the number has no document row. A NULL total raises InvalidUseOfNull instead, just
  // below.
  if (!documento.step()) raise(3021);  // no such document
  const Variant totale = documento.column(0);
  documento.reset();
  if (totale.isNull()) raise(errors::InvalidUseOfNull);
  // Unlike quoteOperatore, this sums every cost share under the number, whatever its operator, in
  // a slot of its own.
  const double quote = somma(sommaQuote_, "SELECT sum(QuotaParteEuro) FROM " + t.quote + " WHERE ProgrGiustificativo=?1",
                             {progrGiustificativo});
  const double sede = somma(sommaSede_, sqlSommaSede(), {progrGiustificativo});
  // Example: total 1000, shares 400.004 and head-office 250 give 349.996, returned as 350.00.
  return text::Round(text::CDbl(totale) - quote - sede, 2);
}

bool LettureImporti::verificaNotaAccredito(ContestoImport& ctx, const QuotaSedeNotaAccredito& quota,
                                           double importoSostituito) {
  const std::string& documenti = tabelle_.documenti;
  // The invoice the credit note refers to (same number, date and tax code) and its
  // head-office share on the staged item and sub-item; of several, the first invoice and
  // its first share.
  db::Statement& fattura = statement(
      fattura_,
      "SELECT Fattura.ProgrGiustificativo, GiustifSede.QuotaParteEuro "
      "FROM (" + documenti + " AS Nota INNER JOIN " + documenti + " AS Fattura "
      "ON Nota.CodFiscFatturaAcc = Fattura.Riferimento_CodFisc AND Nota.DataFatturaAcc = Fattura.Data "
      "AND Nota.NumFatturaAcc = Fattura.NumFattura) "
      "INNER JOIN GiustifSede ON Fattura.ProgrGiustificativo = GiustifSede.ProgrGiustificativo "
      "AND Fattura.Operatore = GiustifSede.Operatore AND Fattura.GrupOpe = GiustifSede.GrupOpe "
      "WHERE Nota.ProgrGiustificativo=?1 AND GiustifSede.CodVoceSpesa=?2 AND GiustifSede.CodSottoVoceSpesa=?3 "
      "ORDER BY Fattura.rowid, GiustifSede.Contatore LIMIT 1");
  fattura.bindAll({quota.progrGiustificativo, quota.codVoceSpesa, static_cast<std::int64_t>(quota.codSottoVoceSpesa)});
  // No invoice matching the note with a share on this item and sub-item: the refusal text is left
  // in the context.
  if (!fattura.step()) {
    ctx.gMessaggioImport = MsgQuotaSedeFatturaAssente;
    return false;
  }
  const std::string progrFattura = text::CStr(fattura.column(0));
  const Variant quotaFattura = fattura.column(1);
  fattura.reset();
  if (quotaFattura.isNull()) raise(errors::InvalidUseOfNull);

  // What the credit notes of that invoice already hold as head-office shares, every item.
  const double giaNote = somma(
      giaNote_,
      "SELECT sum(GiustifSede.QuotaParteEuro) "
      "FROM " + documenti + " AS Fattura INNER JOIN (" + documenti + " AS Nota INNER JOIN GiustifSede "
      "ON Nota.ProgrGiustificativo = GiustifSede.ProgrGiustificativo AND Nota.Operatore = GiustifSede.Operatore "
      "AND Nota.GrupOpe = GiustifSede.GrupOpe) "
      "ON Fattura.Riferimento_CodFisc = Nota.CodFiscFatturaAcc AND Fattura.Data = Nota.DataFatturaAcc "
      "AND Fattura.NumFattura = Nota.NumFatturaAcc "
      "WHERE Fattura.ProgrGiustificativo=?1",
      {progrFattura});

  // Example: invoice share 500, notes already holding 120, replaced share 20 leaves 400. A staged
  // 400 fits, a staged 400.01 does not. The replaced share is added back because the sum above
  // counts it among the notes' shares.
  const double disponibile = text::CDbl(quotaFattura) - giaNote + importoSostituito;
  // The difference is rounded to the cent, so float noise at equality does not refuse an exact
  // fit.
  if (text::Round(disponibile - quota.quotaParteEuro, 2) < 0) {
    ctx.gMessaggioImport = MsgQuotaSedeOltreFattura;
    return false;
  }
  return true;
}

}  // namespace vordan::import
