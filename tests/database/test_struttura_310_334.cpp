// The structure steps of 3.1.0 (columns and head-office shares), 3.2.0, 3.3.0, 3.3.2 and
// 3.3.4, each run on a current database from which what the step adds has been taken away
// (and what it changes put back as it was), with rows in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/stato_globale.h"
#include "database/generazioni_gruppi.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_310_334.h"
#include "platform/db/definitions.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"

namespace vordan::database {
namespace {

using prova::DescriviTabella;
using prova::righe;
using prova::Righe;
using Oggetto = SegnoStruttura::Oggetto;

// Relations are sorted by name, so the text does not depend on the order listRelations returns
// them in. Each relation becomes one line: name, table>foreignTable, then " enforced", " cd"
// (cascade delete) and " cu" (cascade update) for the flags that are set, then each field pair.
// For example, a relation R from T to U that is enforced with cascade delete on X=Y gives "R T>U
// enforced cd X=Y".
std::string descriviRelazioni(db::Connection& c) {
  auto relazioni = db::listRelations(c);
  std::sort(relazioni.begin(), relazioni.end(),
            [](const db::RelationDef& a, const db::RelationDef& b) { return a.name < b.name; });
  std::string testo;
  for (const auto& r : relazioni) {
    testo += r.name + " " + r.table + ">" + r.foreignTable + (r.enforced ? " enforced" : "") +
             (r.cascadeDelete ? " cd" : "") + (r.cascadeUpdate ? " cu" : "");
    for (const auto& [a, b] : r.fields) testo += " " + a + "=" + b;
    testo += "\n";
  }
  return testo;
}

// Every table (sorted) with its columns and indexes, and every relation.
std::string descriviTutto(db::Connection& c) {
  // Tables are sorted, so two databases with the same tables give the same text whatever order
  // they were created in. That lets a database after a step be compared with a fresh one.
  auto tabelle = db::listTables(c);
  std::sort(tabelle.begin(), tabelle.end());
  std::string testo;
  for (const auto& t : tabelle) testo += DescriviTabella(c, t) + "\n";
  return testo + descriviRelazioni(c);
}

// Keeps the marks of one step in the order segniStruttura310_334 lists them. togliPasso depends on
// that order when it walks the columns and tables backwards.
std::vector<SegnoStruttura> segniDel(PassoStruttura passo) {
  std::vector<SegnoStruttura> segni;
  for (const auto& s : segniStruttura310_334())
    if (s.passo == passo) segni.push_back(s);
  return segni;
}

// The database as it was before `passo`, through the structure API: the marks of the step
// undone from the last backwards (relations, then keys, then columns and tables).
void togliPasso(db::Connection& c, PassoStruttura passo) {
  // The look-up indexes go first. attesa takes them out of the reference database as well, so
  // every comparison leaves them out.
  prova::TogliIndiciRicerca(c);
  const auto segni = segniDel(passo);
  // Relations are dropped before keys and columns change, so nothing still joins what is changed
  // below. A relation mark carries the relation's name in tabella, and a relation already gone is
  // skipped.
  for (const auto& s : segni)
    if (s.oggetto == Oggetto::Relazione && db::relationExists(c, s.tabella))
      db::dropRelation(c, s.tabella);
  // Only key marks that record an earlier primary key are reverted, by putting that key back under
  // its old name. Other key marks leave the table's keys as they are.
  for (const auto& s : segni)
    if (s.oggetto == Oggetto::Indice && s.indicePrima)
      db::setPrimaryKey(c, s.tabella, s.indicePrima->columns, s.indicePrima->name);
  // Walking backwards undoes later marks first. A column with a recorded earlier size is shrunk
  // back to it. An added column is dropped only if its table and the column are still there, so a
  // column whose table was already dropped, or that was never added, does no harm. A table mark
  // drops the table if it exists.
  for (auto s = segni.rbegin(); s != segni.rend(); ++s) {
    if (s->oggetto == Oggetto::Colonna && s->colonnaPrima)
      db::resizeColumn(c, s->tabella, s->nome, s->colonnaPrima->size);
    else if (s->oggetto == Oggetto::Colonna && db::tableExists(c, s->tabella) &&
             db::columnExists(c, s->tabella, s->nome))
      db::dropColumn(c, s->tabella, s->nome);
    else if (s->oggetto == Oggetto::Tabella && db::tableExists(c, s->tabella))
      db::dropTable(c, s->tabella);
  }
}

// Each test gets its own BaseDatiProva in base, and c() is its connection. The steps run on it
// directly.
class Struttura310_334 : public testing::ProgrammaDiProva {
 protected:
  db::Connection& c() { return base.connessione; }
  // The structure the step must leave: a current database's, less the look-up indexes the
  // last step makes.
  std::string attesa() {
    // A new current database is built on each call, so the expected text follows the current
    // schema whatever the test has done to base.
    prova::BaseDatiProva corrente;
    prova::TogliIndiciRicerca(corrente.connessione);
    return descriviTutto(corrente.connessione);
  }
  prova::BaseDatiProva base;
};

// ---- 3.2.0 ---------------------------------------------------------------------------

class Struttura320 : public Struttura310_334 {
 protected:
  // Undoes the 3.2.0 marks, then adds rows: two operators, so the regime answer has two rows to
  // fill, and course 11 with documents 000000 and 000001 and a share each. The two progressives
  // end with different years and descriptions in the tests.
  void SetUp() override {
    Struttura310_334::SetUp();
    togliPasso(c(), PassoStruttura::DB320);
    c().execute(
        "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, 'Ente')");
    c().execute(
        "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('B', 8, 'Altro')");
    c().execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore) VALUES (11, 'A', 7)");
    for (const char* progr : {"000000", "000001"}) {
      c().execute(
          "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, Descrizione) "
          "VALUES ('A', 7, ?1, 'documento')",
          {progr});
      c().execute(
          "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
          "CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES ('A', 7, ?1, 11, 'e', 31, 10)",
          {progr});
    }
    c().execute(
        "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
        "CodSottoVoceSpesa, QuotaParteEuro) VALUES ('A', 7, '000001', 'e', 31, 5)");
    // A staging row, whose AnnualitaCif the step is expected to leave Null.
    c().execute("INSERT INTO ElencoGiustif_PROVVI (GrupOpe_UT) VALUES ('A')");
    // Documents and shares bound on the key they had before the CIF year.
    db::RelationDef documentiQuote{
        "ElencoGiustifGiustifCorsi", "ElencoGiustif", "GiustifCorsi", {}, true, true, true};
    // The relation joins documents to shares on the three-column key alone. The step has to
    // replace it with one that also takes the year, which the deletion at the end of the first
    // test shows.
    for (const char* campo : {"GrupOpe", "Operatore", "ProgrGiustificativo"})
      documentiQuote.fields.emplace_back(campo, campo);
    db::createRelation(c(), documentiQuote);
  }
};

// The callback stands in for the regime question: it counts calls and answers "S". Exactly one
// question is expected, and the answer goes both to every operator row and to the global state.
TEST_F(Struttura320, LeavesTheCurrentStructureAndCompletesTheYearsAndTheRegime) {
  int domande = 0;
  ASSERT_TRUE(AggiornaStrutturaDB320ConRegime(c(), [&] {
    ++domande;
    return std::string("S");
  }));

  EXPECT_EQ(descriviTutto(c()), attesa());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(domande, 1);
  EXPECT_EQ(stato().gRegimeContabile, "S");
  EXPECT_EQ(righe(c(), "SELECT Operatore, RegimeContabile FROM Operatore ORDER BY Operatore"),
            (Righe{{"7", "S"}, {"8", "S"}}));
  // The step creates RegimeContabile with two rows. It does so also when no operator exists and
  // nothing is asked, as the third test shows.
  EXPECT_EQ(righe(c(), "SELECT COUNT(*) FROM RegimeContabile"), (Righe{{"2"}}));
  EXPECT_EQ(
      righe(c(),
            "SELECT ProgrGiustificativo, AnnualitaCif, Descrizione FROM ElencoGiustif "
            "ORDER BY ProgrGiustificativo"),
      (Righe{{"000000", "2005", "Insieme dei C.I.F. 2005"}, {"000001", "9999", "documento"}}));
  EXPECT_EQ(righe(c(),
                  "SELECT ProgrGiustificativo, AnnualitaCif, QuotaParteEuro FROM GiustifCorsi "
                  "ORDER BY ProgrGiustificativo"),
            (Righe{{"000000", "2005", "10"}, {"000001", "9999", "10"}}));
  EXPECT_EQ(righe(c(), "SELECT AnnualitaCif, QuotaParteEuro FROM GiustifSede"),
            (Righe{{"2005", "5"}}));
  EXPECT_EQ(righe(c(), "SELECT AnnualitaCif FROM ElencoGiustif_PROVVI"), (Righe{{"NULL"}}));

  // The year is part of the key: a pool of another year beside the 2005 one, and deleting
  // a document takes with it only the shares of its own year.
  c().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 7, '000000', '2006')");
  // A 2006 share under the same document number gives both years a share of document 000000.
  c().execute(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 7, '000000', 11, 'e', 31, "
      "'2006')");
  // Deleting the 2005 document must cascade only to shares with the same year. That leaves the
  // 2006 share and the 9999 share of document 000001.
  c().execute(
      "DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = '2005'");
  EXPECT_EQ(righe(c(), "SELECT ProgrGiustificativo, AnnualitaCif FROM GiustifCorsi ORDER BY 1, 2"),
            (Righe{{"000000", "2006"}, {"000001", "9999"}}));
}

