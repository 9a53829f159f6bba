/*
 * Copies staged document and credit-note rows into ElencoGiustif and runs the commit walk that
 * feeds them to a copy function. CommitAppoggio opens one transaction, marks the error-free staged
 * rows importable, and passes each importable row, in NUM_RIGA order, to the caller's copy
 * function together with a NumeratoreImport. That numerator reads the highest stored number only
 * when the first new document asks for one. The other functions are the pieces such a copy can
 * combine: DocumentiPerChiave finds a matching stored document through an indexed temporary copy,
 * RimanenteSeSovrascritto and DecidiSovrascrittura settle the overwrite, and AggiornaDatiGiust or
 * AggiornaDatiNNAA write the row. Both of those write the shared columns through copiaComune and
 * then save through copiaCoda.
 */
#include "import/copia_documento.h"

#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/importi_documento.h"
#include "import/opzioni_import.h"
#include "import/valore_massimo.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

// Whole lire of a euro amount, a half lira away from zero.
double lire(double euro) { return text::RoundHalfAway(euro * LirePerEuro, 0); }

// Copies one column to the column of the same name, with no conversion, so whatever the staged
// value is, Null included, reaches the stored row unchanged.
void copia(const db::Recordset& da, db::Recordset& a, const char* colonna) {
  a.setField(colonna, da.field(colonna));
}

// The columns documents and credit notes share, up to the payment.
void copiaComune(const db::Recordset& p, db::Recordset& g, const Variant& numero, const Variant& riferimento,
                 double totale, double rimanente) {
  g.setField("GrupOpe", p.field("GrupOpe_VD"));
  g.setField("Operatore", p.field("Operatore_VD"));
  g.setField("ProgrGiustificativo", numero);
  for (const char* c : {"GrupOpe_UT", "Operatore_UT", "ProgrGiustificativo_UT", "TipoGiustif", "Descrizione",
                        "NumFattura", "Data"})
    copia(p, g, c);
  g.setField("Riferimento", riferimento);
  for (const char* c : {"Riferimento_CodFisc", "DataQuietanza", "ImponibileTot", "ImponibileTotEuro", "IVATotEuro",
                        "IVATot"})
    copia(p, g, c);
  // Unlike the columns copied as they are, the other charges go through ConvertiInNumero, so the
  // stored row always gets a number.
  g.setField("AltriOneri", ConvertiInNumero(p.field("AltriOneri")));
  g.setField("AltriOneriEuro", ConvertiInNumero(p.field("AltriOneriEuro")));
  g.setField("ImportoTotaleEuro", totale);
  // The lire amounts are derived from the euro ones and are never read from the staged row: 10.50
  // euro becomes 10.50 × LirePerEuro, rounded half away from zero to whole lire.
  g.setField("ImportoTotale", lire(totale));
  g.setField("ImportoParzialeEuro", rimanente);
  g.setField("ImportoParziale", lire(rimanente));
  copia(p, g, "CodPag");
  copia(p, g, "AltroPag");
}

// Must run last in both copies, because update() saves the row with the columns set so far;
// AnnualitaCif is always the fixed text "9999".
void copiaCoda(const db::Recordset& p, db::Recordset& g, const std::string& flagCIF) {
  g.setField("CostoIndirettoFunzionamento", flagCIF);
  g.setField("AnnualitaCif", std::string("9999"));
  g.setField("PartnerCodFiscale", ConvertiInTesto(p.field("PartnerCodFiscale"), "str"));
  g.setField("PartnerDenom", ConvertiInTesto(p.field("PartnerDenom"), "str"));
  g.update();
}

}  // namespace

// Each part goes through ConvertiInNumero before the sum: for example, 100 + 22 + 3 gives a total
// of 125 euro.
double TotaleDocumentoInAppoggio(const db::Recordset& appoggio) {
  return ConvertiInNumero(appoggio.field("ImponibileTotEuro")) + ConvertiInNumero(appoggio.field("IVATotEuro")) +
         ConvertiInNumero(appoggio.field("AltriOneriEuro"));
}

void AggiornaDatiGiust(const db::Recordset& appoggio, db::Recordset& definitivo, const Variant& numero, double totale,
                       double rimanente, const std::string& flagCIF, bool progressivoUT) {
  Variant riferimento = appoggio.field("Riferimento");
  // A payslip without a tax code keeps its reference as it is: the commit finds it again by
  // that reference alone, and a reference changed here would make a second import of the
  // same file miss it and add it anew.
  const bool cedolinoDaRiferimento =
      ConvertiInNumero(appoggio.field("TipoGiustif")) == 2 &&
      ConvertiInTesto(appoggio.field("Riferimento_CodFisc"), "str").empty();
  // With the box ticked, a reference "FT12" whose file number is 7 is stored as "FT12-7".
  if (progressivoUT && !cedolinoDaRiferimento)
    riferimento = ConvertiInTesto(riferimento, "str") + "-" +
                  ConvertiInTesto(appoggio.field("ProgrGiustificativo_UT"), "str");
  copiaComune(appoggio, definitivo, numero, riferimento, totale, rimanente);
  copiaCoda(appoggio, definitivo, flagCIF);
}

