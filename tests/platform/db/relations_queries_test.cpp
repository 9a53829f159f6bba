/*
 * Tests relations between tables and stored queries through the structure functions. The Relations
 * fixture builds ElencoGiustif, whose primary key spans GrupOpe, Operatore and
 * ProgrGiustificativo, and GiustifCorsi, which refers to it by the same three columns, then seeds
 * three documents and four shares. Each test creates a relation with createRelation and checks
 * through errorNumber which inserts, updates and deletes are refused, cascaded or allowed. Later
 * tests cover listing and dropping relations, their survival when a table is rebuilt, and views
 * stored as queries.
 */
#include <gtest/gtest.h>

#include "db_fixture.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

// Documents and their cost shares, keyed as the program keys them.
class Relations : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three-column primary key is what the relation's three field pairs point at.
    createTable(f.db, {"ElencoGiustif",
                       {col("GrupOpe", JetType::Text, 1), col("Operatore", JetType::Long),
                        col("ProgrGiustificativo", JetType::Text, 6), col("Descrizione", JetType::Text, 200)},
                       {{"PrimaryKey", {"GrupOpe", "Operatore", "ProgrGiustificativo"}, true, true}}});
    // No index at all, and CodGiustificativo is a Counter, so every insert below leaves it out.
    createTable(f.db, {"GiustifCorsi",
                       {col("GrupOpe", JetType::Text, 1), col("Operatore", JetType::Long),
                        col("ProgrGiustificativo", JetType::Text, 6), col("IdAttivita", JetType::Long),
                        col("CodGiustificativo", JetType::Counter)},
                       {}});
    // Operator 1's document 000001 has two shares (activities 10 and 11), its 000002 has one, and
    // the 'a'/2 document has one: four shares in all.
    f.db.execute("INSERT INTO ElencoGiustif VALUES ('A', 1, '000001', 'uno'), ('A', 1, '000002', 'due'),"
                 " ('a', 2, '000001', 'altro operatore');"
                 "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita) VALUES"
                 " ('A', 1, '000001', 10), ('A', 1, '000001', 11), ('A', 1, '000002', 10), ('a', 2, '000001', 10)");
  }
  // Both cascade flags follow `cascade`; the first test shows they cover delete and update. The
  // last flag is the one listed back as `enforced`.
  RelationDef documentsShares(bool cascade) {
    return {"ElencoGiustifGiustifCorsi", "ElencoGiustif", "GiustifCorsi",
            {{"GrupOpe", "GrupOpe"}, {"Operatore", "Operatore"}, {"ProgrGiustificativo", "ProgrGiustificativo"}},
            cascade, cascade, true};
  }
  long long shares() { return f.db.scalar("SELECT count(*) FROM GiustifCorsi").asInteger(); }
  // Returns the error number of an insert of a share for 'A'/1 with the given progressive, or 0
  // when it is accepted.
  long insertShare(const char* progr) {
    return errorNumber([&] {
      f.db.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo) VALUES ('A', 1, ?1)", {progr});
    });
  }
  DbFixture f;
};

TEST_F(Relations, CascadeDeleteAndUpdateReachOnlyTheRelatedRows) {
  createRelation(f.db, documentsShares(true));
  // Cascades to both shares of 000001, so four shares become two.
  f.db.execute("DELETE FROM ElencoGiustif WHERE GrupOpe = 'A' AND Operatore = 1 AND ProgrGiustificativo = '000001'");
  EXPECT_EQ(shares(), 2);
  // Only the share of 000002 is left for operator 1, so the single-row scalar reads its new key.
  f.db.execute("UPDATE ElencoGiustif SET ProgrGiustificativo = '000009' WHERE ProgrGiustificativo = '000002'");
  EXPECT_EQ(f.db.scalar("SELECT ProgrGiustificativo FROM GiustifCorsi WHERE Operatore = 1").asString(), "000009");
  // No document 000003 exists for 'A'/1; 000009 does after the cascaded update.
  EXPECT_EQ(insertShare("000003"), errors::RelatedRecordRequired);
  EXPECT_EQ(insertShare("000009"), 0);
  EXPECT_EQ(errorNumber([&] { f.db.execute("UPDATE GiustifCorsi SET ProgrGiustificativo = '000404'"); }),
            errors::RelatedRecordRequired);

  // Three shares now: two of 'A'/1/000009 and one of operator 2. Deleting operator 2's document
  // cascades to its single share.
  Recordset rs;  // through a recordset, as the register deletes a document
  rs.open(f.db, "SELECT * FROM ElencoGiustif WHERE Operatore = 2");
  rs.deleteCurrent();
  EXPECT_EQ(shares(), 2);
}

