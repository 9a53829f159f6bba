/*
 * Reads the expense chart for the grouping view. Each function runs one query on the connection it
 * is given and turns every row into display text, joining columns with " - ". GruppiSpesa and
 * SottoVociDellaVoce pair that text with a key for a selector. SottoVociRaggruppate builds its
 * WHERE clause from whichever criteria are set.
 */
#include "reports/raggruppamento_spese.h"

#include <string_view>

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/text/variant.h"

namespace vordan::reports {

std::vector<std::string> VociSelezionabili() { return {"", "c", "d", "e"}; }

// The WHERE join keeps only group letters that match a VociSpesa code, and DISTINCT leaves one row
// per letter and description.
std::vector<VoceElenco> GruppiSpesa(db::Connection& connessione) {
  auto lettura = connessione.prepare(
      "SELECT DISTINCT SottoVociSpesa.AssocVoceSpesa, VociSpesa.Descrizione"
      " FROM SottoVociSpesa, VociSpesa"
      " WHERE SottoVociSpesa.AssocVoceSpesa = VociSpesa.CodVoceSpesa"
      " ORDER BY SottoVociSpesa.AssocVoceSpesa");
  std::vector<VoceElenco> gruppi;
  while (lettura.step()) {
    const std::string lettera = ComeTesto(lettura.column(0));
    // The letter is both the start of the text and the key: group "c" with description "X" gives
    // text "c - X" and key "c".
    gruppi.push_back({lettera + " - " + ComeTesto(lettura.column(1)), lettera});
  }
  return gruppi;
}

std::vector<VoceElenco> SottoVociDellaVoce(db::Connection& connessione, const std::string& voce) {
  auto lettura = connessione.prepare(
      "SELECT CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa WHERE CodVoceSpesa = ?1"
      " ORDER BY CodSottoVoceSpesa");
  lettura.bindAll({voce});
  std::vector<VoceElenco> sottoVoci;
  while (lettura.step()) {
    const std::string numero = ComeTesto(lettura.column(0));
    sottoVoci.push_back({numero + " - " + ComeTesto(lettura.column(1)), numero});
  }
  return sottoVoci;
}

std::vector<std::string> SottoVociRaggruppate(db::Connection& connessione,
                                              const CriteriRaggruppamento& criteri) {
  // Only grouped sub-items ever show; each criterion that is set narrows the list.
  std::string sql =
      "SELECT CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa FROM SottoVociSpesa"
      " WHERE AssocVoceSpesa <> ''";
  std::vector<Variant> parametri;
  // Each condition pushes its value first, so the placeholder number equals the parameter's
  // position. With voce "c" and gruppo "b", the clause reads AND CodVoceSpesa = ?1 AND
  // AssocVoceSpesa = ?2.
  const auto aggiungi = [&](std::string_view condizione, Variant valore) {
    parametri.push_back(std::move(valore));
    sql += std::string(" AND ") + std::string(condizione) + " = ?" +
           std::to_string(parametri.size());
  };
  if (!criteri.voce.empty()) {
    aggiungi("CodVoceSpesa", criteri.voce);
    // The sub-item counts only together with an item, and binds as a number; text that does not
    // start with digits makes std::stol throw std::invalid_argument before any query runs.
    if (!criteri.sottoVoce.empty()) aggiungi("CodSottoVoceSpesa", std::stol(criteri.sottoVoce));
  }
  if (!criteri.gruppo.empty()) aggiungi("AssocVoceSpesa", criteri.gruppo);
  sql += " ORDER BY CodVoceSpesa, CodSottoVoceSpesa";

  auto lettura = connessione.prepare(sql);
  lettura.bindAll(parametri);
  std::vector<std::string> righe;
  while (lettura.step()) {
    righe.push_back(ComeTesto(lettura.column(0)) + " - " + ComeTesto(lettura.column(1)) + " - " +
                    ComeTesto(lettura.column(2)) + " - " + ComeTesto(lettura.column(3)));
  }
  return righe;
}

}  // namespace vordan::reports
