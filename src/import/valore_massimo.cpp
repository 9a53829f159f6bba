#include "import/valore_massimo.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/definitions.h"
#include "platform/db/distinct_tuples.h"
#include "platform/db/quote_name.h"
#include "platform/db/schema_reader.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

bool soloCifre(const std::string& testo) {
  if (testo.empty()) return false;
  for (const char x : testo)
    if (x < '0' || x > '9') return false;
  return true;
}

// Whether the number written by the digits `a` is larger than that written by `b`, however
// many zeros either begins with and however long it is.
bool numeroMaggiore(const std::string& a, const std::string& b) {
  const std::size_t za = a.find_first_not_of('0'), zb = b.find_first_not_of('0');
  const std::string_view ca = za == std::string::npos ? "" : std::string_view(a).substr(za);
  const std::string_view cb = zb == std::string::npos ? "" : std::string_view(b).substr(zb);
  return ca.size() != cb.size() ? ca.size() > cb.size() : ca > cb;
}

// A text column of a set size that the table's primary key holds: its values come out of
// the key's index in order under each value of the key's columns before it.
struct ColonnaNellaChiave {
  std::string indice;              // the key's index, by its SQL name
  std::vector<std::string> prima;  // the key's columns before it
  std::size_t lunghezza = 0;       // the longest value the column takes
};

std::optional<ColonnaNellaChiave> colonnaNellaChiave(db::Connection& connessione, std::string_view colonna,
                                                     std::string_view tabella) {
  const db::TableDef definizione = db::tableDef(connessione, tabella);
  std::optional<ColonnaNellaChiave> trovata;
  for (const db::ColumnDef& c : definizione.columns)
    if (db::sameName(c.name, colonna) && c.type == db::JetType::Text && c.size > 0)
      trovata = ColonnaNellaChiave{{}, {}, static_cast<std::size_t>(c.size)};
  if (!trovata) return std::nullopt;
  for (const db::IndexDef& indice : definizione.indexes) {
    if (!indice.primary) continue;
    trovata->indice = db::detail::sqliteIndexName(definizione.name, indice.name, true);
    for (const std::string& c : indice.columns) {
      if (db::sameName(c, colonna)) return trovata;
      trovata->prima.push_back(c);
    }
  }
  return std::nullopt;
}

// The largest number among the values of the column, read from the key's index group by
// group (each distinct value of the key's columns before it), each group from its largest
// text down. A value of digits alone as long as the column allows ends its group: every
// value after it is no larger a text, and a text of digits no longer and no larger writes
// no larger a number. So the walk reads the few values above each group's longest numbers,
// not the table. None when no value is a number.
std::optional<std::string> massimoDallaChiave(db::Connection& connessione, const std::string& tabella,
                                              const std::string& colonna, const ColonnaNellaChiave& chiave) {
  std::string uguali;
  for (std::size_t i = 0; i < chiave.prima.size(); ++i)
    uguali += (i ? " AND " : " WHERE ") + db::quoteName(chiave.prima[i]) + " = ?" + std::to_string(i + 1);
  db::Statement valori = connessione.prepare("SELECT " + db::quoteName(colonna) + " FROM " + db::quoteName(tabella) +
                                             uguali + " ORDER BY " + db::quoteName(colonna) + " DESC");
  std::optional<std::string> massimo;
  const auto leggiGruppo = [&](const std::vector<Variant>& gruppo) {
    valori.bindAll(gruppo);
    while (valori.step()) {
      const Variant v = valori.column(0);
      if (!v.isString() || !soloCifre(v.asString())) continue;
      if (!massimo || numeroMaggiore(v.asString(), *massimo)) massimo = v.asString();
      if (v.asString().size() >= chiave.lunghezza) break;
    }
    valori.reset();
  };
  if (chiave.prima.empty())
    leggiGruppo({});
  else
    db::forEachDistinctTuple(connessione, tabella, chiave.indice, chiave.prima, leggiGruppo);
  return massimo;
}

}  // namespace

std::string LeggiValoreMassimo(db::Connection& connessione, std::string_view colonna, std::string_view tabella) {
  // The column is named through its table: a lone quoted name that matches no column would
  // be taken for a text, and the "largest value" would be the column's own name.
  const std::string nomeTabella = db::quoteName(tabella);
  const std::string c = nomeTabella + "." + db::quoteName(colonna);
  if (const auto chiave = colonnaNellaChiave(connessione, colonna, tabella))
    return massimoDallaChiave(connessione, std::string(tabella), std::string(colonna), *chiave).value_or("0");
  // Numbers stored as text compare as numbers ("000010" above "9", which a text maximum
  // would reverse); a value that is not all digits is no number and is passed over.
  const Variant massimo = connessione.scalar("SELECT " + c + " FROM " + nomeTabella + " WHERE CAST(" + c +
                                             " AS TEXT) GLOB ?1 AND CAST(" + c + " AS TEXT) NOT GLOB ?2" +
                                             " ORDER BY CAST(" + c + " AS INTEGER) DESC LIMIT 1",
                                             {Variant(std::string("[0-9]*")), Variant(std::string("*[^0-9]*"))});
  if (massimo.isNull()) return "0";
  return text::CStr(massimo);
}

}  // namespace vordan::import
