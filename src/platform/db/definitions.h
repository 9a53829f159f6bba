#pragma once
// Structure definitions as data: what a table, a column, an index, a relation and a
// stored query are, in the terms of the Jet engine the program was written for. The
// database layer creates and alters tables from them; the schema is written with them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vordan::db {

// Jet's column types. Counter is a Long filled by the engine (AUTOINCREMENT).
enum class JetType { Boolean, Byte, Integer, Long, Counter, Currency, Single, Double,
                     DateTime, Text, Memo, Binary };

struct ColumnDef {
  std::string name;
  JetType type = JetType::Text;
  int size = 0;                              // characters, for Text; 0 otherwise
  bool required = false;                     // NOT NULL
  std::optional<std::string> defaultValue;   // an SQL literal, as SQLite reads it
};

struct IndexDef {
  std::string name;                  // primary indexes are named "ID"
  std::vector<std::string> columns;
  bool primary = false;
  bool unique = false;
};

struct TableDef {
  std::string name;
  std::vector<ColumnDef> columns;
  std::vector<IndexDef> indexes;
};

// A relation between a primary table and a foreign table; cascadeDelete removes the
// foreign rows with their primary row. A relation that is not enforced only documents a
// join: it refuses nothing and cascades nothing.
struct RelationDef {
  std::string name;
  std::string table;         // primary (one) side
  std::string foreignTable;  // many side
  std::vector<std::pair<std::string, std::string>> fields;  // (primary, foreign)
  bool cascadeDelete = false;
  bool cascadeUpdate = false;
  bool enforced = true;
};

// A stored query, kept as a view; `columns` are the names its readers use (a view over
// a join names them explicitly where Jet would expose Table.Col).
struct QueryDef {
  std::string name;
  std::vector<std::string> columns;
  std::string sql;  // SQLite's dialect; the SELECT the view stands for
};

}  // namespace vordan::db
