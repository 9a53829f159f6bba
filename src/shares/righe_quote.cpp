/*
 * Loads every row of a query into memory as maps from column name to value, then moves a cursor
 * over them. apri replaces any earlier rows, trova scans forward from the cursor, and campo reads
 * the current row.
 */
#include "shares/righe_quote.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace vordan::shares {

void RigheQuote::apri(db::Connection& connessione, const std::string& sql,
                      const std::vector<Variant>& p) {
  chiudi();
  auto st = connessione.prepare(sql);
  st.bindAll(p);
  while (st.step()) {
    Riga r;
    for (int i = 0; i < st.columnCount(); ++i) r.emplace(st.columnName(i), st.column(i));
    righe_.push_back(std::move(r));
  }
}

// The scan starts at the current row, so primo must come first for a search over the whole list.
bool RigheQuote::trova(long cod) {
  for (; pos_ < conta(); ++pos_) {
    const Variant& v = righe_[static_cast<std::size_t>(pos_)]["CodGiustificativo"];
    if (!v.isNull() && !v.isEmpty() && static_cast<long>(v.number()) == cod) return true;
  }
  return false;
}

Variant RigheQuote::campo(const std::string& nome) const {
  if (eof()) return Null{};
  const Riga& r = righe_[static_cast<std::size_t>(pos_)];
  auto it = r.find(nome);
  return it == r.end() ? Variant(Null{}) : it->second;
}

}  // namespace vordan::shares