TEST_F(Relations, WithoutCascadeRelatedRowsKeepTheirPrimaryRow) {
  createRelation(f.db, documentsShares(false));
  // Document 000002 still has a share, so neither its delete nor a key change of operator 2's
  // document goes through.
  EXPECT_EQ(errorNumber([&] { f.db.execute("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'"); }),
            errors::RelatedRecordsExist);
  EXPECT_EQ(errorNumber([&] { f.db.execute("UPDATE ElencoGiustif SET ProgrGiustificativo = '000007' WHERE Operatore = 2"); }),
            errors::RelatedRecordsExist);
  f.db.execute("UPDATE ElencoGiustif SET Descrizione = 'cambiata'");  // not the key: allowed
  // Removing the share first frees the document: four shares minus one leaves three.
  f.db.execute("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = '000002'");
  f.db.execute("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");
  EXPECT_EQ(shares(), 3);
}

TEST_F(Relations, RelationsAreListedDroppedAndSurviveRebuilds) {
  createRelation(f.db, documentsShares(true));
  // Not enforced, so rows that do not match through Descrizione and IdAttivita are accepted.
  createRelation(f.db, {"Documentazione", "ElencoGiustif", "GiustifCorsi", {{"Descrizione", "IdAttivita"}}, false, false, false});
  // Refused by the enforced relation alone.
  EXPECT_EQ(insertShare("000404"), errors::RelatedRecordRequired);  // not the unenforced one
  // The name is taken, even with different flags.
  EXPECT_EQ(errorNumber([&] { createRelation(f.db, documentsShares(false)); }), errors::ObjectExists);
  const auto relations = listRelations(f.db);
  // In this listing the unenforced "Documentazione" comes first and the enforced relation second.
  ASSERT_EQ(relations.size(), 2u);
  EXPECT_EQ(relations[1].name, "ElencoGiustifGiustifCorsi");
  EXPECT_EQ(relations[1].fields.size(), 3u);
  EXPECT_TRUE(relations[1].cascadeDelete);
  EXPECT_FALSE(relations[0].enforced);

  // Rebuilding either side keeps the rules, under the new column names too.
  addColumn(f.db, "GiustifCorsi", col("Prima", JetType::Long), 0);
  renameColumn(f.db, "ElencoGiustif", "ProgrGiustificativo", "Progr");
  // `relations` is a value taken before the rename, so it keeps the old column name, while a fresh
  // listing reads the new one.
  EXPECT_EQ(relations[1].fields[2].first, "ProgrGiustificativo");
  EXPECT_EQ(listRelations(f.db)[1].fields[2].first, "Progr");
  EXPECT_EQ(insertShare("000404"), errors::RelatedRecordRequired);
  // The cascade still works after both rebuilds: 000001's two shares go, leaving two.
  f.db.execute("DELETE FROM ElencoGiustif WHERE Progr = '000001' AND Operatore = 1");
  EXPECT_EQ(shares(), 2);
  EXPECT_EQ(errorNumber([&] { dropColumn(f.db, "GiustifCorsi", "Operatore"); }), errors::InRelationship);
  EXPECT_EQ(errorNumber([&] { dropTable(f.db, "GiustifCorsi"); }), errors::InRelationship);

  // Found by its name in lower case.
  dropRelation(f.db, "elencogiustifgiustifcorsi");
  EXPECT_FALSE(relationExists(f.db, "ElencoGiustifGiustifCorsi"));
  EXPECT_EQ(insertShare("000404"), 0);
  // Recreation names ProgrGiustificativo, which no longer exists in ElencoGiustif.
  EXPECT_EQ(errorNumber([&] { createRelation(f.db, documentsShares(true)); }), errors::ItemNotFound);  // renamed
}

