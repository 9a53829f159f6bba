/*
 * Tests table structure functions: creating tables and reading their definitions back, changes
 * that rebuild a table, several changes made in one pass, and failures that must leave the table
 * untouched. The Structure fixture builds Corsi with a primary key on IdAttivita and a plain index
 * on CodAsse, fills four rows, and adds the view QryCorsi over the 2005 rows. `dump` writes rows
 * as text in rowid order, so tests compare data and row order before and after a change.
 * Table-driven tests start each case again by dropping the table and the view and calling SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "db_fixture.h"
#include "platform/db/failpoint.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

// The table's rows as text, column by column, in row order.
std::string dump(Connection& db, const std::string& table, const std::vector<std::string>& columns) {
  // Each column is wrapped in coalesce so a null reads "null", and columns are joined with '|'.
  // For {IdAttivita, CodAsse} the row with id 5 gives "5|null".
  std::string select;
  for (const auto& c : columns) select += (select.empty() ? "" : " || '|' || ") + ("coalesce(" + c + ", 'null')");
  std::string out;
  // The leading '' || makes the value text even for a single numeric column. Column and table
  // names go into the SQL as given.
  Statement rows = db.prepare("SELECT '' || " + select + " FROM " + table + " ORDER BY rowid");
  while (rows.step()) out += rows.column(0).asString() + "\n";
  return out;
}

std::vector<std::string> names(const std::vector<ColumnDef>& columns) {
  std::vector<std::string> out;
  for (const auto& c : columns) out.push_back(c.name);
  return out;
}

class Structure : public ::testing::Test {
 protected:
  void SetUp() override {
    // IdAttivita is required (the fourth argument of col). "Asse" is neither primary nor unique.
    createTable(f.db, {"Corsi",
                       {col("IdAttivita", JetType::Long, 0, true), col("DenCorso", JetType::Text, 50),
                        col("CodAsse", JetType::Text, 2), col("AnnGest", JetType::Text, 4)},
                       {{"PrimaryKey", {"IdAttivita"}, true, true}, {"Asse", {"CodAsse"}, false, false}}});
    // Row 5 carries a quote, a percent sign and a NULL CodAsse, so rebuilds must copy these as
    // they are.
    f.db.execute("INSERT INTO Corsi VALUES (7, 'Saldatura', '01', '2005'), (3, 'Cucina', '02', '2005'),"
                 " (5, 'O''Brien 50%', NULL, '2005'), (9, 'Informatica', '01', '2006')");
    // The row with id 5 is deleted and inserted again before `before` is taken, and dump orders by
    // rowid, so comparisons also cover the rows' order.
    f.db.execute("DELETE FROM Corsi WHERE IdAttivita = 5; INSERT INTO Corsi VALUES (5, 'O''Brien 50%', NULL, '2005')");
    // Three of the four rows are from 2005; every rebuild must leave this view counting three.
    f.db.execute("CREATE VIEW QryCorsi AS SELECT IdAttivita, AnnGest FROM Corsi WHERE AnnGest = '2005'");
    before = dump(f.db, "Corsi", {"IdAttivita", "DenCorso", "CodAsse", "AnnGest"});
  }
  // A case that set a fail hook and then stopped early must not leave it set for the next test.
  void TearDown() override { setFailHook({}); }
  DbFixture f;
  std::string before;
};

TEST_F(Structure, TablesAndColumnsReadBackAsDefined) {
  // One column of each JetType. X has size 16 and default 'N', and the primary key ID spans L and
  // X.
  createTable(f.db, {"Tipi",
                     {col("Si", JetType::Boolean), col("B", JetType::Byte), col("I", JetType::Integer),
                      col("L", JetType::Long, 0, true), col("C", JetType::Counter), col("M", JetType::Currency),
                      col("S", JetType::Single), col("D", JetType::Double), col("T", JetType::DateTime),
                      ColumnDef{"X", JetType::Text, 16, false, "'N'"}, col("Memo", JetType::Memo),
                      col("Bin", JetType::Binary)},
                     {{"ID", {"L", "X"}, true, true}}});
  // Looked up by an upper-case name, the table reports the name it was created with.
  const TableDef def = tableDef(f.db, "TIPI");
  EXPECT_EQ(def.name, "Tipi");
  const JetType types[] = {JetType::Boolean, JetType::Byte,   JetType::Integer,  JetType::Long,
                           JetType::Counter, JetType::Currency, JetType::Single, JetType::Double,
                           JetType::DateTime, JetType::Text,  JetType::Memo,     JetType::Binary};
  ASSERT_EQ(def.columns.size(), std::size(types));
  for (std::size_t i = 0; i < def.columns.size(); ++i) EXPECT_EQ(def.columns[i].type, types[i]) << i;
  // Index 9 is X, and index 3 is L, the only required column.
  EXPECT_EQ(def.columns[9].size, 16);
  EXPECT_EQ(def.columns[9].defaultValue, "'N'");
  EXPECT_TRUE(def.columns[3].required);
  ASSERT_EQ(def.indexes.size(), 1u);
  EXPECT_EQ(def.indexes[0].name, "ID");
  EXPECT_TRUE(def.indexes[0].primary);
  EXPECT_EQ(def.indexes[0].columns, (std::vector<std::string>{"L", "X"}));

  EXPECT_EQ(listTables(f.db), (std::vector<std::string>{"Corsi", "Tipi"}));  // no metadata tables
  EXPECT_TRUE(tableExists(f.db, "corsi"));
  // A view is not listed as a table.
  EXPECT_FALSE(tableExists(f.db, "QryCorsi"));
  EXPECT_TRUE(columnExists(f.db, "Corsi", "dencorso"));
  EXPECT_FALSE(columnExists(f.db, "Corsi", "Manca"));
  // Recreating an existing table is refused, and listing the columns of a missing table fails with
  // ObjectNotFound.
  EXPECT_EQ(errorNumber([&] { createTable(f.db, def); }), errors::TableExists);
  EXPECT_EQ(errorNumber([&] { listColumns(f.db, "Manca"); }), errors::ObjectNotFound);
}

TEST_F(Structure, ColumnChangesKeepEveryRow) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(Connection&)> change;
    Names columns;           // the table's columns afterwards
    Names keptOld, keptNew;  // old columns, before and after (renamed)
    std::string added;       // a new column ("" for none) and its values
    std::string addedValues;
  };
  const Names old = {"IdAttivita", "DenCorso", "CodAsse", "AnnGest"};
  // A column added without values reads null on all four existing rows, even with a default, which
  // applies to new rows only. A required column with default 0 gets 0, and a counter numbers the
  // rows 1 to 4 in rowid order.
  const std::string fourNulls = "null\nnull\nnull\nnull\n";
  const Case cases[] = {
      {"add at an ordinal", [](Connection& db) { addColumn(db, "Corsi", col("ProgrAttivita", JetType::Text, 11), 1); },
       {"IdAttivita", "ProgrAttivita", "DenCorso", "CodAsse", "AnnGest"}, old, old, "ProgrAttivita", fourNulls},
      {"add at the end, default for new rows only",
       [](Connection& db) { addColumn(db, "Corsi", ColumnDef{"Flag", JetType::Text, 1, false, "'N'"}); },
       {"IdAttivita", "DenCorso", "CodAsse", "AnnGest", "Flag"}, old, old, "Flag", fourNulls},
      {"add a required column with a default",
       [](Connection& db) { addColumn(db, "Corsi", ColumnDef{"TipoPOR", JetType::Byte, 0, true, "0"}, 0); },
       {"TipoPOR", "IdAttivita", "DenCorso", "CodAsse", "AnnGest"}, old, old, "TipoPOR", "0\n0\n0\n0\n"},
      {"rename", [](Connection& db) { renameColumn(db, "Corsi", "codasse", "Asse"); },
       {"IdAttivita", "DenCorso", "Asse", "AnnGest"}, old, {"IdAttivita", "DenCorso", "Asse", "AnnGest"}, "", ""},
      {"resize", [](Connection& db) { resizeColumn(db, "Corsi", "CodAsse", 10); }, old, old, old, "", ""},
      {"drop", [](Connection& db) { dropColumn(db, "Corsi", "DenCorso"); }, {"IdAttivita", "CodAsse", "AnnGest"},
       {"IdAttivita", "CodAsse", "AnnGest"}, {"IdAttivita", "CodAsse", "AnnGest"}, "", ""},
      {"replace the primary key", [](Connection& db) { setPrimaryKey(db, "Corsi", {"DenCorso"}); }, old, old, old, "", ""},
      {"add a counter", [](Connection& db) { addCounter(db, "Corsi", "Contatore", 0); },
       {"Contatore", "IdAttivita", "DenCorso", "CodAsse", "AnnGest"}, old, old, "Contatore", "1\n2\n3\n4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is dropped too because SetUp creates it again. SetUp also refreshes `before`.
    f.db.execute("DROP TABLE Corsi; DROP VIEW QryCorsi");
    Structure::SetUp();
    const std::string kept = dump(f.db, "Corsi", c.keptOld);
    c.change(f.db);
    EXPECT_EQ(names(listColumns(f.db, "Corsi")), c.columns);
    // The kept columns, read under their new names, must hold exactly the values dumped before the
    // change.
    EXPECT_EQ(dump(f.db, "Corsi", c.keptNew), kept);
    if (!c.added.empty()) {
      EXPECT_EQ(dump(f.db, "Corsi", {c.added}), c.addedValues);
    }
    Recordset view;  // the stored query over the table survives the rebuild
    view.open(f.db, "QryCorsi");
    // The view still counts its three 2005 rows.
    EXPECT_EQ(view.recordCount(), 3);
  }
}

TEST_F(Structure, ChangesKeepTheirRulesIndexesAndCounters) {
  resizeColumn(f.db, "Corsi", "CodAsse", 10);
  EXPECT_EQ(listColumns(f.db, "Corsi")[2].size, 10);
  // Ten characters fit the new size; eleven are refused.
  f.db.execute("UPDATE Corsi SET CodAsse = '0123456789' WHERE IdAttivita = 7");
  EXPECT_EQ(errorNumber([&] { f.db.execute("UPDATE Corsi SET CodAsse = '01234567890'"); }), errors::FieldTooSmall);

  // After the rename the Asse index covers the renamed column. The primary key still refuses a
  // second 7, and a column in an index cannot be dropped.
  renameColumn(f.db, "Corsi", "CodAsse", "Asse");
  const auto indexes = listIndexes(f.db, "Corsi");
  ASSERT_EQ(indexes.size(), 2u);
  EXPECT_EQ(indexes[0].name, "PrimaryKey");
  EXPECT_EQ(indexes[1].columns, std::vector<std::string>{"Asse"});
  EXPECT_EQ(errorNumber([&] { f.db.execute("INSERT INTO Corsi (IdAttivita) VALUES (7)"); }), errors::DuplicateKey);
  EXPECT_EQ(errorNumber([&] { dropColumn(f.db, "Corsi", "Asse"); }), errors::FieldInIndex);

  // Numbers the four rows 1 to 4. The row numbered 4 is then deleted.
  addCounter(f.db, "Corsi", "Contatore");
  f.db.execute("DELETE FROM Corsi WHERE Contatore = 4");
  addColumn(f.db, "Corsi", col("Nuovo", JetType::Long), 0);  // a rebuild with the counter kept
  f.db.execute("INSERT INTO Corsi (IdAttivita) VALUES (11)");
  // The counter's next value survives the rebuild, so the freed 4 is not handed out again.
  EXPECT_EQ(f.db.scalar("SELECT Contatore FROM Corsi WHERE IdAttivita = 11").asInteger(), 5);  // not 4 again
}

// The table as a reader meets it: each column with its rules, the indexes, every row in
// order, with a row `insert` adds (the defaults).
std::string describe(Connection& db, const std::string& insert) {
  // Each column gives name, numeric type/size, and whether it is required and has a default. Each
  // index gives its flags and columns. Then comes every row, including the one `insert` adds, so
  // two descriptions match only if structure, defaults and data all match.
  const TableDef def = tableDef(db, "Corsi");
  std::string out;
  std::vector<std::string> columns;
  for (const ColumnDef& c : def.columns) {
    out += c.name + " " + std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.size) +
           (c.required ? " required" : "") + (c.defaultValue ? " =" + *c.defaultValue : "") + "\n";
    columns.push_back(c.name);
  }
  for (const IndexDef& i : def.indexes) {
    out += i.name + (i.primary ? " primary" : "") + (i.unique ? " unique" : "") + ":";
    for (const std::string& c : i.columns) out += " " + c;
    out += "\n";
  }
  db.execute(insert);
  return out + dump(db, "Corsi", columns);
}

TEST_F(Structure, SeveralChangesInOnePassEndAsTheSingleOperationsDo) {
  const ColumnDef anno = col("AnnoCif", JetType::Text, 4);
  const ColumnDef flag{"Flag", JetType::Text, 1, false, "'N'"};
  const ColumnDef si{"Si", JetType::Boolean, 0, false, "0"};
  const ColumnDef nota = col("Nota", JetType::Text, 10);
  const ColumnDef tipo{"TipoPOR", JetType::Byte, 0, true, "0"};
  struct Case {
    const char* what;
    // Each new column has an optional position and an optional value for existing rows, plus an
    // optional new primary key.
    TableChanges changes;
    std::function<void(Connection&)> oneByOne;
    std::string firstRow;  // the first row's new columns, in the table's order
    // Leaves the new columns out, so their defaults and required rules show in the added row.
    std::string insert = "INSERT INTO Corsi (IdAttivita, DenCorso) VALUES (20, 'Nuovo')";
  };
  // In the first case the positions apply in turn: AnnoCif goes to 1, then Nota to 2, so the table
  // order is AnnoCif, Nota, ..., Flag, and the first row reads "2005||null". In the second case
  // Si's position 9 lies past the end, and the single operations add it at the end. In the third
  // case the counter at 0 precedes TipoPOR, giving "1|0|S".
  const Case cases[] = {
      {"columns at their places, with values, and a key over one of them",
       {{{anno, 1, Variant("2005")}, {flag, std::nullopt, std::nullopt}, {nota, 2, Variant("")}},
        IndexDef{"PrimaryKey", {"IdAttivita", "annocif"}, true, true}},
       [&](Connection& db) {
         addColumn(db, "Corsi", anno, 1);
         db.execute("UPDATE Corsi SET AnnoCif = '2005'");
         addColumn(db, "Corsi", flag);
         addColumn(db, "Corsi", nota, 2);
         db.execute("UPDATE Corsi SET Nota = ''");
         setPrimaryKey(db, "Corsi", {"IdAttivita", "AnnoCif"}, "PrimaryKey");
       },
       "2005||null", "INSERT INTO Corsi (IdAttivita, AnnoCif) VALUES (20, '2006')"},
      {"columns at the end, added in place",
       {{{flag, std::nullopt, std::nullopt}, {si, 9, std::nullopt}, {nota, std::nullopt, Variant("-")},
         {tipo, std::nullopt, std::nullopt}},
        std::nullopt},
       [&](Connection& db) {
         for (const ColumnDef& c : {flag, si, nota, tipo}) addColumn(db, "Corsi", c);
         db.execute("UPDATE Corsi SET Nota = '-'");
       },
       "null|null|-|0"},
      {"a required column and a counter among them",
       {{{tipo, 0, std::nullopt}, {col("Contatore", JetType::Counter), 0, std::nullopt},
         {flag, std::nullopt, Variant("S")}},
        std::nullopt},
       [&](Connection& db) {
         addColumn(db, "Corsi", tipo, 0);
         addCounter(db, "Corsi", "Contatore", 0);
         addColumn(db, "Corsi", flag);
         db.execute("UPDATE Corsi SET Flag = 'S'");
       },
       "1|0|S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both paths start from the same fixture. The single operations give the expected description,
    // which the one-pass change must reproduce.
    f.db.execute("DROP TABLE Corsi; DROP VIEW QryCorsi");
    Structure::SetUp();
    c.oneByOne(f.db);
    const std::string expected = describe(f.db, c.insert);

    f.db.execute("DROP TABLE Corsi; DROP VIEW QryCorsi");
    Structure::SetUp();
    changeTable(f.db, "Corsi", c.changes);
    EXPECT_EQ(describe(f.db, c.insert), expected);
    std::vector<std::string> added;
    for (const NewColumn& n : c.changes.columns) added.push_back(n.column.name);
    std::vector<std::string> inOrder;
    for (const std::string& name : names(listColumns(f.db, "Corsi")))
      if (std::find(added.begin(), added.end(), name) != added.end()) inOrder.push_back(name);
    // Only the first row is checked; the +1 includes its newline.
    EXPECT_EQ(dump(f.db, "Corsi", inOrder).substr(0, c.firstRow.size() + 1), c.firstRow + "\n");
  }
}

TEST_F(Structure, AFailureMidwayLeavesTheTableAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Connection&)> change;
    long expected;
  };
  const auto failAt = [](const char* step) {
    setFailHook([step](std::string_view at) {
      if (at == step) throw DbError(errors::ProviderError, "guasto simulato");
    });
  };
  // 'Saldatura' is longer than 5. AnnGest repeats '2005'. Row 5 has a NULL CodAsse. "dencorso"
  // matches DenCorso regardless of case. X gets 1 on every row, so a key over it repeats. "ab"
  // exceeds a size of 1.
  const Case cases[] = {
      {"shrinking below the data", [](Connection& db) { resizeColumn(db, "Corsi", "DenCorso", 5); }, errors::FieldTooSmall},
      {"a key the rows repeat (fails after the rename)",
       [](Connection& db) { setPrimaryKey(db, "Corsi", {"AnnGest"}); }, errors::DuplicateKey},
      {"a key over Null", [](Connection& db) { setPrimaryKey(db, "Corsi", {"CodAsse"}); }, errors::NullInPrimaryKey},
      {"failure after the copy", [&](Connection& db) { failAt("rebuild:copied"); addColumn(db, "Corsi", col("X", JetType::Long), 0); },
       errors::ProviderError},
      {"failure after the drop", [&](Connection& db) { failAt("rebuild:dropped"); dropColumn(db, "Corsi", "AnnGest"); },
       errors::ProviderError},
      {"failure at the end", [&](Connection& db) { failAt("rebuild:done"); addCounter(db, "Corsi", "C"); },
       errors::ProviderError},
      {"a column that exists", [](Connection& db) { addColumn(db, "Corsi", col("dencorso", JetType::Long)); },
       errors::FieldDefinedTwice},
      {"a key the rows repeat, with new columns",
       [](Connection& db) {
         changeTable(db, "Corsi",
                     {{{col("X", JetType::Long), 0, Variant(1)}},
                      IndexDef{"PrimaryKey", {"X"}, true, true}});
       },
       errors::DuplicateKey},
      {"a value too long for a column added in place",
       [](Connection& db) {
         changeTable(db, "Corsi",
                     {{{col("Y", JetType::Text, 1), std::nullopt, Variant("ab")}}, std::nullopt});
       },
       errors::FieldTooSmall},
  };
  // Taken once: each case runs on the table the previous case left, which must still equal the
  // original.
  const TableDef definition = tableDef(f.db, "Corsi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(errorNumber([&] { c.change(f.db); }), c.expected);
    setFailHook({});
    const TableDef after = tableDef(f.db, "Corsi");
    EXPECT_EQ(names(after.columns), names(definition.columns));
    EXPECT_EQ(after.indexes.size(), definition.indexes.size());
    EXPECT_EQ(dump(f.db, "Corsi", {"IdAttivita", "DenCorso", "CodAsse", "AnnGest"}), before);
    EXPECT_EQ(listTables(f.db), std::vector<std::string>{"Corsi"});  // no half-built table
    // No transaction is left open by the failed change.
    EXPECT_EQ(f.db.transactionDepth(), 0);
    // A duplicate 7 is still refused, so the primary key survived.
    EXPECT_EQ(errorNumber([&] { f.db.execute("INSERT INTO Corsi (IdAttivita) VALUES (7)"); }), errors::DuplicateKey);
  }
}

TEST_F(Structure, IndexesAreCreatedAndDroppedByTheirTableAndName) {
  // "Anno" is also used for an index on Altra, so index names are scoped by table.
  createIndex(f.db, "Corsi", {"Anno", {"AnnGest", "CodAsse"}, false, false});
  createTable(f.db, {"Altra", {col("AnnGest", JetType::Text, 4)}, {{"Anno", {"AnnGest"}, false, true}}});
  // PrimaryKey, Asse and Anno.
  EXPECT_EQ(listIndexes(f.db, "Corsi").size(), 3u);
  // "anno" collides with "Anno" regardless of case.
  EXPECT_EQ(errorNumber([&] { createIndex(f.db, "Corsi", {"anno", {"DenCorso"}, false, false}); }), errors::ObjectExists);
  dropIndex(f.db, "Corsi", "Anno");
  // Dropping Corsi's Anno leaves Altra's.
  EXPECT_EQ(listIndexes(f.db, "Altra").size(), 1u);
  dropIndex(f.db, "Corsi", "PrimaryKey");
  f.db.execute("INSERT INTO Corsi (IdAttivita, DenCorso) VALUES (7, 'Saldatura bis')");  // no longer unique
  // The primary key was dropped above, so a second drop finds nothing.
  EXPECT_EQ(errorNumber([&] { dropIndex(f.db, "Corsi", "PrimaryKey"); }), errors::ItemNotFound);
  // A new primary key over DenCorso is accepted, since its values are distinct even after the
  // extra row; the listing puts it first.
  createIndex(f.db, "Corsi", {"ID", {"DenCorso"}, true, true});
  EXPECT_TRUE(listIndexes(f.db, "Corsi")[0].primary);
}

}  // namespace
}  // namespace vordan::db::testing
