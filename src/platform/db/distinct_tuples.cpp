#include "platform/db/distinct_tuples.h"

#include "platform/db/connection.h"
#include "platform/db/quote_name.h"

namespace vordan::db {

namespace {

// The three seeks of one column, under equal values of the columns before it (IS, so
// that a Null of the prefix matches). min() seeks past the Nulls and stops at the first
// value; the engine does not read the rows in between.
struct Livello {
  Statement conNull;      // whether the prefix has a row with Null here
  Statement primo;        // the smallest value that is not Null
  Statement successivo;   // the smallest value above ?n+1
};

std::string prefisso(const std::vector<std::string>& colonne, std::size_t livello) {
  std::string testo = "1";
  for (std::size_t i = 0; i < livello; ++i)
    testo += " AND " + quoteName(colonne[i]) + " IS ?" + std::to_string(i + 1);
  return testo;
}

Livello preparaLivello(Connection& connessione, const std::string& origine,
                       const std::vector<std::string>& colonne, std::size_t livello) {
  const std::string colonna = quoteName(colonne[livello]);
  const std::string dove = " WHERE " + prefisso(colonne, livello);
  const std::string minimo = "SELECT min(" + colonna + ")" + origine + dove;
  return {connessione.prepare("SELECT 1" + origine + dove + " AND " + colonna + " IS NULL LIMIT 1"),
          connessione.prepare(minimo),
          connessione.prepare(minimo + " AND " + colonna + " > ?" + std::to_string(livello + 1))};
}

// The first row's value of `st` run with `valori`; Null when it has none.
Variant primoValore(Statement& st, const std::vector<Variant>& valori) {
  st.reset();
  st.bindAll(valori);
  Variant valore = st.step() ? st.column(0) : Variant(Null{});
  st.reset();
  return valore;
}

class Discesa {
 public:
  Discesa(std::vector<Livello> livelli,
          const std::function<void(const std::vector<Variant>&)>& perTupla)
      : livelli_(std::move(livelli)), perTupla_(perTupla) {}

  void scendi() {
    if (tupla_.size() == livelli_.size()) {
      perTupla_(tupla_);
      return;
    }
    Livello& l = livelli_[tupla_.size()];
    if (!primoValore(l.conNull, tupla_).isNull()) entra(Variant(Null{}));
    for (Variant v = primoValore(l.primo, tupla_); !v.isNull();) {
      entra(v);
      std::vector<Variant> sopra = tupla_;
      sopra.push_back(v);
      v = primoValore(l.successivo, sopra);
    }
  }

 private:
  void entra(const Variant& valore) {
    tupla_.push_back(valore);
    scendi();
    tupla_.pop_back();
  }

  std::vector<Livello> livelli_;
  const std::function<void(const std::vector<Variant>&)>& perTupla_;
  std::vector<Variant> tupla_;
};

}  // namespace

void forEachDistinctTuple(Connection& connection, const std::string& table, const std::string& index,
                          const std::vector<std::string>& columns,
                          const std::function<void(const std::vector<Variant>&)>& perTuple) {
  const std::string origine = " FROM " + quoteName(table) + " INDEXED BY " + quoteName(index);
  std::vector<Livello> livelli;
  for (std::size_t i = 0; i < columns.size(); ++i)
    livelli.push_back(preparaLivello(connection, origine, columns, i));
  Discesa(std::move(livelli), perTuple).scendi();
}

}  // namespace vordan::db
