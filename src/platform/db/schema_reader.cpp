#include "platform/db/schema_reader.h"

#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/jet_types.h"
#include "platform/db/metadata.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"

namespace vordan::db::detail {

namespace {

// A type declared by SQL the layer did not write, judged as SQLite judges its affinity.
JetType typeByAffinity(const std::string& declared) {
  // The tests run in SQLite's order, so the first match decides: "VARCHAR(20)" gives Memo,
  // "BIGINT" gives Long, no type gives Binary, and "DECIMAL" or "REAL" give Double.
  const std::string upper = upperAscii(declared);
  if (upper.find("INT") != std::string::npos) return JetType::Long;
  if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
      upper.find("TEXT") != std::string::npos)
    return JetType::Memo;
  if (upper.empty() || upper.find("BLOB") != std::string::npos) return JetType::Binary;
  return JetType::Double;
}

std::string textColumn(const Statement& statement, int index) {
  const Variant value = statement.column(index);
  return value.isString() ? value.asString() : std::string();
}

}  // namespace

std::string sqliteIndexName(std::string_view table, std::string_view index, bool primary) {
  // Example: table Orders with index ByDate, not primary, gives "ix:Orders.ByDate".
  return std::string(primary ? "pk:" : "ix:") + std::string(table) + "." + std::string(index);
}

std::string requireTable(const SessionPtr& session, std::string_view table) {
  const auto name = storedName(session, "table", table);
  if (!name || isInternalTable(*name)) throw makeError(errors::ObjectNotFound, std::string(table));
  return *name;
}

std::vector<ColumnDef> readColumns(const SessionPtr& session, std::string_view table) {
  struct Row {
    ColumnDef column;
    std::string declared;
    int pk;
  };
  std::vector<Row> rows;
  Statement info(session, "PRAGMA table_info(" + quoteIdent(table) + ")");
  while (info.step()) {
    Row row;
    row.column.name = textColumn(info, 1);
    row.declared = textColumn(info, 2);
    // table_info's columns are cid, name, type, notnull, dflt_value and pk. The default is kept as
    // its SQL text, and pk is the column's position in the key, 0 when it is outside it.
    row.column.required = info.column(3).asInteger() != 0;
    const Variant defaultValue = info.column(4);
    if (defaultValue.isString()) row.column.defaultValue = defaultValue.asString();
    row.pk = static_cast<int>(info.column(5).asInteger());
    rows.push_back(std::move(row));
  }
  const auto keyColumns = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.pk > 0; });
  std::vector<ColumnDef> columns;
  for (Row& row : rows) {
    // Only the sole column of a one-column key can be a rowid alias; with a two-column key,
    // neither column is.
    const bool rowidAlias = keyColumns == 1 && row.pk == 1;
    if (const auto type = jetTypeOf(row.declared, rowidAlias)) {
      row.column.type = type->type;
      row.column.size = type->size;
    } else {
      row.column.type = typeByAffinity(row.declared);
    }
    // A Counter column is reported as not required even when it is declared NOT NULL.
    if (row.column.type == JetType::Counter) row.column.required = false;
    columns.push_back(std::move(row.column));
  }
  return columns;
}

std::vector<IndexDef> readIndexes(const SessionPtr& session, std::string_view table) {
  std::vector<IndexDef> indexes;
  std::vector<std::string> sqliteNames;
  {
    Statement list(session, "PRAGMA index_list(" + quoteIdent(table) + ")");
    while (list.step()) {
      const std::string name = textColumn(list, 1);
      IndexDef index;
      index.unique = list.column(2).asInteger() != 0;
      // The name is ours when it is the prefix, then the table (in any case), a dot and a
      // non-empty rest. For table Orders, "ix:Orders.ByDate" has 16 characters against the 10
      // needed, its dot at position 9, and gives the name ByDate.
      const bool ours = name.size() > table.size() + 4 && (name.compare(0, 3, "pk:") == 0 ||
                                                           name.compare(0, 3, "ix:") == 0) &&
                        iequals(std::string_view(name).substr(3, table.size()), table) &&
                        name[3 + table.size()] == '.';
      // Other indexes are primary only when SQLite made them for a PRIMARY KEY constraint (origin
      // "pk").
      index.primary = ours ? name.compare(0, 3, "pk:") == 0 : textColumn(list, 3) == "pk";
      index.name = ours ? name.substr(4 + table.size()) : name;
      indexes.push_back(std::move(index));
      sqliteNames.push_back(name);
    }
  }
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    struct Part {
      long long seq;
      std::string column;
    };
    std::vector<Part> parts;
    Statement info(session, "PRAGMA index_info(" + quoteIdent(sqliteNames[i]) + ")");
    while (info.step()) parts.push_back({info.column(0).asInteger(), textColumn(info, 2)});
    // index_info's seqno puts the columns in key order.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.seq < b.seq; });
    for (Part& part : parts) indexes[i].columns.push_back(std::move(part.column));
  }
  // The primary index comes first, then the others by name without regard to ASCII case.
  std::sort(indexes.begin(), indexes.end(), [](const IndexDef& a, const IndexDef& b) {
    if (a.primary != b.primary) return a.primary;
    return lowerAscii(a.name) < lowerAscii(b.name);
  });
  return indexes;
}

TableDef readTableDef(const SessionPtr& session, std::string_view table) {
  TableDef def;
  def.name = requireTable(session, table);
  def.columns = readColumns(session, def.name);
  def.indexes = readIndexes(session, def.name);
  return def;
}

}  // namespace vordan::db::detail