// A database an earlier run left with the year in some tables (Null or any year) and no
// new key: those tables get the years and the key as the others do.
TEST_F(Struttura320, TablesThatAlreadyHaveTheYearEndAsTheOthers) {
  // Adds the year column at the place the current schema gives it, and sets 1999 on every
  // document. After the step, 000000 holds 2005 and 000001 holds 9999, so the values found are not
  // kept.
  for (const char* t : {"ElencoGiustif", "GiustifCorsi"})
    db::addColumn(c(), t, colonna(t, "AnnualitaCif"),
                  passi::posizioneColonnaCorrente(c(), t, "AnnualitaCif"));
  c().execute("UPDATE ElencoGiustif SET AnnualitaCif = '1999'");
  ASSERT_TRUE(AggiornaStrutturaDB320(c()));

  EXPECT_EQ(descriviTutto(c()), attesa());
  EXPECT_EQ(
      righe(c(),
            "SELECT ProgrGiustificativo, AnnualitaCif, Descrizione FROM ElencoGiustif "
            "ORDER BY ProgrGiustificativo"),
      (Righe{{"000000", "2005", "Insieme dei C.I.F. 2005"}, {"000001", "9999", "documento"}}));
  EXPECT_EQ(righe(c(),
                  "SELECT ProgrGiustificativo, AnnualitaCif FROM GiustifCorsi "
                  "ORDER BY ProgrGiustificativo"),
            (Righe{{"000000", "2005"}, {"000001", "9999"}}));
  EXPECT_EQ(righe(c(), "SELECT AnnualitaCif FROM GiustifSede"), (Righe{{"2005"}}));
}