TEST_F(Relations, AnEnforcedRelationIsRefusedOverOrphans) {
  // An orphan share: no document 'Z'/9 exists.
  f.db.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo) VALUES ('Z', 9, '000001')");
  EXPECT_EQ(errorNumber([&] { createRelation(f.db, documentsShares(true)); }), errors::RelatedRecordRequired);
  // The refused relation leaves nothing behind.
  EXPECT_TRUE(listRelations(f.db).empty());
}

TEST(StoredQueries, QueriesAreViewsWithTheColumnNamesTheirReadersUse) {
  DbFixture f;
  f.db.execute(
      "CREATE TABLE TipoGiustif (CodTipo INT, Descr TEXT); CREATE TABLE ElencoGiustif (Progr TEXT, TipoGiustif INT, Descr TEXT);"
      "INSERT INTO TipoGiustif VALUES (1, 'Fattura');"
      "INSERT INTO ElencoGiustif VALUES ('000001', 1, 'carta'), ('000002', 9, 'senza tipo');");
  // Qualified names tell the two Descr columns apart; the text ends in ';' and spaces.
  const QueryDef query{"QryTipoGiustificativi",
                       {"Progr", "TipoGiustif.Descr", "ElencoGiustif.Descr"},
                       "SELECT ElencoGiustif.Progr, TipoGiustif.Descr, ElencoGiustif.Descr FROM ElencoGiustif"
                       " LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = ElencoGiustif.TipoGiustif"
                       " ORDER BY ElencoGiustif.Progr;  "};
  createQuery(f.db, query);
  EXPECT_EQ(errorNumber([&] { createQuery(f.db, query); }), errors::ObjectExists);
  // Looked up regardless of case, and a query is not a table.
  EXPECT_TRUE(queryExists(f.db, "qrytipogiustificativi"));
  EXPECT_FALSE(tableExists(f.db, "QryTipoGiustificativi"));
  const auto listed = listQueries(f.db);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].columns, query.columns);
  // The stored text drops the trailing ";  ".
  EXPECT_EQ(listed[0].sql + ";  ", query.sql);  // the text as given, without its ';'

  Recordset rs;
  // A recordset opens the query by its name.
  rs.open(f.db, "QryTipoGiustificativi");
  EXPECT_EQ(rs.recordCount(), 2);  // the outer join keeps the document without a type
  EXPECT_EQ(rs.field("TipoGiustif.Descr").asString(), "Fattura");
  EXPECT_EQ(rs.field("ElencoGiustif.Descr").asString(), "carta");
  // Field names match regardless of case; ORDER BY puts 000001 first.
  EXPECT_EQ(rs.field("progr").asString(), "000001");

  // A replacement with no column names; requery then runs the new text, which matches only
  // document 000002 (type 9).
  replaceQuery(f.db, {"QryTipoGiustificativi", {}, "SELECT Progr FROM ElencoGiustif WHERE TipoGiustif = 9"});
  rs.requery();
  EXPECT_EQ(rs.recordCount(), 1);
  EXPECT_TRUE(listQueries(f.db)[0].columns.empty());
  dropQuery(f.db, "QryTipoGiustificativi");
  EXPECT_FALSE(queryExists(f.db, "QryTipoGiustificativi"));
  // Both drop and replace need the query to exist.
  EXPECT_EQ(errorNumber([&] { dropQuery(f.db, "QryTipoGiustificativi"); }), errors::ItemNotFound);
  EXPECT_EQ(errorNumber([&] { replaceQuery(f.db, query); }), errors::ItemNotFound);
}

}  // namespace
}  // namespace vordan::db::testing