void AggiornaDatiNNAA(const db::Recordset& appoggio, db::Recordset& definitivo, const Variant& numero, double totale,
                      double rimanente, const std::string& flagCIF) {
  copiaComune(appoggio, definitivo, numero, appoggio.field("Riferimento"), totale, rimanente);
  for (const char* c : {"NumFatturaAcc", "DataFatturaAcc", "CodFiscFatturaAcc"}) copia(appoggio, definitivo, c);
  copiaCoda(appoggio, definitivo, flagCIF);
}

EsitoSovrascrittura DecidiSovrascrittura(ContestoImport& ctx, const std::string& modo, const std::string& chiave) {
  if (!ctx.ChiediSovrascrittura) return EsitoSovrascrittura::Sovrascrivi;
  // r is a reference into the context, so the checks below read whatever answer the question has
  // just left there.
  const std::string& r = ctx.gRispostaSovrascrittura;
  // The question is asked when there is no answer yet or the last one was for a single row; "SI
  // TUTTI" and "NO TUTTI" skip it for the rest of the run.
  if (r.empty() || r == RispostaSi || r == RispostaNo) ChiediSovrascritturaRiga(ctx, modo, chiave);
  if (r == RispostaSi || r == RispostaSiTutti) return EsitoSovrascrittura::Sovrascrivi;
  if (r == RispostaNo || r == RispostaNoTutti) return EsitoSovrascrittura::Rifiuta;
  // Any other text, an empty one included, counts as no answer, and the caller leaves the row
  // untouched.
  return EsitoSovrascrittura::NessunaRisposta;
}

std::optional<double> RimanenteSeSovrascritto(ContestoImport& ctx, db::Connection& connessione,
                                              db::Recordset& appoggio, const db::Recordset& definitivo,
                                              double totale) {
  const std::string numero = ConvertiInTesto(definitivo.field("ProgrGiustificativo"), "str");
  // The matched number is saved on the staged row before the question, so a refused row still
  // records which stored document it met.
  appoggio.setField("ProgrGiustificativo_VD", numero);
  appoggio.update();
  const std::string gruppo = ConvertiInTesto(appoggio.field("GrupOpe_VD"), "str");
  const std::string chiave = gruppo + " - " + ConvertiInTesto(appoggio.field("Operatore_VD"), "str") + " - " + numero;
  switch (DecidiSovrascrittura(ctx, ModoSovrascritturaGiust, chiave)) {
    case EsitoSovrascrittura::Sovrascrivi:
      return CalcolaImportoRimanenteEuro(connessione, numero, gruppo,
                                         static_cast<long>(ConvertiInNumero(appoggio.field("Operatore_VD"))), totale);
    case EsitoSovrascrittura::Rifiuta:
      RifiutaRigaAppoggio(appoggio, MsgSovrascritturaRifiutata);
      break;
    case EsitoSovrascrittura::NessunaRisposta:
      break;
  }
  // Both a refusal and no answer return nothing; only a refusal has marked the row as not
  // importable.
  return std::nullopt;
}

DocumentiPerChiave::DocumentiPerChiave(db::Connection& connessione, const std::string& tabellaAppoggio)
    : connessione_(connessione),
      copia_(connessione, "DocumentiPerChiave", "ElencoGiustif",
             {"Riferimento_CodFisc", "Data", "NumFattura", "TipoGiustif", "Riferimento", "Descrizione"}, 4,
             CondividonoUnValore(tabellaAppoggio, {"Riferimento_CodFisc", "Riferimento", "Descrizione"}), {}, CopiaIndicizzata::Rinfresco::PerRiga) {
  // Each look-up reads the index that holds its whole key, so the rows it passes over are
  // only those it matches: an index on a part of the key would make every look-up walk all
  // the documents sharing that part (one supplier's invoices of one day, say), and a file
  // of many such documents would cost the square of their number. The key above serves
  // invoices and, without the type, credit notes.
  copia_.indicizza("cedolino", {"Riferimento_CodFisc", "TipoGiustif", "Data"});
  // The constructor has already indexed the copy on its first four columns (tax code, date,
  // number, type), so these indexes add the other look-up keys.
  copia_.indicizza("riferimento", {"Riferimento", "TipoGiustif"});
  copia_.indicizza("descrizione", {"Descrizione", "Data", "Riferimento", "TipoGiustif"});
  copia_.indicizza("descrizione_cf", {"Descrizione", "Data", "Riferimento_CodFisc", "TipoGiustif"});
}