// With no operator row, the callback must never run: gRegimeContabile stays empty, yet the regime
// table is still made.
TEST_F(Struttura320, WithoutAnOperatorAsksNothingAndStillCreatesTheRegimeTable) {
  c().execute("DELETE FROM Operatore");
  bool chiesto = false;
  ASSERT_TRUE(AggiornaStrutturaDB320ConRegime(c(), [&] {
    chiesto = true;
    return std::string("F");
  }));
  EXPECT_FALSE(chiesto);
  EXPECT_TRUE(stato().gRegimeContabile.empty());
  EXPECT_EQ(righe(c(), "SELECT COUNT(*) FROM RegimeContabile"), (Righe{{"2"}}));
}

// A table named like AziendeCorsi in lower case, with a column of the user's. The later select
// through the mixed-case name still reads 'mia', so that table is kept and not replaced, while
// ScaricoAziendeCorsi is created all the same.
TEST_F(Struttura320, ATableOfTheUserInAnotherCaseIsKeptAndTheOtherIsStillCreated) {
  c().execute("CREATE TABLE aziendecorsi (Mia TEXT)");
  c().execute("INSERT INTO aziendecorsi VALUES ('mia')");
  ASSERT_TRUE(AggiornaStrutturaDB320(c()));
  EXPECT_EQ(righe(c(), "SELECT Mia FROM AziendeCorsi"), (Righe{{"mia"}}));
  EXPECT_TRUE(db::tableExists(c(), "ScaricoAziendeCorsi"));
}

