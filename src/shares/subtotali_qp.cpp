/*
 * Rebuilds and reads one workstation's share subtotals in SubTotaliQP, and nets an activity's
 * share totals. The rebuild and the totals both sum QryRiepilogo twice, once with NonNote and once
 * with SoloNote, and take the credit notes away from the other shares. LeggiSubTotali only sees
 * the rows that the last RicostruisciSubTotali for that workstation left.
 */
#include "shares/subtotali_qp.h"

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"

namespace vordan::shares {

using namespace text;

namespace {

// A NULL TipoGiustif counts as an ordinary share, so each row falls under exactly one of the two
// conditions.
constexpr const char* NonNote = " AND (TipoGiustif <> 4 OR TipoGiustif IS NULL)";
constexpr const char* SoloNote = " AND TipoGiustif = 4";

struct Gruppo {
  std::string voce;
  int sottovoce = 0;
  double lire = 0;
  double euro = 0;
};

// The activity's shares of one kind summed per item and sub-item.
std::vector<Gruppo> gruppi(db::Connection& c, long idAttivita, const char* condizione) {
  // Only the fixed fragments are concatenated and the activity goes in as the bound ?1. The result
  // has one row per item and sub-item pair, in key order.
  auto st = c.prepare(std::string("SELECT CodVoceSpesa, CodSottoVoceSpesa, "
                                  "Sum(QuotaParte), Sum(QuotaParteEuro) FROM QryRiepilogo "
                                  "WHERE IdAttivita = ?1") +
                      condizione +
                      " GROUP BY CodVoceSpesa, CodSottoVoceSpesa"
                      " ORDER BY CodVoceSpesa, CodSottoVoceSpesa");
  st.bindAll({idAttivita});
  std::vector<Gruppo> r;
  while (st.step()) {
    Gruppo g;
    // A NULL item reads as "". The numeric columns go through NumeroOZero.
    g.voce = st.column(0).isNull() ? "" : CStr(st.column(0));
    g.sottovoce = static_cast<int>(NumeroOZero(st.column(1)));
    g.lire = NumeroOZero(st.column(2));
    g.euro = NumeroOZero(st.column(3));
    r.push_back(std::move(g));
  }
  return r;
}

double somma(db::Connection& c, long idAttivita, const char* condizione) {
  return NumeroOZero(c.scalar(
      std::string("SELECT Sum(QuotaParteEuro) FROM QryRiepilogo WHERE IdAttivita = ?1") +
          condizione,
      {idAttivita}));
}

}  // namespace

void RicostruisciSubTotali(db::Connection& connessione, long IdAttivita,
                           const std::string& postazione) {
  // The delete, the inserts and the updates run in one transaction that is committed only at the
  // end.
  db::Transaction tx(connessione);
  connessione.execute("DELETE FROM SubTotaliQP WHERE IdPostazione = ?1", {postazione});
  // The inserts must come before the note updates, because an update only finds rows inserted
  // here. Lire are the euro sum converted and rounded to units, Round(euro × LirePerEuro, 0).
  // TotaleAnnualita starts at 0.
  for (const Gruppo& g : gruppi(connessione, IdAttivita, NonNote)) {
    connessione.execute(
        "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP, "
        "SubTotaleQPEuro, TotaleAnnualita) VALUES (?1, ?2, ?3, ?4, ?5, 0)",
        {g.voce, g.sottovoce, postazione, Round(g.euro * LirePerEuro, 0), g.euro});
  }
  // A credit note lowers only the row of its own item and sub-item on this workstation.
  for (const Gruppo& g : gruppi(connessione, IdAttivita, SoloNote)) {
    // Example: shares of 100 euro and a credit note of 30 euro on the same item and sub-item leave
    // 70 euro. The lire drop by the note's stored lire sum, not by a conversion.
    connessione.execute(
        "UPDATE SubTotaliQP SET SubTotaleQP = SubTotaleQP - ?1, "
        "SubTotaleQPEuro = SubTotaleQPEuro - ?2 "
        "WHERE CodVoceSpesa = ?3 AND CodSottoVoceSpesa = ?4 AND IdPostazione = ?5",
        {g.lire, g.euro, g.voce, g.sottovoce, postazione});
  }
  tx.commit();
}

std::vector<SubTotaleQP> LeggiSubTotali(db::Connection& connessione,
                                        const std::string& postazione) {
  auto st = connessione.prepare(
      "SELECT CodVoceSpesa, CodSottoVoceSpesa, Descrizione, SubTotaleQP, SubTotaleQPEuro "
      "FROM QrySubTotaliQP WHERE IdPostazione = ?1 ORDER BY CodVoceSpesa, CodSottoVoceSpesa");
  st.bindAll({postazione});
  std::vector<SubTotaleQP> r;
  while (st.step()) {
    SubTotaleQP s;
    s.CodVoceSpesa = st.column(0).isNull() ? "" : CStr(st.column(0));
    s.CodSottoVoceSpesa = static_cast<int>(NumeroOZero(st.column(1)));
    s.Descrizione = st.column(2).isNull() ? "" : CStr(st.column(2));
    s.SubTotaleQP = NumeroOZero(st.column(3));
    s.SubTotaleQPEuro = NumeroOZero(st.column(4));
    r.push_back(std::move(s));
  }
  return r;
}

double SommaQuoteAttivitaEuro(db::Connection& connessione, long IdAttivita) {
  // Two separate sums are netted: 500 euro of shares and 50 euro of credit notes give 450.
  return somma(connessione, IdAttivita, NonNote) - somma(connessione, IdAttivita, SoloNote);
}

double SommaQuoteAttivitaLire(db::Connection& connessione, long IdAttivita) {
  // Lire come from the net euro amount, not from the stored lire, and are rounded to 2 decimals.
  return Round(SommaQuoteAttivitaEuro(connessione, IdAttivita) * LirePerEuro, 2);
}

}  // namespace vordan::shares
