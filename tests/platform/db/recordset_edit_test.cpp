/*
 * Tests that a Recordset writes each edit straight to the table: addNew inserts and reads back the
 * counter and the column defaults, moving off an edited row saves it, an update is refused with
 * RowChanged when another connection changed or deleted the row's shown values since the read,
 * deleteCurrent leaves the row current until the next move, a failed update keeps the edit
 * pending, and only columns of one base table can be set. Each test starts from a fresh fixture
 * whose Quote table holds q1, q2 and q3, each with Descr 'iniziale' and Importo 10.
 */
#include <gtest/gtest.h>

#include <functional>

#include "db_fixture.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

class RecordsetEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    createTable(f.db, {"Quote",
                       {col("Contatore", JetType::Counter), col("Codice", JetType::Text, 6, true),
                        col("Descr", JetType::Text, 50), col("Importo", JetType::Double),
                        ColumnDef{"Stato", JetType::Text, 1, false, "'N'"}},
                       {{"ID", {"Codice"}, true, true}}});
    // Codice is the unique key here, which the DuplicateKey case below relies on; Contatore
    // numbers these three rows 1 to 3.
    for (const char* code : {"q1", "q2", "q3"})
      f.db.execute("INSERT INTO Quote (Codice, Descr, Importo) VALUES (?1, 'iniziale', 10)", {code});
  }
  // Reads the stored value straight from the connection, past any recordset; the column is pasted
  // into the SQL, so an expression such as count(*) works too.
  Variant stored(const std::string& column, const std::string& code) {
    return f.db.scalar("SELECT " + column + " FROM Quote WHERE Codice = ?1", {code});
  }
  DbFixture f;
};