// A failure anywhere leaves the database as it was, with the step's message: the first
// operation (the regime column already there) and the last ones (a query missing).
TEST_F(Struttura320, AFailureLeavesTheDatabaseAsItWas) {
  // One fault to put in before the step, and the error number that the step's message must start
  // with.
  struct Caso {
    const char* nome;
    void (*guasto)(db::Connection&);
    long numero;
  };
  // The first case makes the step's first operation fail, because the regime column already
  // exists. The second removes a query that only the last operations touch.
  const Caso casi[] = {
      {"regime presente",
       [](db::Connection& c) {
         db::addColumn(c, "Operatore", colonna("Operatore", "RegimeContabile"));
       },
       db::errors::FieldDefinedTwice},
      {"query mancante", [](db::Connection& c) { db::dropQuery(c, "QryRiepilogoR"); },
       db::errors::ItemNotFound},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Each case builds its own database, so the first case's rollback cannot affect the second.
    prova::BaseDatiProva prima;
    togliPasso(prima.connessione, PassoStruttura::DB320);
    // After a successful run this document would get a description. The Null checked after the
    // failure shows that the data changes were undone too, not just the structure.
    prima.connessione.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo) "
        "VALUES ('A', 7, '000000')");
    caso.guasto(prima.connessione);
    const std::string struttura = descriviTutto(prima.connessione);
    // Clears the record of messages, so only those shown by the step are counted.
    rt.clearRecord();

    EXPECT_FALSE(
        AggiornaStrutturaDB320ConRegime(prima.connessione, [] { return std::string("S"); }));

    EXPECT_EQ(descriviTutto(prima.connessione), struttura);
    EXPECT_EQ(righe(prima.connessione, "SELECT Descrizione FROM ElencoGiustif"), (Righe{{"NULL"}}));
    ASSERT_EQ(rt.messages.size(), 1u);
    // rfind at position 0 is a prefix test: the single message must start with the case's error
    // number followed by " - ".
    EXPECT_EQ(rt.messages[0].text.rfind(std::to_string(caso.numero) + " - ", 0), 0u)
        << rt.messages[0].text;
    // A failed step does not store the regime answer in the global state.
    EXPECT_TRUE(stato().gRegimeContabile.empty());
  }
}

// Under "DEBUG" the developer may run the failed step again, as often as needed, or give
// it up: the database is then as it was.
TEST_F(Struttura320, UnderDebugAFailedStepMayBeRunAgainOrGivenUp) {
  // The "DEBUG" command line switches on the retry prompt after a failure.
  stato().gRigaComando = "DEBUG";
  prova::BaseDatiProva prima;
  togliPasso(prima.connessione, PassoStruttura::DB320);
  db::dropQuery(prima.connessione, "QryRiepilogoR");
  const std::string struttura = descriviTutto(prima.connessione);
  rt.clearRecord();
  // Each message takes an answer: the error, then RESUME (run it again), the error again,
  // then RESUME (give up).
  for (const forms::Answer risposta :
       {forms::Answer::OK, forms::Answer::Retry, forms::Answer::OK, forms::Answer::Cancel})
    rt.queueAnswer(risposta);

  // Answers are queued in advance: OK to the error, Retry to run the step again, OK to the second
  // error, then Cancel to give up. The step still returns false at the end.
  EXPECT_FALSE(
      AggiornaStrutturaDB320ConRegime(prima.connessione, [] { return std::string("S"); }));

  std::vector<std::string> testi;
  // Only the first seven characters are compared: enough for the error-number prefix built below,
  // and the prompt is compared as RESUME.
  for (const auto& m : rt.messages) testi.push_back(m.text.substr(0, 7));
  const std::string errore = std::to_string(db::errors::ItemNotFound) + " - ";
  EXPECT_EQ(testi, (std::vector<std::string>{errore, "RESUME", errore, "RESUME"}));
  EXPECT_EQ(descriviTutto(prima.connessione), struttura);
}

// The program ended while the regime question was open: no 3.2.0 database without its
// regime is left behind, the next start runs the step again.
TEST_F(Struttura320, EndingAtTheRegimeQuestionLeavesTheStepToTheNextStart) {
  // The question callback throws EndProgram, and the step lets it through. The regime column and
  // the year column are both absent, and the old relation is still there, so the step is rolled
  // back whole.
  EXPECT_THROW(
      AggiornaStrutturaDB320ConRegime(c(), []() -> std::string { throw forms::EndProgram{}; }),
      forms::EndProgram);
  EXPECT_FALSE(db::columnExists(c(), "Operatore", "RegimeContabile"));
  EXPECT_FALSE(db::columnExists(c(), "ElencoGiustif", "AnnualitaCif"));
  EXPECT_TRUE(db::relationExists(c(), "ElencoGiustifGiustifCorsi"));
}

// ---- 3.3.0 and 3.3.4 -----------------------------------------------------------------

