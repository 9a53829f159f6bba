// The schema-editing routines of the structure steps, on the exclusively opened database.
#include <gtest/gtest.h>

#include "base_dati_installata.h"
#include "core/connessioni.h"
#include "core/modifica_schema.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

using forms::Icon;
namespace tipo = tipo_campo;

// Fixture for the schema routines. It connects "DAO" on the installed database and adds a table
// Prova with a 10-character Text Codice, a 2-character Text Nome and a Long Valore, indexed on
// Codice, holding rows A and B.
class ModificaSchema : public ConBaseDatiInstallata {
 protected:
  // The base SetUp runs first so the database is in place before ConnettiDB opens it. The table is
  // created before the insert that fills it.
  void SetUp() override {
    ConBaseDatiInstallata::SetUp();
    ConnettiDB("DAO");
    // Nome is only 2 characters wide, and 'ab' and 'cd' fill it exactly: the widening and "default
    // too long" tests depend on this width.
    db::TableDef prova{"Prova",
                       {{"Codice", db::JetType::Text, 10, true, {}},
                        {"Nome", db::JetType::Text, 2, false, {}},
                        {"Valore", db::JetType::Long, 0, false, {}}},
                       {{"ID", {"Codice"}, true, true}}};
    db::createTable(dao(), prova);
    dao().execute("INSERT INTO Prova (Codice, Nome, Valore) VALUES ('A', 'ab', 1), ('B', 'cd', 2)");
  }

  // The one connection every helper and every routine under test uses here.
  db::Connection& dao() { return databaseDAO(); }

  // A column's values, row by row, "NULL" for Null.
  std::vector<std::string> valori(const std::string& colonna, const std::string& tabella = "Prova") {
    std::vector<std::string> risultato;
    auto righe = dao().prepare("SELECT \"" + colonna + "\" FROM \"" + tabella + "\" ORDER BY Codice");
    while (righe.step()) {
      const Variant v = righe.column(0);
      risultato.push_back(v.isNull()     ? "NULL"
                          : v.isString() ? v.asString()
                                         : std::to_string(static_cast<long long>(v.number())));
    }
    return risultato;
  }

  // Lists columns as "name:size", where a Long column reads "Valore:0".
  std::vector<std::string> colonne(const std::string& tabella = "Prova") {
    std::vector<std::string> nomi;
    for (const auto& c : db::listColumns(dao(), tabella))
      nomi.push_back(c.name + ":" + std::to_string(c.size));
    return nomi;
  }
};

// Each case adds one more column to the same table, so later positions depend on the columns
// already added.
TEST_F(ModificaSchema, AddFieldCreatesTheColumnAndFillsTextRows) {
  struct Caso {
    const char* nome;
    int tipo;
    Variant dimensione, ordinale, predefinito;
    std::vector<std::string> esistenti;  // the existing rows afterwards
    std::string nuova;                   // a row added afterwards without a value
    int posizione;
  };
  // Ordinal 0 appends and ordinal n places the column at index n. Flag goes to 3 after the three
  // original columns and Anno to 4. Note goes to 1, so Apice, appended seventh, sits at 6, and
  // Attivo goes to 2. Text columns fill the existing rows with the default ("" when it is Null).
  // Long and Yes/No columns leave the existing rows NULL and give the default only to new rows
  // (353, -1). "l'a" checks that a quote inside the default survives.
  const Caso casi[] = {
      {"Flag", tipo::Testo, 1, 0, "N", {"N", "N"}, "N", 3},
      {"Anno", tipo::Lungo, Null{}, 0, 353, {"NULL", "NULL"}, "353", 4},
      {"Note", tipo::Testo, 20, 1, Null{}, {"", ""}, "NULL", 1},
      {"Apice", tipo::Testo, 5, 0, "l'a", {"l'a", "l'a"}, "l'a", 6},
      {"Attivo", tipo::SiNo, Null{}, 2, true, {"NULL", "NULL"}, "-1", 2},
  };
  // Gives each inserted row a distinct Codice N1, N2…, which sorts after A and B, so back() reads
  // that row.
  int riga = 0;
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // The return 0 means the column was created. The booleans and the final flag are the same in
    // every case.
    EXPECT_EQ(AddField(caso.nome, caso.tipo, caso.dimensione, caso.ordinale, false, true, caso.predefinito,
                       "Prova", dao(), true),
              0);
    EXPECT_EQ(valori(caso.nome), caso.esistenti);
    const auto elenco = db::listColumns(dao(), "Prova");
    EXPECT_EQ(elenco[caso.posizione].name, caso.nome);
    const std::string codice = "N" + std::to_string(++riga);
    // Only Codice is given, so the new column shows its declared default. The row is deleted again
    // so the next case starts with A and B only.
    dao().execute("INSERT INTO Prova (Codice) VALUES (?1)", {codice});
    EXPECT_EQ(valori(caso.nome).back(), caso.nuova);
    dao().execute("DELETE FROM Prova WHERE Codice = ?1", {codice});
  }
  EXPECT_TRUE(rt.messages.empty());
}

