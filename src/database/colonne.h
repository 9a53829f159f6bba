#pragma once
// Short constructors for the schema's column, index and table definitions, so that each
// table reads as its column list. Internal to the schema sources.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database::colonne {

inline db::ColumnDef colonna(std::string nome, db::JetType tipo, int dimensione = 0) {
  db::ColumnDef c;
  c.name = std::move(nome);
  c.type = tipo;
  c.size = dimensione;
  return c;
}

inline db::ColumnDef testo(std::string nome, int dimensione) {
  return colonna(std::move(nome), db::JetType::Text, dimensione);
}
inline db::ColumnDef siNo(std::string nome) {
  // A Jet Yes/No column never holds Null: a new row without a value is No (0).
  db::ColumnDef c = colonna(std::move(nome), db::JetType::Boolean);
  c.defaultValue = "0";
  return c;
}
inline db::ColumnDef byte(std::string nome) { return colonna(std::move(nome), db::JetType::Byte); }
inline db::ColumnDef intero(std::string nome) {
  return colonna(std::move(nome), db::JetType::Integer);
}
inline db::ColumnDef lungo(std::string nome) { return colonna(std::move(nome), db::JetType::Long); }
inline db::ColumnDef contatore(std::string nome) {
  return colonna(std::move(nome), db::JetType::Counter);
}
inline db::ColumnDef doppio(std::string nome) {
  return colonna(std::move(nome), db::JetType::Double);
}
inline db::ColumnDef dataOra(std::string nome) {
  return colonna(std::move(nome), db::JetType::DateTime);
}

inline db::ColumnDef richiesta(db::ColumnDef c) {
  c.required = true;
  return c;
}
inline db::ColumnDef predefinito(db::ColumnDef c, std::string valore) {
  c.defaultValue = std::move(valore);
  return c;
}
// Amounts of documents and staging rows start at zero.
inline db::ColumnDef importo(std::string nome) { return predefinito(doppio(std::move(nome)), "0"); }

inline db::IndexDef chiavePrimaria(std::string nome, std::vector<std::string> campi) {
  db::IndexDef i;
  i.name = std::move(nome);
  i.columns = std::move(campi);
  i.primary = true;
  i.unique = true;
  return i;
}
// The primary index that the program's own structure steps create is always named "ID";
// the tables of the shipped database carry Access's "PrimaryKey".
inline db::IndexDef chiaveID(std::vector<std::string> campi) {
  return chiavePrimaria("ID", std::move(campi));
}
inline db::IndexDef chiavePrimaryKey(std::vector<std::string> campi) {
  return chiavePrimaria("PrimaryKey", std::move(campi));
}

inline db::TableDef tabella(std::string nome, std::vector<db::ColumnDef> colonne,
                            std::vector<db::IndexDef> indici = {}) {
  db::TableDef t;
  t.name = std::move(nome);
  t.columns = std::move(colonne);
  t.indexes = std::move(indici);
  return t;
}

}  // namespace vordan::database::colonne
