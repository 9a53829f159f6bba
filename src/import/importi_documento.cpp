#include "import/importi_documento.h"

#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

double sommaOZero(const Variant& somma) { return somma.isNull() ? 0.0 : text::CDbl(somma); }

double quoteParteOperatore(db::Connection& c, const std::string& progr, const std::string& grupOpe,
                           long operatore) {
  return sommaOZero(c.scalar(
      "SELECT sum(QuotaParteEuro) FROM GiustifCorsi WHERE ProgrGiustificativo=?1 AND GrupOpe=?2 AND "
      "Operatore=?3",
      {progr, grupOpe, static_cast<std::int64_t>(operatore)}));
}

double quoteSede(db::Connection& c, const std::string& progr) {
  return sommaOZero(c.scalar("SELECT sum(QuotaParteEuro) FROM GiustifSede WHERE ProgrGiustificativo=?1", {progr}));
}

}  // namespace

double CalcolaImportoRimanenteEuro(db::Connection& connessione, const std::string& progrGiustificativo,
                                   const std::string& grupOpe, long operatore, double totale) {
  return totale - quoteParteOperatore(connessione, progrGiustificativo, grupOpe, operatore);
}

double CalcolaImportoRimanenteEuro_PF(ContestoImport& ctx, db::Connection& connessione,
                                      const std::string& progrGiustificativo, const std::string& grupOpe,
                                      long operatore, double totale) {
  ctx.PassoCorrente = "CalcolaImportoRimanenteEuro_PF";
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  const double quote = quoteParteOperatore(connessione, progrGiustificativo, grupOpe, operatore);
  const double sede = quoteSede(connessione, progrGiustificativo);
  return text::Round(totale - quote - sede, 2);
}

double CalcolaDisponibilitaGiustificativoCIF(db::Connection& connessione, const std::string& progrGiustificativo) {
  db::Recordset documento;
  documento.open(connessione, "SELECT ImportoTotaleEuro FROM ElencoGiustif WHERE ProgrGiustificativo=?1",
                 {progrGiustificativo});
  if (documento.eof()) raise(3021);  // no such document
  const Variant totale = documento.field("ImportoTotaleEuro");
  if (totale.isNull()) raise(errors::InvalidUseOfNull);
  const double quote = sommaOZero(connessione.scalar(
      "SELECT sum(QuotaParteEuro) FROM GiustifCorsi WHERE ProgrGiustificativo=?1", {progrGiustificativo}));
  return text::Round(text::CDbl(totale) - quote - quoteSede(connessione, progrGiustificativo), 2);
}

bool VerificaQuotaCIFSedeNotaAccredito(ContestoImport& ctx, db::Connection& connessione,
                                       const QuotaSedeNotaAccredito& quota, double importoSostituito) {
  // The invoice the credit note refers to (same number, date and tax code) and its
  // head-office share on the staged item and sub-item.
  db::Recordset fattura;
  fattura.open(connessione,
               "SELECT Fattura.ProgrGiustificativo AS ProgrFattura, GiustifSede.QuotaParteEuro AS QuotaFattura "
               "FROM (ElencoGiustif AS Nota INNER JOIN ElencoGiustif AS Fattura "
               "ON Nota.CodFiscFatturaAcc = Fattura.Riferimento_CodFisc AND Nota.DataFatturaAcc = Fattura.Data "
               "AND Nota.NumFatturaAcc = Fattura.NumFattura) "
               "INNER JOIN GiustifSede ON Fattura.ProgrGiustificativo = GiustifSede.ProgrGiustificativo "
               "AND Fattura.Operatore = GiustifSede.Operatore AND Fattura.GrupOpe = GiustifSede.GrupOpe "
               "WHERE Nota.ProgrGiustificativo=?1 AND GiustifSede.CodVoceSpesa=?2 "
               "AND GiustifSede.CodSottoVoceSpesa=?3",
               {quota.progrGiustificativo, quota.codVoceSpesa, static_cast<std::int64_t>(quota.codSottoVoceSpesa)});
  if (fattura.eof()) {
    ctx.gMessaggioImport = MsgQuotaSedeFatturaAssente;
    return false;
  }
  const std::string progrFattura = text::CStr(fattura.field("ProgrFattura"));
  const Variant quotaFattura = fattura.field("QuotaFattura");
  if (quotaFattura.isNull()) raise(errors::InvalidUseOfNull);

  // What the credit notes of that invoice already hold as head-office shares, every item.
  const double giaNote = sommaOZero(connessione.scalar(
      "SELECT sum(GiustifSede.QuotaParteEuro) "
      "FROM ElencoGiustif AS Fattura INNER JOIN (ElencoGiustif AS Nota INNER JOIN GiustifSede "
      "ON Nota.ProgrGiustificativo = GiustifSede.ProgrGiustificativo AND Nota.Operatore = GiustifSede.Operatore "
      "AND Nota.GrupOpe = GiustifSede.GrupOpe) "
      "ON Fattura.Riferimento_CodFisc = Nota.CodFiscFatturaAcc AND Fattura.Data = Nota.DataFatturaAcc "
      "AND Fattura.NumFattura = Nota.NumFatturaAcc "
      "WHERE Fattura.ProgrGiustificativo=?1",
      {progrFattura}));

  const double disponibile = text::CDbl(quotaFattura) - giaNote + importoSostituito;
  if (text::Round(disponibile - quota.quotaParteEuro, 2) < 0) {
    ctx.gMessaggioImport = MsgQuotaSedeOltreFattura;
    return false;
  }
  return true;
}

}  // namespace vordan::import