// An AddField on a name that already exists returns 1. The last flag decides whether the default
// is still written.
TEST_F(ModificaSchema, AddFieldOfAnExistingColumn) {
  // B's Nome is made NULL so that a default written by mistake would show.
  dao().execute("UPDATE Prova SET Nome = NULL WHERE Codice = 'B'");
  // Left alone: rows and size unchanged.
  EXPECT_EQ(AddField("Nome", tipo::Testo, 50, 0, false, true, "Z", "Prova", dao(), true), 1);
  EXPECT_EQ(valori("Nome"), (std::vector<std::string>{"ab", "NULL"}));
  EXPECT_EQ(colonne()[1], "Nome:2");
  // Names are compared exactly: another case is another name, which the engine refuses.
  EXPECT_EQ(AddField("nome", tipo::Testo, 2, 0, false, true, Null{}, "Prova", dao(), true), 2);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("AddField - Errore 3191 --> ", 0), 0u) << rt.messages[0].text;
  // Without the flag the existing Text column still gets its default in every row.
  EXPECT_EQ(AddField("Nome", tipo::Testo, 2, 0, false, true, "X", "Prova", dao(), false), 1);
  EXPECT_EQ(valori("Nome"), (std::vector<std::string>{"X", "X"}));
}

// Each failure returns 2, leaves the column list as snapshotted in prima, and reports one Critical
// message.
TEST_F(ModificaSchema, AddFieldFailuresChangeNothing) {
  const auto prima = colonne();
  EXPECT_EQ(AddField("Campo", tipo::Testo, 1, 0, false, true, Null{}, "Manca", dao(), true), 2);
  // "prova" fails like the missing table, so the table name must match exactly. The message for
  // "Manca" names the database file and the field.
  EXPECT_EQ(AddField("Campo", tipo::Testo, 1, 0, false, true, Null{}, "prova", dao(), true), 2);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "AddField - tabella Manca non presente nel db " + percorso.string() +
                                     "\r\n\r\nImpossibile aggiungere il campo Campo.");
  EXPECT_EQ(rt.messages[0].title, "Aggiunta campo");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);

  struct Caso {
    const char* nome;
    Variant tipo, dimensione, predefinito;
    long numero;
  };
  // Cases: a 2-character default for a 1-character column (3163), an unknown type code (3259), and
  // a string where a type code goes (13).
  const Caso casi[] = {
      {"default longer than the column", tipo::Testo, 1, "NO", 3163},
      {"unknown type code", 99, Null{}, Null{}, 3259},
      {"type that is not a number", "testo", Null{}, Null{}, 13},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // The record is cleared so that messages[0] is this case's own message, titled "AddField"
    // rather than "Aggiunta campo".
    rt.clearRecord();
    EXPECT_EQ(
        AddField("Campo", caso.tipo, caso.dimensione, 0, false, true, caso.predefinito, "Prova", dao(), true),
        2);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text.rfind("AddField - Errore " + std::to_string(caso.numero) + " --> ", 0), 0u)
        << rt.messages[0].text;
    EXPECT_EQ(rt.messages[0].title, "AddField");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(colonne(), prima);
  }
}