TEST_F(Struttura310_334, TheLockFlagsComeAtTheirPlaceEmptyInEveryShare) {
  // Each case pairs a step with the flag column it adds. Both run on a database with that step
  // undone and one share in it.
  struct Caso {
    PassoStruttura passo;
    bool (*step)(db::Connection&);
    const char* colonna;
  };
  const Caso casi[] = {{PassoStruttura::DB330, AggiornaStrutturaDB330, "RevisoreRichiesto"},
                       {PassoStruttura::DB334, AggiornaStrutturaDB334, "ConsuntivoStampato"}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.colonna);
    prova::BaseDatiProva prima;
    togliPasso(prima.connessione, caso.passo);
    prima.connessione.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 7, '000001', '9999')");
    prima.connessione.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QPdelegata) VALUES ('A', 7, '000001', 11, "
        "'e', 1, '9999', 'N')");

    // The second run finds the column there and must succeed without touching it.
    ASSERT_TRUE(caso.step(prima.connessione));
    ASSERT_TRUE(caso.step(prima.connessione));  // present: left as it is

    EXPECT_EQ(descriviTutto(prima.connessione), attesa());
    // righe shows Null as "NULL", so the empty string here means the existing share got an empty
    // value, not Null. QPdelegata keeps its 'N'.
    EXPECT_EQ(righe(prima.connessione,
                    std::string("SELECT ") + caso.colonna + ", QPdelegata FROM GiustifCorsi"),
              (Righe{{"", "N"}}));
  }
  EXPECT_TRUE(rt.messages.empty());
}

// ---- 3.3.2 ---------------------------------------------------------------------------

TEST_F(Struttura310_334, Db332WidensTheCodesKeepsTheirValuesAndRebuildsKeysAndRelations) {
  // After undoing 3.3.2, an index is added over the three codes. The step has to rebuild it along
  // with the keys and relations around the widened columns.
  togliPasso(c(), PassoStruttura::DB332);
  db::createIndex(c(), "Corsi",
                  {"CorsiCodObiet", {"CodAsse", "CodMisura", "CodAzione"}, false, false});
  c().execute("INSERT INTO Asse (CodAsse, AnnGest) VALUES ('A1', '2005')");
  c().execute(
      "INSERT INTO Corsi (IdAttivita, CodAsse, CodMisura, CodAzione) VALUES (1, 'A1', 'M2', 'Z3')");

  ASSERT_TRUE(AggiornaStrutturaDB332(c()));

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(descriviTutto(c()), attesa());
  // The short codes keep their values through the widening.
  EXPECT_EQ(righe(c(), "SELECT CodAsse, CodMisura, CodAzione FROM Corsi"),
            (Righe{{"A1", "M2", "Z3"}}));
  EXPECT_EQ(righe(c(), "SELECT CodAsse, AnnGest FROM Asse"), (Righe{{"A1", "2005"}}));
  c().execute("UPDATE Corsi SET CodAsse = 'ASSE000010', CodMisura = 'NESSUNA'");  // 10 characters,
                                                                                  // no decoding
  EXPECT_EQ(righe(c(), "SELECT CodAsse FROM Corsi"), (Righe{{"ASSE000010"}}));
}

// Misura.CodMisura is set to 5, a size the step does not expect. It is left at 5, while Azione
// still reaches the current structure.
TEST_F(Struttura310_334, Db332LeavesACodeOfAnotherSizeAsItIs) {
  togliPasso(c(), PassoStruttura::DB332);
  db::resizeColumn(c(), "Misura", "CodMisura", 5);
  ASSERT_TRUE(AggiornaStrutturaDB332(c()));
  const auto colonne = db::listColumns(c(), "Misura");
  const auto codMisura = std::find_if(colonne.begin(), colonne.end(), [](const db::ColumnDef& col) {
    return col.name == "CodMisura";
  });
  ASSERT_NE(codMisura, colonne.end());
  EXPECT_EQ(codMisura->size, 5);
  EXPECT_EQ(DescriviTabella(c(), "Azione"), [&] {
    prova::BaseDatiProva corrente;
    return DescriviTabella(corrente.connessione, "Azione");
  }());
}

// ---- 3.1.0 ---------------------------------------------------------------------------

