// The yearly CIF pool: rewritten from the sums every time, never adjusted by differences,
// so any recomputation repairs a stale row.
#include <optional>
#include <vector>

#include "cif/documenti_cif.h"
#include "cif/documento_cif.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/iso_date.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

struct QuoteSede {
  double positive = 0;     // shares on documents other than credit notes
  double noteCredito = 0;  // shares on credit notes, stored positive
  Variant ultimaQuietanza = Null{};
};

double importo(const Variant& v) { return v.isNull() ? 0.0 : cif::importoFinito(v.number()); }

// A maximum over a date column comes back as text: turn it into the date it holds.
Variant dataDaMassimo(const Variant& v) {
  if (v.isNull() || v.isDate()) return v;
  if (v.isString())
    if (const auto data = db::fromIsoText(v.asString())) return *data;
  raise(errors::TypeMismatch);
}

// The year's head-office shares, joined to their documents. Paid or not, every share
// counts in the sums; only the payment date depends on payment. A document of no type
// (Null) is neither an ordinary document nor a credit note.
QuoteSede leggiQuoteSede(db::Connection& c, const std::string& annualita) {
  auto s = c.prepare(
      "SELECT sum(CASE WHEN ElencoGiustif.TipoGiustif <> 4"
      "                THEN GiustifSede.QuotaParteEuro END),"
      "       sum(CASE WHEN ElencoGiustif.TipoGiustif = 4"
      "                THEN GiustifSede.QuotaParteEuro END),"
      "       max(ElencoGiustif.DataQuietanza)"
      " FROM GiustifSede INNER JOIN ElencoGiustif"
      "   ON ElencoGiustif.ProgrGiustificativo = GiustifSede.ProgrGiustificativo"
      "  AND ElencoGiustif.Operatore = GiustifSede.Operatore"
      "  AND ElencoGiustif.GrupOpe = GiustifSede.GrupOpe"
      " WHERE GiustifSede.AnnualitaCif = ?1");
  s.bindAll({annualita});
  QuoteSede q;
  if (s.step()) {
    q.positive = importo(s.column(0));
    q.noteCredito = importo(s.column(1));
    q.ultimaQuietanza = dataDaMassimo(s.column(2));
  }
  return q;
}

// What the activities already took from the pool as per-year CIF shares. Every save of a
// share or a document recomputes the pool: its shares are found along the shares' key, not
// by reading them all, and added in the order of their rows, as a sum over the table adds
// them, so the total is the same to the last digit.
double leggiQuoteCIFAnnualita(db::Connection& c, const std::string& annualita) {
  const std::vector<double> importi = cif::importiQuoteDocumentoCIF(c, annualita);
  if (importi.empty()) return 0.0;
  double totale = 0.0;
  for (double valore : importi) totale += valore;
  return importo(Variant(totale));
}

// The first pool row of the year, of any operator.
std::optional<long long> rigaInsieme(db::Connection& c, const std::string& annualita) {
  const std::vector<long long> righe = cif::righeDocumentoCIF(c, annualita);
  if (righe.empty()) return std::nullopt;
  return righe.front();
}

// An existing pool row keeps its operator, type and description.
void aggiornaInsieme(db::Connection& c, long long riga, const Variant& dataQuietanza,
                     double totaleEuro, double rimanenteEuro) {
  c.execute(
      "UPDATE ElencoGiustif SET DataQuietanza = ?1,"
      " ImponibileTotEuro = 0, ImponibileTot = 0, IVATotEuro = 0, IVATot = 0,"
      " AltriOneriEuro = 0, AltriOneri = 0,"
      " ImportoTotaleEuro = ?2, ImportoTotale = ?3,"
      " ImportoParzialeEuro = ?4, ImportoParziale = ?5,"
      " PartnerCodFiscale = '', PartnerDenom = ''"
      " WHERE rowid = ?6",
      {dataQuietanza, totaleEuro, cif::lireDaEuro(totaleEuro), rimanenteEuro,
       cif::lireDaEuro(rimanenteEuro), riga});
}

std::optional<Variant> rimanenteRegistrato(db::Connection& c, const std::string& annualita) {
  const auto riga = rigaInsieme(c, annualita);
  if (!riga) return std::nullopt;
  return c.scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE rowid = ?1", {*riga});
}

}  // namespace

void RicalcolaCIFSede(const std::string& AnnualitaCIF) { RicalcolaCIFSede(AnnualitaCIF, true); }

void RicalcolaCIFSede(const std::string& AnnualitaCIF, bool quoteCIFAnnualita) {
  // The flat-rate year has no pool; nor has "no year" (the setting not yet written),
  // which would otherwise leave a pool document of no year among the documents.
  if (AnnualitaCIF == cif::AnnualitaForfait || AnnualitaCIF.empty()) return;
  db::Connection& c = connessione();
  // One transaction, taken before the sums are read: the row written matches the
  // shares as they stood, even with other workstations saving meanwhile.
  db::Transaction transazione(c);
  // An empty document table gets no pool row.
  if (c.scalar("SELECT 1 FROM ElencoGiustif LIMIT 1").isNull()) return;

  const QuoteSede sede = leggiQuoteSede(c, AnnualitaCIF);
  const double totale = text::Round(cif::importoFinito(sede.positive - sede.noteCredito), 2);
  const double quoteCIF = quoteCIFAnnualita ? leggiQuoteCIFAnnualita(c, AnnualitaCIF) : 0.0;
  const double rimanente = text::Round(cif::importoFinito(totale - quoteCIF), 2);

  if (const auto riga = rigaInsieme(c, AnnualitaCIF))
    aggiornaInsieme(c, *riga, sede.ultimaQuietanza, totale, rimanente);
  else
    cif::aggiungiDocumentoCIF(c, AnnualitaCIF, "Insieme dei C.I.F. " + AnnualitaCIF,
                              sede.ultimaQuietanza, totale, rimanente);
  transazione.commit();
}

double CalcolaImportoCIFSede() {
  db::Connection& c = connessione();
  const std::string annualita = stato().gAnnualitaCIF;
  auto rimanente = rimanenteRegistrato(c, annualita);
  if (!rimanente) {
    // A year seen for the first time: make its pool and answer what it holds.
    RicalcolaCIFSede(annualita);
    rimanente = rimanenteRegistrato(c, annualita);
    if (!rimanente) return 0.0;
  }
  if (rimanente->isNull()) raise(errors::InvalidUseOfNull);
  return rimanente->number();
}

}  // namespace vordan