// EditFLength returns 0 when it resizes, 1 when there is nothing to do and 2 on error. Widening
// Nome from 2 to 10 keeps both values.
TEST_F(ModificaSchema, EditFLengthWidensATextColumnInPlace) {
  EXPECT_EQ(EditFLength("Nome", 1, 2, 10, "Prova", dao()), 0);
  EXPECT_EQ(colonne(), (std::vector<std::string>{"Codice:10", "Nome:10", "Valore:0"}));
  EXPECT_EQ(valori("Nome"), (std::vector<std::string>{"ab", "cd"}));
  // Filling Nome to its new width also shows that the width really changed.
  dao().execute("UPDATE Prova SET Nome = '0123456789' WHERE Codice = 'A'");
  // Called again, or with an old size the column does not have: nothing changes.
  EXPECT_EQ(EditFLength("Nome", 1, 2, 10, "Prova", dao()), 1);
  EXPECT_EQ(EditFLength("Nome", 1, 2, 20, "Prova", dao()), 1);
  EXPECT_EQ(EditFLength("Valore", 2, 0, 10, "Prova", dao()), 1);  // not a Text column
  EXPECT_EQ(colonne()[1], "Nome:10");
  EXPECT_TRUE(rt.messages.empty());
}

// A shrink that a value cannot fit fails with return 2 and an "Errore: <n> - … in routine
// EditFLength." message. Both the width and the data stay as they were.
TEST_F(ModificaSchema, EditFLengthFailureLeavesTheColumnAsItWas) {
  ASSERT_EQ(EditFLength("Nome", 1, 2, 10, "Prova", dao()), 0);
  dao().execute("UPDATE Prova SET Nome = 'abcdefghij' WHERE Codice = 'A'");
  // 'abcdefghij' has 10 characters and cannot fit in 5, so the engine reports 3163.
  EXPECT_EQ(EditFLength("Nome", 1, 10, 5, "Prova", dao()), 2);  // a value does not fit
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore: 3163 - ", 0), 0u) << rt.messages[0].text;
  const std::string coda = " in routine EditFLength.";
  EXPECT_TRUE(rt.messages[0].text.ends_with(coda)) << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].title, "EditFLength");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(colonne(), (std::vector<std::string>{"Codice:10", "Nome:10", "Valore:0"}));
  EXPECT_EQ(valori("Nome"), (std::vector<std::string>{"abcdefghij", "cd"}));

  // A column that does not exist fails with 3265.
  EXPECT_EQ(EditFLength("Manca", 1, 2, 10, "Prova", dao()), 2);
  EXPECT_EQ(rt.messages.back().text.rfind("Errore: 3265 - ", 0), 0u);
}

// This test takes the first relation and the first query from the current lists, so it needs at
// least one of each. Lookups match case exactly. A table does not count as a query.
TEST_F(ModificaSchema, RelationsAndQueriesAreFoundByExactName) {
  const std::string relazione = database::relazioniCorrenti().front().name;
  const std::string query = database::queryCorrenti().front().name;
  std::string minuscole = query;
  for (char& c : minuscole) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(EsisteRelazione(relazione));
  EXPECT_FALSE(EsisteRelazione(relazione + "X"));
  EXPECT_TRUE(EsisteQuery(query));
  EXPECT_FALSE(EsisteQuery(minuscole));
  EXPECT_FALSE(EsisteQuery("Prova"));  // a table is not a stored query
  EXPECT_TRUE(rt.messages.empty());

  // Once the connection is closed, each lookup returns false and reports 3704 once. The relation
  // error is titled "TM5800" and the query error "Vordan".
  dao().close();
  EXPECT_FALSE(EsisteRelazione(relazione));
  EXPECT_FALSE(EsisteQuery(query));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore in EsisteRelazione - 3704 - ", 0), 0u);
  EXPECT_EQ(rt.messages[0].title, "TM5800");
  EXPECT_EQ(rt.messages[1].text.rfind("Errore in EsisteQuery - 3704 - ", 0), 0u);
  EXPECT_EQ(rt.messages[1].title, "Vordan");
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
}