TEST_F(Struttura310_334, AggiungiCampiDB310AddsEveryMissingColumnAtItsPlace) {
  // An earlier run left one of the three share columns: the other two are still added.
  prova::TogliIndiciRicerca(c());
  // Drops every 3.1.0 column except RiconosciutoQuotaParte. AggiungiCampiDB310 must then skip the
  // one that is present and add the rest at their places.
  for (const auto& s : segniDel(PassoStruttura::DB310))
    if (s.oggetto == Oggetto::Colonna && s.nome != "RiconosciutoQuotaParte")
      db::dropColumn(c(), s.tabella, s.nome);
  // An existing row: the columns added after it read back as Null.
  c().execute(
      "INSERT INTO SommaVociCorsi (IdAttivita, CodVoceSpesa, SommaVoceCorso) VALUES (1, 'a', 3)");

  ASSERT_TRUE(AggiungiCampiDB310(c()));

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(descriviTutto(c()), attesa());
  EXPECT_EQ(righe(c(), "SELECT SommaVoceCorso, SommaRiconosciuto, TotDocVid FROM SommaVociCorsi"),
            (Righe{{"3", "NULL", "NULL"}}));
  // The summary query runs once the columns are back.
  EXPECT_NO_THROW(righe(c(), "SELECT * FROM QryRiepilogo"));
}

// Removes the head-office summary query and both GiustifSede tables, so CreaQueryDB310 has to make
// them. It then adds three documents: a paid CIF document, an unpaid CIF one and a paid ordinary
// one.
class CreaQuery310 : public Struttura310_334 {
 protected:
  void SetUp() override {
    Struttura310_334::SetUp();
    db::dropQuery(c(), "QryRiepilogoCIFSede");
    db::dropTable(c(), "GiustifSede");
    db::dropTable(c(), "GiustifSede_PROVVI");
    // A paid CIF document, an unpaid one and a paid ordinary one.
    c().execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
        "CostoIndirettoFunzionamento, DataQuietanza, ImportoTotaleEuro, ImportoParzialeEuro) "
        "VALUES "
        "('A', 7, '000001', '9999', 'S', '2005-03-01', 120, 120), "
        "('A', 7, '000002', '9999', 'S', NULL, 50, 50), "
        "('A', 7, '000003', '9999', 'N', '2005-03-01', 80, 80)");
  }
};

// With item "e" known, only 000001 (CIF 'S' with a payment date) is copied: one share under e/31
// worth its 120. Its amount to allocate drops to 0, while the unpaid 000002 keeps 50 and the
// ordinary 000003 keeps 80.
TEST_F(CreaQuery310, CopiesThePaidCifDocumentsUnderTheKnownItem) {
  stato().gVoceSpesaCIF = "e";
  ASSERT_TRUE(CreaQueryDB310(c()));
  EXPECT_EQ(righe(c(),
                  "SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro "
                  "FROM GiustifSede"),
            (Righe{{"000001", "e", "31", "120"}}));
  EXPECT_EQ(
      righe(c(), "SELECT ProgrGiustificativo, ImportoParzialeEuro FROM ElencoGiustif ORDER BY 1"),
      (Righe{{"000001", "0"}, {"000002", "50"}, {"000003", "80"}}));
  EXPECT_TRUE(db::queryExists(c(), "QryRiepilogoCIFSede"));
  EXPECT_TRUE(db::tableExists(c(), "GiustifSede_PROVVI"));
}

// At start-up no directive has been chosen, so no CIF item is known: the documents keep
// their amounts to allocate, and the tables take the 3.1.0 structure the 3.2.0 step expects.
TEST_F(CreaQuery310, WithoutAnItemCopiesNothingAndTheNextStepsReachTheCurrentStructure) {
  // No item is set: no share is copied, and the amounts to allocate still add up to 120+50+80=250.
  // GiustifSede is left without the year, as the 3.1.0 structure has it.
  ASSERT_TRUE(CreaQueryDB310(c()));
  EXPECT_EQ(righe(c(), "SELECT COUNT(*) FROM GiustifSede"), (Righe{{"0"}}));
  EXPECT_EQ(righe(c(), "SELECT SUM(ImportoParzialeEuro) FROM ElencoGiustif"), (Righe{{"250"}}));
  EXPECT_FALSE(db::columnExists(c(), "GiustifSede", "AnnualitaCif"));

  // A share is added, then the 3.2.0 marks are undone and that step is run, to check that a 3.1.0
  // GiustifSede gets its year (2005 here) and ends up at the current structure.
  c().execute(
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
      "CodSottoVoceSpesa, QuotaParteEuro) VALUES ('A', 7, '000001', 'e', 31, 5)");
  togliPasso(c(), PassoStruttura::DB320);
  ASSERT_TRUE(AggiornaStrutturaDB320(c()));
  EXPECT_EQ(descriviTutto(c()), attesa());
  EXPECT_EQ(righe(c(), "SELECT AnnualitaCif FROM GiustifSede"), (Righe{{"2005"}}));
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::database