TEST_F(RecordsetEditing, AddNewInsertsAtOnceAndReadsTheCounterAndDefaultsBack) {
  Recordset rs;
  rs.open(f.db, "SELECT * FROM Quote WHERE Importo > 5");
  // The filter leaves only q2 visible before the new row is added.
  rs.setFilter("Codice = 'q2'");
  rs.addNew();
  EXPECT_EQ(rs.editMode(), Recordset::EditMode::Adding);
  rs.setField("Codice", "n1");  // does not pass the filter: goes into the table anyway
  rs.setField("Descr", "O'Brien 50% a*b x_y");
  rs.setField("Importo", 1);
  rs.update();
  // Three rows came before, so the counter gives the new one 4.
  EXPECT_EQ(rs.field("Contatore").asInteger(), 4);
  EXPECT_EQ(rs.field("Stato").asString(), "N");  // the default, as stored
  EXPECT_TRUE(rs.field("Importo").isDouble());   // as stored: a Double
  // q2 plus the added row, which stays in the set though it fails the filter.
  EXPECT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(stored("Descr", "n1").asString(), "O'Brien 50% a*b x_y");
  EXPECT_EQ(stored("Contatore", "n1").asInteger(), 4);
  // With '=' the quote is doubled and '%', '*' and '_' are plain characters, so only the new row
  // matches.
  rs.setFilter("Descr = 'O''Brien 50% a*b x_y'");  // matched literally
  EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(RecordsetEditing, EditsAreWrittenAtOnceWhileTheWalkSeesItsSnapshot) {
  Recordset rs;
  // q4 is inserted after the open, so the walk sees only q1, q2 and q3 and q4 keeps its 10.
  rs.open(f.db, "SELECT Contatore, Codice, Importo FROM Quote ORDER BY Codice");
  f.db.execute("INSERT INTO Quote (Codice, Importo) VALUES ('q4', 10)");  // after the snapshot
  int walked = 0;
  // Each pass saves the edit by moving off, comes back to check the stored 11, then the loop's own
  // moveNext goes on.
  for (; !rs.eof(); rs.moveNext(), ++walked) {
    rs.setField("Importo", rs.field("Importo").asDouble() + 1);  // starts an edit
    rs.moveNext();  // moving off the row saves it
    rs.movePrevious();
    EXPECT_EQ(stored("Importo", rs.field("Codice").asString()).asDouble(), 11);
  }
  EXPECT_EQ(walked, 3);
  EXPECT_EQ(stored("Importo", "q4").asDouble(), 10);
  rs.moveFirst();
  rs.edit();
  rs.setField("Importo", 99);
  rs.update();
  // update also refreshes the snapshot's value.
  EXPECT_EQ(rs.field("Importo").asDouble(), 99);
  EXPECT_EQ(stored("Importo", "q1").asDouble(), 99);
  EXPECT_EQ(stored("Descr", "q1").asString(), "iniziale");  // columns not shown stay
}

TEST_F(RecordsetEditing, AnEditOfARowChangedByAnotherUserIsRefused) {
  struct Case {
    const char* what;
    const char* otherUser;  // run on the second connection after the read
    long expected;
  };
  // Any change to a shown column of the row, down to letter case, or its deletion is refused;
  // changes to another row or to an unselected column are not.
  const Case cases[] = {
      {"same column changed", "UPDATE Quote SET Importo = 20 WHERE Codice = 'q1'", errors::RowChanged},
      {"other column changed", "UPDATE Quote SET Descr = 'altra' WHERE Codice = 'q1'", errors::RowChanged},
      {"letter case changed", "UPDATE Quote SET Descr = 'INIZIALE' WHERE Codice = 'q1'", errors::RowChanged},
      {"row deleted", "DELETE FROM Quote WHERE Codice = 'q1'", errors::RowChanged},
      {"another row changed", "UPDATE Quote SET Importo = 20 WHERE Codice = 'q2'", 0},
      {"a column not shown changed", "UPDATE Quote SET Stato = 'S' WHERE Codice = 'q1'", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture per case, with Quote's definition copied from f, so each case starts from
    // the same two rows.
    DbFixture g;
    createTable(g.db, tableDef(f.db, "Quote"));
    g.db.execute("INSERT INTO Quote (Codice, Descr, Importo) VALUES ('q1', 'iniziale', 10), ('q2', 'iniziale', 10)");
    Recordset rs;
    rs.open(g.db, "SELECT Codice, Descr, Importo FROM Quote ORDER BY Codice");
    Connection other;
    // A second connection to the same file plays the other user.
    other.open(g.file, kPassword);
    other.execute(c.otherUser);
    rs.setField("Importo", 30);
    EXPECT_EQ(errorNumber([&] { rs.update(); }), c.expected);
    // Exactly one row at 30 means the edit was written.
    const bool written = g.db.scalar("SELECT count(*) FROM Quote WHERE Importo = 30").asInteger() == 1;
    EXPECT_EQ(written, c.expected == 0);
    if (c.expected != 0) {
      // After a refusal the edit stays pending; cancelUpdate puts back the read value 10.
      EXPECT_EQ(rs.editMode(), Recordset::EditMode::Editing);  // the user may cancel or retry
      rs.cancelUpdate();
      EXPECT_EQ(rs.field("Importo").asDouble(), 10);
    }
  }
}

// A table without a key, read with its row id: each row written is found by that id, the
// two identical rows stay apart, and a row changed by another user is still refused.
TEST_F(RecordsetEditing, TheRowIdFindsARowOfATableWithoutKey) {
  // No index is given, so the two rows with Riga 1 cannot be told apart by their values.
  createTable(f.db, {"Appoggio", {col("Riga", JetType::Long), col("Esito", JetType::Text, 20)}, {}});
  f.db.execute("INSERT INTO Appoggio (Riga) VALUES (1), (1), (2)");
  Recordset rs;
  rs.open(f.db, "SELECT rowid, * FROM Appoggio ORDER BY rowid");
  rs.setField("Esito", "primo");
  rs.update();
  rs.moveNext();
  rs.setField("Esito", "secondo");
  rs.update();
  // Only the first two rows got their text; the third still has Null, shown as '-'.
  EXPECT_EQ(f.db.scalar("SELECT group_concat(coalesce(Esito, '-'), ',') FROM (SELECT Esito FROM Appoggio ORDER BY rowid)")
                .asString(),
            "primo,secondo,-");
  rs.moveNext();
  Connection other;
  other.open(f.file, kPassword);
  // Changes the third row, the current one, after it was read.
  other.execute("UPDATE Appoggio SET Riga = 3 WHERE Riga = 2");
  rs.setField("Esito", "terzo");
  EXPECT_EQ(errorNumber([&] { rs.update(); }), errors::RowChanged);
}

TEST_F(RecordsetEditing, DeleteRemovesTheRowWhichStaysCurrentUntilTheNextMove) {
  Recordset rs;
  rs.open(f.db, "SELECT * FROM Quote ORDER BY Codice");
  // q2 is current; its deletion reaches the table at once.
  rs.moveNext();
  rs.deleteCurrent();
  EXPECT_EQ(stored("count(*)", "q2").asInteger(), 0);
  EXPECT_EQ(errorNumber([&] { rs.field("Codice"); }), errors::NoCurrentRecord);
  EXPECT_FALSE(rs.eof());
  rs.moveNext();
  EXPECT_EQ(rs.field("Codice").asString(), "q3");
  rs.deleteCurrent();  // the last row: EOF comes with the next move, not before
  EXPECT_FALSE(rs.eof());
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  // Of the three rows two were deleted, and they leave the count as well as the table.
  EXPECT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Quote").asInteger(), 1);
}

TEST_F(RecordsetEditing, AFailedUpdateKeepsTheEditAndChangesNothing) {
  Recordset rs;
  // A plain table name opens the whole table; q1 is current.
  rs.open(f.db, "Quote");
  // Descr holds at most 50 characters, so 51 overflows.
  rs.setField("Descr", std::string(51, 'x'));
  EXPECT_EQ(errorNumber([&] { rs.update(); }), errors::FieldTooSmall);
  EXPECT_EQ(rs.editMode(), Recordset::EditMode::Editing);
  rs.cancelUpdate();
  rs.addNew();
  rs.setField("Codice", "q2");
  // The same pending add is kept, so changing Codice and calling update again inserts q9.
  EXPECT_EQ(errorNumber([&] { rs.update(); }), errors::DuplicateKey);
  rs.setField("Codice", "q9");
  rs.setField("Importo", Variant(Null{}));
  rs.update();
  // Three first rows plus q9; the failed tries added nothing.
  EXPECT_EQ(rs.recordCount(), 4);
  EXPECT_EQ(stored("Descr", "q1").asString(), "iniziale");
  EXPECT_TRUE(stored("Importo", "q9").isNull());
}

TEST_F(RecordsetEditing, OnlyTheBaseTableIsWritten) {
  f.db.execute("CREATE TABLE Note (Codice TEXT, Testo TEXT); INSERT INTO Note VALUES ('q1', 'nota')");
  const std::string join = "SELECT Quote.Codice, Quote.Importo, Note.Testo FROM Quote JOIN Note ON Note.Codice = Quote.Codice";
  Recordset both;
  both.open(f.db, join);
  // A join without a named base table gives no writable column.
  EXPECT_EQ(errorNumber([&] { both.setField("Importo", 1); }), errors::NotUpdatable);
  Recordset based;
  // Naming Quote as the base table makes its columns writable, while Note's stay read-only.
  based.open(f.db, join, {}, "Quote");
  based.setField("Importo", 55);
  based.update();
  EXPECT_EQ(stored("Importo", "q1").asDouble(), 55);
  EXPECT_EQ(errorNumber([&] { based.setField("Testo", "x"); }), errors::NotUpdatable);
  based.cancelUpdate();
  Recordset computed;
  // A computed column belongs to no table, so it cannot be set.
  computed.open(f.db, "SELECT Codice, Importo * 2 AS Doppio FROM Quote");
  EXPECT_EQ(errorNumber([&] { computed.setField("Doppio", 1); }), errors::NotUpdatable);
}

}  // namespace
}  // namespace vordan::db::testing