// Dropping a missing table or query returns without throwing. Existing ones are then gone.
TEST_F(ModificaSchema, DropsOnlyWhatExists) {
  const std::string query = database::queryCorrenti().front().name;
  EliminaTabella("Manca");
  EliminaQuery("QryManca");
  EliminaTabella("Prova");
  EliminaQuery(query);
  EXPECT_FALSE(db::tableExists(dao(), "Prova"));
  EXPECT_FALSE(db::queryExists(dao(), query));
}

// The copy has the same column names and sizes and the same rows, but no indexes.
TEST_F(ModificaSchema, CopiaTabellaCopiesColumnsAndRowsOnce) {
  CopiaTabella("Prova", "ProvaCopia");
  EXPECT_EQ(colonne("ProvaCopia"), colonne("Prova"));
  EXPECT_EQ(valori("Nome", "ProvaCopia"), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_TRUE(db::listIndexes(dao(), "ProvaCopia").empty());

  // Deleting row A from the copy makes a second copy visible: row A would come back if one took
  // place.
  dao().execute("DELETE FROM ProvaCopia WHERE Codice = 'A'");
  CopiaTabella("Prova", "ProvaCopia");  // the destination exists: nothing happens
  CopiaTabella("Manca", "Altra");       // no source: nothing happens
  EXPECT_EQ(valori("Nome", "ProvaCopia"), (std::vector<std::string>{"cd"}));
  EXPECT_FALSE(db::tableExists(dao(), "Altra"));
}

// The first argument receives the second's rows. The old 'zz' values are replaced and row C is
// added.
TEST_F(ModificaSchema, CopiaDatiTabellaReplacesTheRowsOrNothing) {
  CopiaTabella("Prova", "Copia");
  dao().execute("UPDATE Copia SET Nome = 'zz'");
  dao().execute("INSERT INTO Prova (Codice, Nome) VALUES ('C', 'ef')");
  CopiaDatiTabella("Copia", "Prova");
  EXPECT_EQ(valori("Nome", "Copia"), (std::vector<std::string>{"ab", "cd", "ef"}));

  // A source with a column the destination lacks: the destination keeps its rows.
  dao().execute("DELETE FROM Copia WHERE Codice = 'C'");
  // Extra is added to the source only, so the source has a column that Copia lacks.
  AddField("Extra", tipo::Testo, 1, 0, false, true, Null{}, "Prova", dao(), true);
  // The copy throws RuntimeError, and Copia still holds ab and cd. The rows are either replaced as
  // a whole or not at all.
  EXPECT_THROW(CopiaDatiTabella("Copia", "Prova"), RuntimeError);
  EXPECT_EQ(valori("Nome", "Copia"), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(ModificaSchema, LeggiFormatoDataSistemaInWindowsNotation) {
  struct Caso {
    const char* sistema;
    const char* atteso;
  };
  // strftime specifiers map to Windows pattern letters. %F expands to yyyy-MM-dd, %e (day without
  // padding) becomes d, and the E modifier in %Ey is dropped to give yy. An empty pattern stays
  // empty.
  const Caso casi[] = {
      {"%d/%m/%Y", "dd/MM/yyyy"},  // it_IT
      {"%m/%d/%Y", "MM/dd/yyyy"},  // en_US
      {"%m/%d/%y", "MM/dd/yy"},    // C
      {"%d.%m.%Y", "dd.MM.yyyy"},  // de_DE
      {"%F", "yyyy-MM-dd"},       {"%e/%m/%Ey", "d/MM/yy"}, {"", ""},
  };
  for (const Caso& caso : casi) {
    // The source lambda captures caso by reference and is used within the same iteration.
    impostaFonteFormatoData([&] { return std::string(caso.sistema); });
    EXPECT_EQ(LeggiFormatoDataSistema(), caso.atteso) << caso.sistema;
  }
  // An empty function restores the system source. Whatever the locale gives, no '%' may be left in
  // the result.
  impostaFonteFormatoData({});
  EXPECT_EQ(LeggiFormatoDataSistema().find('%'), std::string::npos);
}

}  // namespace
}  // namespace vordan::testing