std::optional<std::int64_t> DocumentiPerChiave::primo(const std::string& condizione,
                                                      const std::vector<Variant>& parametri) const {
  // Each distinct condition text is prepared once and then reused; the map is mutable, so a const
  // look-up can still add to it.
  auto trovata = ricerche_.find(condizione);
  if (trovata == ricerche_.end())
    trovata = ricerche_
                  .emplace(condizione, connessione_.prepare("SELECT r FROM " + copia_.nome() + " WHERE " + condizione +
                                                            " ORDER BY r LIMIT 1"))
                  .first;
  db::Statement& s = trovata->second;
  s.reset();
  s.bindAll(parametri);
  if (!s.step()) return std::nullopt;
  const std::int64_t riga = s.column(0).asInteger();
  // Reset once more so that the statement does not stay in the middle of a result between
  // look-ups.
  s.reset();
  return riga;
}

void ApriDocumento(db::Connection& connessione, db::Recordset& definitivo, std::int64_t riga) {
  // The row is opened by its row id, so the row found in the copy is always the very row
  // overwritten.
  definitivo.open(connessione, "SELECT * FROM ElencoGiustif WHERE rowid=?1", {Variant(riga)});
}

db::Recordset& ApriPerNuovi(db::Connection& connessione, db::Recordset& nuovi) {
  // "1=0" gives the table's columns with no rows, which is all an add needs.
  if (!nuovi.isOpen()) nuovi.open(connessione, "SELECT * FROM ElencoGiustif WHERE 1=0");
  return nuovi;
}

std::optional<std::string> NumeratoreImport::prossimo() {
  if (!ultimo_) {
    const double massimo =
        text::CDbl(Variant(LeggiValoreMassimo(connessione_, "ProgrGiustificativo", "ElencoGiustif")));
    // A stored number past the range leaves none to give (and would not fit a long long).
    ultimo_ = massimo >= 999999 ? 999999 : static_cast<long long>(massimo);
  }
  // At 999999 nothing is taken, so every later call in the same commit also gives no number.
  if (*ultimo_ >= 999999) return std::nullopt;
  const std::string cifre = std::to_string(++*ultimo_);
  // Pads to six digits; the counter never passes 999999, so the width is never negative.
  return std::string(6 - cifre.size(), '0') + cifre;
}

std::optional<std::string> NumeratoreImport::assegna(const db::Recordset& appoggio) {
  std::optional<std::string> numero = prossimo();
  if (!numero) return numero;
  if (!scrivi_)
    scrivi_.emplace(
        connessione_.prepare("UPDATE " + tabellaAppoggio_ + " SET ProgrGiustificativo_VD = ?1 WHERE rowid = ?2"));
  // The staged row is found by the "rowid" field, which CommitAppoggio's query selects for this
  // purpose.
  scrivi_->execute({*numero, appoggio.field("rowid")});
  return numero;
}

void RifiutaRigaAppoggio(db::Recordset& appoggio, const std::string& motivo) {
  appoggio.setField("ERRORE", motivo);
  // Setting IMPORTABILE to false keeps the row out of any later walk over importable rows.
  appoggio.setField("IMPORTABILE", false);
  appoggio.update();
}

std::vector<Variant> NumeriInAppoggio(db::Connection& connessione, const std::string& tabellaAppoggio) {
  db::Statement s = connessione.prepare(
      "SELECT min(ProgrGiustificativo_VD COLLATE NOCASE), max(ProgrGiustificativo_VD COLLATE NOCASE) FROM " +
      tabellaAppoggio);
  // An aggregate always yields one row; on an empty table both bounds are Null, and BETWEEN Null
  // and Null matches no row.
  s.step();
  return {s.column(0), s.column(1)};
}

void SegnaImportabili(db::Connection& connessione, const std::string& tabellaAppoggio) {
  // Rows that already carry an error text are left as they are.
  connessione.execute("UPDATE " + tabellaAppoggio + " SET IMPORTABILE=?1 WHERE ERRORE IS NULL", {Variant(true)});
}

void CommitAppoggio(ContestoImport& ctx, db::Connection& connessione, const std::string& tabellaAppoggio,
                    const std::string& passo, std::int64_t ContestoImport::*contatore, const CopiaRigaAppoggio& copia) {
  // The counter is set to 0 before any work, so a walk that fails part-way leaves it at 0.
  if (contatore) ctx.*contatore = 0;
  std::int64_t acquisiti = 0;

  db::Transaction transazione(connessione);
  SegnaImportabili(connessione, tabellaAppoggio);
  NumeratoreImport numeri(connessione, tabellaAppoggio);
  db::Recordset appoggio;
  // The row id finds each staged row again at once when it is saved (no key).
  appoggio.open(connessione, "SELECT rowid, * FROM " + tabellaAppoggio + " WHERE IMPORTABILE ORDER BY NUM_RIGA");
  for (; !appoggio.eof(); appoggio.moveNext()) {
    // Only rows that the copy reports as written are counted, but the step advances after every
    // row.
    if (copia(appoggio, numeri)) ++acquisiti;
    AvanzaOperazione(ctx, passo);
  }
  transazione.commit();
  // The counter is set only after the commit, so it never shows rows that were rolled back.
  if (contatore) ctx.*contatore = acquisiti;
}

}  // namespace vordan::import
