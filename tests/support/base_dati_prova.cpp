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

// The database every copy is made from: the template the build wrote, else one created
// once per process, closed (so its file is complete and no journal is pending), and
// removed with its folder when the process ends.
const std::filesystem::path& modello() {
  static const std::filesystem::path scritto = VORDAN_BASE_MODELLO;
  std::error_code ec;
  if (std::filesystem::is_regular_file(scritto, ec)) return scritto;
  static const vordan::testing::TempFolder cartella;
  static const std::filesystem::path file = [] {
    const auto percorso = cartella / "Quinterell.mdb";
    db::Connection connessione;
    connessione.open(percorso, PasswordBaseDati, db::Mode::Shared, db::Create::IfMissing);
    creaBaseDatiCorrente(connessione);
    connessione.close();
    return percorso;
  }();
  return file;
}

}  // namespace

void copiaBaseDatiCorrente(const std::filesystem::path& percorso) {
  std::filesystem::copy_file(modello(), percorso);  // throws when `percorso` exists
}

BaseDatiProva::BaseDatiProva() {
  const auto percorso = cartella / "Quinterell.mdb";
  copiaBaseDatiCorrente(percorso);
  connessione.open(percorso, PasswordBaseDati, db::Mode::Shared);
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
