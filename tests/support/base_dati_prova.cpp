#include "base_dati_prova.h"

#include <sstream>

#include "core/connessioni.h"
#include "database/crea_base_dati.h"
#include "platform/db/iso_date.h"

namespace vordan::database::prova {

namespace {

std::string testo(const Variant& v) {
  if (v.isNull() || v.isEmpty()) return "NULL";
  if (v.isString()) return v.asString();
  if (v.isBool()) return v.asBool() ? "-1" : "0";
  if (v.isInteger()) return std::to_string(v.asInteger());
  if (v.isDate()) return db::toIsoText(v.asDate());
  std::ostringstream s;
  s << v.number();
  return s.str();
}

}  // namespace

BaseDatiProva::BaseDatiProva() {
  connessione.open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared,
                   db::Create::IfMissing);
  creaBaseDatiCorrente(connessione);
}

Righe righe(db::Connection& connessione, std::string_view sql) {
  auto istruzione = connessione.prepare(sql);
  Righe risultato;
  while (istruzione.step()) {
    risultato.emplace_back();
    for (int i = 0; i < istruzione.columnCount(); ++i)
      risultato.back().push_back(testo(istruzione.column(i)));
  }
  return risultato;
}

}  // namespace vordan::database::prova
