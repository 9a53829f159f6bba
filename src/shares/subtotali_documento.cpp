/*
 * Builds the document filter and the two reads that use it. condizione and parametri must stay in
 * the same column order, because the SQL binds by number. RicostruisciSubTotaliDocumento replaces
 * the workstation's subtotals inside one transaction, and SommaQuoteGiustificativo returns the
 * lire total under the same filter.
 */
#include "shares/subtotali_documento.h"

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"
#include "shares/sel_corso_qp_dati.h"

namespace vordan::shares {

// Numbers the placeholders from primo. For example, primo 3 gives "GrupOpe = ?3 ... DataDetermina
// = ?10", so the filter can follow other parameters.
std::string FiltroDocumentoPratica::condizione(int primo) const {
  std::string t;
  int n = primo;
  for (const char* colonna : {"GrupOpe", "Operatore", "ProgrGiustificativo", "CodDiret", "AnnGest",
                              "NumPratica", "NumDetermina", "DataDetermina"})
    t += (t.empty() ? "" : " AND ") + std::string(colonna) + " = ?" + std::to_string(n++);
  return t;
}

std::vector<Variant> FiltroDocumentoPratica::parametri() const {
  // The order matches the column list in condizione, one value per placeholder.
  return {grupOpe, operatore, progrGiustificativo, codDiret, annGest, numPratica, numDetermina,
          dataDetermina};
}

FiltroDocumentoPratica FiltroDaStato(const std::string& progrGiustificativo) {
  const auto& s = stato();
  // The operator is converted as everywhere else, so a non-numeric gOperatore filters on 0.
  return {s.gGrupOpe,     numeroOperatore(s.gOperatore), progrGiustificativo, s.gCodDiret,
          s.gAnnGest,     s.gNumPratica,                 s.gNumDetermina,     s.gDataDetermina};
}

void RicostruisciSubTotaliDocumento(db::Connection& connessione, const FiltroDocumentoPratica& filtro,
                                    const std::string& postazione) {
  db::Transaction tx(connessione);
  // Deleting first makes the rebuild replace this workstation's rows instead of adding to them.
  connessione.execute("DELETE FROM SubTotaliQP WHERE IdPostazione = ?1", {postazione});
  struct Gruppo {
    Variant voce, sottovoce;
    double euro;
  };
  std::vector<Gruppo> gruppi;
  {
    auto st = connessione.prepare("SELECT CodVoceSpesa, CodSottoVoceSpesa, Sum(QuotaParteEuro) "
                                  "FROM QryRiepilogoR WHERE " +
                                  filtro.condizione() +
                                  " GROUP BY CodVoceSpesa, CodSottoVoceSpesa"
                                  " ORDER BY CodVoceSpesa, CodSottoVoceSpesa");
    st.bindAll(filtro.parametri());
    while (st.step()) gruppi.push_back({st.column(0), st.column(1), NumeroOZero(st.column(2))});
  }
  for (const Gruppo& g : gruppi)
    connessione.execute(
        "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP, "
        "SubTotaleQPEuro, TotaleAnnualita) VALUES (?1, ?2, ?3, ?4, ?5, 0)",
        {g.voce, g.sottovoce, postazione, text::Round(g.euro * LirePerEuro, 0), g.euro});
  tx.commit();
}

double SommaQuoteGiustificativo(db::Connection& connessione, const FiltroDocumentoPratica& filtro) {
  // A Sum over no rows is NULL, which NumeroOZero turns into 0.
  return NumeroOZero(connessione.scalar("SELECT Sum(QuotaParte) FROM QryRiepilogoR WHERE " +
                                       filtro.condizione(),
                                   filtro.parametri()));
}

}  // namespace vordan::shares
