#include "import/copia_indicizzata.h"

#include <algorithm>

#include "core/errore_intercettato.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/jet_types.h"
#include "platform/db/quote_name.h"
#include "platform/db/structure.h"

namespace vordan::import {

namespace {

bool stessoNome(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
         });
}

// The column's declaration in the copy: its type, and for a text its comparison without
// regard to case, as the table has them (no checks: the values come from the table).
std::string dichiarazione(const std::vector<db::ColumnDef>& definizioni, const std::string& colonna) {
  const auto trovata = std::find_if(definizioni.begin(), definizioni.end(),
                                    [&](const db::ColumnDef& c) { return stessoNome(c.name, colonna); });
  if (trovata == definizioni.end()) throw db::makeError(db::errors::ItemNotFound, colonna);
  std::string sql = db::quoteName(colonna) + " " + db::declaredType(trovata->type, trovata->size);
  if (trovata->type == db::JetType::Text || trovata->type == db::JetType::Memo) sql += " COLLATE NOCASE";
  return sql;
}

}  // namespace

std::string CondividonoUnValore(const std::string& tabellaAppoggio, const std::vector<std::string>& colonne) {
  // Each column bare on the left, so that an index on it serves the look-up (a column
  // wrapped in an expression makes the whole table be read); a missing stored value is
  // then a term of its own, true when some staged row has none or an empty one.
  const std::string appoggio = db::quoteName(tabellaAppoggio);
  std::string condizione;
  for (const std::string& colonna : colonne) {
    const std::string c = db::quoteName(colonna);
    condizione += (condizione.empty() ? "" : " OR ") + c + " COLLATE NOCASE IN (SELECT coalesce(" + c + ", '') FROM " +
                  appoggio + ") OR (" + c + " IS NULL AND EXISTS (SELECT 1 FROM " + appoggio + " WHERE coalesce(" +
                  c + ", '') = ''))";
  }
  return condizione;
}

CopiaIndicizzata::CopiaIndicizzata(db::Connection& connessione, std::string nome, std::string_view tabella,
                                   const std::vector<std::string>& colonne, std::size_t chiave,
                                   std::string_view condizione, const std::vector<Variant>& parametri,
                                   Rinfresco rinfresco, Indice comeIndice)
    : connessione_(connessione), nome_(nome), qualificato_("temp." + db::quoteName(nome)), rinfresco_(rinfresco) {
  const std::vector<db::ColumnDef> definizioni = db::listColumns(connessione, tabella);
  // The rowid as the copy's own key: a row found by it at once when it is copied again.
  std::string dichiarate = "r INTEGER PRIMARY KEY", elenco, indice, coperte;
  for (std::size_t i = 0; i < colonne.size(); ++i) {
    dichiarate += ", " + dichiarazione(definizioni, colonne[i]);
    elenco += ", " + db::quoteName(colonne[i]);
    if (i < chiave)
      indice += (indice.empty() ? "" : ", ") + db::quoteName(colonne[i]);
    else if (comeIndice == Indice::Coprente)
      coperte += ", " + db::quoteName(colonne[i]);
  }
  connessione.execute("DROP TABLE IF EXISTS " + qualificato_);
  connessione.execute("CREATE TEMP TABLE " + db::quoteName(nome) + " (" + dichiarate + ")");
  copia_ = "INSERT INTO " + qualificato_ + " SELECT rowid" + elenco + " FROM " + db::quoteName(tabella);
  if (!condizione.empty()) condizione_ = "(" + std::string(condizione) + ")";
  parametri_ = parametri;
  connessione.execute(condizione_.empty() ? copia_ : copia_ + " WHERE " + condizione_, parametri);
  connessione.execute("CREATE INDEX temp." + db::quoteName(nome + "_chiave") + " ON " + db::quoteName(nome) + " (" +
                      indice + ", r" + coperte + ")");
}

void CopiaIndicizzata::indicizza(const std::string& suffisso, const std::vector<std::string>& colonne) const {
  std::string elenco;
  for (const std::string& c : colonne) elenco += db::quoteName(c) + ", ";
  connessione_.execute("CREATE INDEX temp." + indice(suffisso) + " ON " + db::quoteName(nome_) + " (" + elenco + "r)");
}

std::string CopiaIndicizzata::indice(const std::string& suffisso) const { return db::quoteName(nome_ + "_" + suffisso); }

void CopiaIndicizzata::rinfresca(std::int64_t riga) const {
  if (!togli_) togli_.emplace(connessione_.prepare("DELETE FROM " + qualificato_ + " WHERE r = ?1"));
  togli_->execute({Variant(riga)});
  rimetti(riga);
}

void CopiaIndicizzata::aggiungi(std::int64_t riga) const { rimetti(riga); }

void CopiaIndicizzata::rimetti(std::int64_t riga) const {
  const bool conCondizione = !condizione_.empty() && rinfresco_ == Rinfresco::SecondoCondizione;
  if (!rimetti_) {
    // The row's number goes after the condition's values.
    const std::string perRiga = "rowid = ?" + std::to_string(conCondizione ? parametri_.size() + 1 : 1);
    rimetti_.emplace(
        connessione_.prepare(copia_ + " WHERE " + (conCondizione ? condizione_ + " AND " + perRiga : perRiga)));
  }
  std::vector<Variant> valori = conCondizione ? parametri_ : std::vector<Variant>{};
  valori.emplace_back(riga);
  rimetti_->execute(valori);
}

CopiaIndicizzata::~CopiaIndicizzata() {
  togli_.reset();
  rimetti_.reset();
  try {
    connessione_.execute("DROP TABLE IF EXISTS " + qualificato_);
  } catch (...) {
    (void)erroreCorrente();
  }
}

}  // namespace vordan::import
