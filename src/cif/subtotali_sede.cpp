/*
 * Computes the head-office CIF share totals of a year and rebuilds one workstation's SubTotaliQP
 * rows from them. Every figure is read straight from GiustifSede through the QuoteDellAnno joins.
 * The TipoGiustif filters split the shares into ordinary ones and type-4 ones, which are
 * subtracted. RicalcolaSubTotaliQP deletes the workstation's rows, inserts one row per group of
 * ordinary shares, reduces those rows by the type-4 groups, then writes the workstation's euro
 * total into its rows, all inside one transaction. AggiornaSubTotaliSede chains the rebuild, the
 * row read and the yearly total text, in that order.
 */
#include "cif/subtotali_sede.h"

#include <string>
#include <vector>

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/text/convert.h"

namespace vordan::cif {

namespace {

// The year's head-office shares as the summary lists them (their document, item, sub-item
// and operator exist), each share once: the subtotal rows are not joined in, so shares are
// not counted again for every workstation that keeps subtotals.
constexpr const char* QuoteDellAnno =
    " FROM GiustifSede"
    " INNER JOIN VociSpesa ON GiustifSede.CodVoceSpesa = VociSpesa.CodVoceSpesa"
    " INNER JOIN SottoVociSpesa"
    "   ON GiustifSede.CodSottoVoceSpesa = SottoVociSpesa.CodSottoVoceSpesa"
    "  AND GiustifSede.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
    " INNER JOIN ElencoGiustif ON ElencoGiustif.Operatore = GiustifSede.Operatore"
    "  AND ElencoGiustif.GrupOpe = GiustifSede.GrupOpe"
    "  AND ElencoGiustif.ProgrGiustificativo = GiustifSede.ProgrGiustificativo"
    " INNER JOIN Operatore ON GiustifSede.Operatore = Operatore.Operatore"
    "  AND GiustifSede.GrupOpe = Operatore.GrupOpe"
    " WHERE GiustifSede.AnnualitaCif = ?1";
// The IS NULL branch keeps shares with no type: `<> 4` alone is not true for a NULL TipoGiustif,
// so those shares would fall outside both filters.
constexpr const char* SoloOrdinarie =
    " AND (ElencoGiustif.TipoGiustif <> 4 OR ElencoGiustif.TipoGiustif IS NULL)";
constexpr const char* SoloNote = " AND ElencoGiustif.TipoGiustif = 4";

// Sums the year's shares that pass `filtro`. sum() over no rows gives NULL, which is read as 0, so
// a year without shares totals 0.
double somma(db::Connection& conn, const std::string& filtro, const std::string& annualita) {
  const Variant v = conn.scalar("SELECT sum(GiustifSede.QuotaParteEuro)" +
                                    std::string(QuoteDellAnno) + filtro,
                                {annualita});
  return v.isNull() ? 0.0 : v.number();
}

// One item and sub-item pair that has at least one share passing a filter.
struct Gruppo {
  std::string voce;
  long sottoVoce = 0;
};

// GROUP BY returns each item and sub-item pair once, sorted by item then sub-item, so every group
// gets a single SubTotaliQP row or update.
std::vector<Gruppo> gruppi(db::Connection& conn, const std::string& filtro,
                           const std::string& annualita) {
  auto q = conn.prepare("SELECT GiustifSede.CodVoceSpesa, GiustifSede.CodSottoVoceSpesa" +
                        std::string(QuoteDellAnno) + filtro +
                        " GROUP BY GiustifSede.CodVoceSpesa, GiustifSede.CodSottoVoceSpesa"
                        " ORDER BY GiustifSede.CodVoceSpesa, GiustifSede.CodSottoVoceSpesa");
  q.bindAll({annualita});
  std::vector<Gruppo> g;
  while (q.step())
    g.push_back({text::CStr(q.column(0)), static_cast<long>(q.column(1).number())});
  return g;
}

// The amounts of one group's shares, in the order they were entered.
std::vector<double> importiGruppo(db::Connection& conn, const std::string& filtro,
                                  const std::string& annualita, const Gruppo& g) {
  auto q = conn.prepare("SELECT GiustifSede.QuotaParteEuro" + std::string(QuoteDellAnno) +
                        filtro +
                        " AND GiustifSede.CodVoceSpesa = ?2 AND GiustifSede.CodSottoVoceSpesa = ?3"
                        " ORDER BY GiustifSede.Contatore");
  q.bindAll({annualita, g.voce, g.sottoVoce});
  std::vector<double> importi;
  while (q.step()) importi.push_back(q.column(0).isNull() ? 0.0 : q.column(0).number());
  return importi;
}

}  // namespace

// Ordinary sum less type-4 sum: ordinary 1000.00 and type-4 150.00 give 850.00. Type-4 shares on a
// sub-item with no ordinary share still lower this total, even though they lower no subtotal row.
double TotaleAnnualitaSedeEuro(db::Connection& conn, const std::string& annualitaCIF) {
  return somma(conn, SoloOrdinarie, annualitaCIF) - somma(conn, SoloNote, annualitaCIF);
}

std::string CalcolaTotaleAnnualita(db::Connection& conn, const std::string& annualitaCIF) {
  return text::CStr(Variant(TotaleAnnualitaSedeEuro(conn, annualitaCIF)));
}

void RicalcolaSubTotaliQP(db::Connection& conn, const std::string& annualitaCIF,
                          const std::string& postazione) {
  db::Transaction tx(conn);
  // Only this workstation's rows are removed; rows with any other IdPostazione stay as they are.
  conn.execute("DELETE FROM SubTotaliQP WHERE IdPostazione = ?1", {postazione});

  for (const Gruppo& g : gruppi(conn, SoloOrdinarie, annualitaCIF)) {
    double euro = 0;
    for (double q : importiGruppo(conn, SoloOrdinarie, annualitaCIF, g)) euro += q;
    // The lire of the ordinary shares are converted once, from the sum.
    const double lire = text::Round(euro * LirePerEuro, 0);
    // TotaleAnnualita starts at 0 and is filled after the type-4 reductions, once every row of the
    // workstation is final.
    conn.execute(
        "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP,"
        " SubTotaleQPEuro, TotaleAnnualita) VALUES (?1, ?2, ?3, ?4, ?5, 0)",
        {g.voce, g.sottoVoce, postazione, lire, euro});
  }

  for (const Gruppo& g : gruppi(conn, SoloNote, annualitaCIF)) {
    double euro = 0;
    double lire = 0;
    // The credit notes' lire are rounded share by share.
    for (double q : importiGruppo(conn, SoloNote, annualitaCIF, g)) {
      euro += q;
      // The running lire total is rounded after each share. Two type-4 shares of 0.10 give 193.627
      // → 194, then 194 + 193.627 = 387.627 → 388, one lira more than the ordinary rule gives for
      // the same amounts.
      lire = text::Round(lire + q * LirePerEuro, 0);
    }
    // A credit note alone on its sub-item has no row to reduce.
    conn.execute(
        "UPDATE SubTotaliQP SET SubTotaleQP = SubTotaleQP - ?4,"
        " SubTotaleQPEuro = SubTotaleQPEuro - ?5"
        " WHERE CodVoceSpesa = ?1 AND CodSottoVoceSpesa = ?2 AND IdPostazione = ?3",
        {g.voce, g.sottoVoce, postazione, lire, euro});
  }

  // The total of this workstation goes to this workstation's rows only: the others keep
  // the totals of what they show.
  const Variant totale = conn.scalar(
      "SELECT sum(SubTotaleQPEuro) FROM SubTotaliQP WHERE IdPostazione = ?1", {postazione});
  // The total is the sum of this workstation's rows after the reductions. With no rows, sum() is
  // NULL and 0 is written, which touches nothing.
  conn.execute("UPDATE SubTotaliQP SET TotaleAnnualita = ?2 WHERE IdPostazione = ?1",
               {postazione, totale.isNull() ? 0.0 : totale.number()});
  tx.commit();
}

std::vector<SubTotaleSede> LeggiSubTotaliSede(db::Connection& conn,
                                              const std::string& postazione) {
  // The LEFT JOIN keeps subtotal rows whose sub-item has no SottoVociSpesa row; their description
  // comes back NULL and is read as "".
  auto q = conn.prepare(
      "SELECT SubTotaliQP.CodVoceSpesa, SubTotaliQP.CodSottoVoceSpesa, SottoVociSpesa.Descrizione,"
      " SubTotaliQP.SubTotaleQP, SubTotaliQP.SubTotaleQPEuro, SubTotaliQP.TotaleAnnualita"
      " FROM SubTotaliQP LEFT JOIN SottoVociSpesa"
      "   ON SottoVociSpesa.CodSottoVoceSpesa = SubTotaliQP.CodSottoVoceSpesa"
      "  AND SottoVociSpesa.CodVoceSpesa = SubTotaliQP.CodVoceSpesa"
      " WHERE SubTotaliQP.IdPostazione = ?1"
      " ORDER BY SubTotaliQP.CodVoceSpesa, SubTotaliQP.CodSottoVoceSpesa");
  q.bindAll({postazione});
  // Every numeric column reads NULL as 0.
  const auto numero = [&](int i) { return q.column(i).isNull() ? 0.0 : q.column(i).number(); };
  std::vector<SubTotaleSede> righe;
  while (q.step()) {
    SubTotaleSede r;
    r.CodVoceSpesa = q.column(0).isNull() ? "" : text::CStr(q.column(0));
    r.CodSottoVoceSpesa = static_cast<int>(numero(1));
    r.Descrizione = q.column(2).isNull() ? "" : text::CStr(q.column(2));
    r.SubTotaleQP = numero(3);
    r.SubTotaleQPEuro = numero(4);
    r.TotaleAnnualita = numero(5);
    righe.push_back(std::move(r));
  }
  return righe;
}

RiepilogoSubTotaliSede AggiornaSubTotaliSede(db::Connection& conn,
                                             const std::string& annualitaCIF,
                                             const std::string& postazione) {
  // The rebuild must come first so the rows read next match the year's shares. The euro total is
  // computed from the shares, not from the rows.
  RicalcolaSubTotaliQP(conn, annualitaCIF, postazione);
  RiepilogoSubTotaliSede r;
  r.righe = LeggiSubTotaliSede(conn, postazione);
  r.totEuro = CalcolaTotaleAnnualita(conn, annualitaCIF);
  // The euro text is parsed back and multiplied without rounding; text that does not parse gives 0
  // lire.
  r.totLire = text::CStr(Variant(text::parseNumber(r.totEuro).value_or(0.0) * LirePerEuro));
  return r;
}

}  // namespace vordan::cif
