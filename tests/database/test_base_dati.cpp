// The empty current database: created whole or not at all, readable back as the schema
// describes it, and keeping the rules the tables carry (keys, cascades, counters,
// defaults, column order).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base_dati_prova.h"
#include "database/crea_base_dati.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"

namespace vordan::database {
namespace {

using prova::BaseDatiProva;
using prova::righe;
using prova::Righe;

// A set, so the comparison ignores the order in which listTables returns the names.
std::set<std::string> nomiTabelle(db::Connection& c) {
  auto elenco = db::listTables(c);
  return {elenco.begin(), elenco.end()};
}

// Reads back a new database and checks, in turn: the table names; each table's columns in order,
// with type and size; each index the schema names, with its columns and primary flag; the number
// of relations; the columns of each stored query, in order; and the two RegimeContabile rows the
// creation seeds.
TEST(BaseDati, LaStrutturaCreataSiRileggeComeloSchema) {
  BaseDatiProva base;
  auto& c = base.connessione;

  std::set<std::string> attese;
  for (const auto& t : tabelleCorrenti()) attese.insert(t.name);
  EXPECT_EQ(nomiTabelle(c), attese);

  for (const auto& t : tabelleCorrenti()) {
    SCOPED_TRACE(t.name);
    const auto colonne = db::listColumns(c, t.name);
    ASSERT_EQ(colonne.size(), t.columns.size());
    for (std::size_t i = 0; i < colonne.size(); ++i) {
      EXPECT_EQ(colonne[i].name, t.columns[i].name);
      EXPECT_EQ(colonne[i].type, t.columns[i].type) << t.columns[i].name;
      EXPECT_EQ(colonne[i].size, t.columns[i].size) << t.columns[i].name;
    }
    // Only the schema's indexes are looked up, by name; any other index the database holds is not
    // checked here.
    for (const auto& indice : t.indexes) {
      const auto letti = db::listIndexes(c, t.name);
      const auto trovato = std::find_if(letti.begin(), letti.end(),
                                        [&](const auto& i) { return i.name == indice.name; });
      ASSERT_NE(trovato, letti.end()) << indice.name;
      EXPECT_EQ(trovato->columns, indice.columns);
      EXPECT_EQ(trovato->primary, indice.primary);
    }
  }

  // Relations are compared by count only.
  EXPECT_EQ(db::listRelations(c).size(), relazioniCorrenti().size());
  for (const auto& q : queryCorrenti()) {
    SCOPED_TRACE(q.name);
    // Each stored query is prepared as SELECT * FROM its name, and its result columns must match
    // the schema's list one by one.
    auto vista = c.prepare("SELECT * FROM " + q.name);
    ASSERT_EQ(vista.columnCount(), static_cast<int>(q.columns.size()));
    for (int i = 0; i < vista.columnCount(); ++i) EXPECT_EQ(vista.columnName(i), q.columns[i]);
  }

  EXPECT_EQ(righe(c, "SELECT RegimeCont, PeriodoDal, PeriodoAl FROM RegimeContabile "
                     "ORDER BY RegimeCont"),
            (Righe{{"F", "01/09", "31/08"}, {"S", "01/01", "31/12"}}));
}

// A database that already holds a table named Comuni makes creaBaseDatiCorrente fail with
// TableExists. Afterwards it still holds only Comuni and no stored query, so nothing created
// before the failure remains.
TEST(BaseDati, UnaCreazioneCheFallisceNonLasciaNulla) {
  vordan::testing::TempFolder cartella;
  db::Connection c;
  // Create::IfMissing makes a new file in the temporary folder.
  c.open(cartella / "Quinterell.mdb", "Prova-1", db::Mode::Shared, db::Create::IfMissing);
  c.execute("CREATE TABLE Comuni (Codice TEXT)");

  try {
    creaBaseDatiCorrente(c);
    FAIL() << "la tabella esistente doveva fermare la creazione";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.number(), db::errors::TableExists);
  }
  EXPECT_EQ(nomiTabelle(c), (std::set<std::string>{"Comuni"}));
  EXPECT_TRUE(db::listQueries(c).empty());
}

// Each case runs its statements on a new database, then compares the rows of a query
// (or the error number of the last statement).
struct CasoRegola {
  // Shown through SCOPED_TRACE when a check of the case fails.
  const char* descrizione;
  // Every statement but the last runs unguarded, so it must succeed; only the last one's error is
  // caught.
  std::vector<const char*> istruzioni;
  const char* verifica;  // SELECT; nullptr when the case expects an error
  Righe attese;
  // 0 means the last statement must succeed.
  long errore = 0;  // the error the last statement raises
};

// Built once on the first call and kept. In the duplicate-key case, group 'a' against an existing
// 'A' still expects DuplicateKey, so key text compares without regard to case. In the counter
// case, two shares inserted without CodGiustificativo expect 1 and 2.
const std::vector<CasoRegola>& casiRegole() {
  static const std::vector<CasoRegola> casi = {
      {"stesso numero di documento in due annualità CIF; la stessa chiave due volte no",
       {"INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 1, '000000', '2005'), ('A', 1, '000000', '2006')",
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('a', 1, '000000', '2005')"},
       nullptr,
       {},
       db::errors::DuplicateKey},
      {"cancellare un documento cancella le sue quote della stessa annualità e nessun'altra",
       {"INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 1, '000000', '2005'), ('A', 1, '000000', '2006')",
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES "
        "('A', 1, '000000', 7, 'q', 31, '2005'), ('A', 1, '000000', 7, 'q', 31, '2006')",
        "DELETE FROM ElencoGiustif WHERE AnnualitaCif = '2005'"},
       "SELECT AnnualitaCif FROM GiustifCorsi",
       {{"2006"}}},
      {"una quota senza il suo documento è rifiutata",
       {"INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 1, '000009', 7, 'a', 1, "
        "'9999')"},
       nullptr,
       {},
       db::errors::RelatedRecordRequired},
      {"un'attività con codici e sede che le tabelle di decodifica non hanno è accettata",
       {"INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, Componente, CodAsse, CodMisura, "
        "CodAzione, AnnGest) VALUES (1, 'A', 1, 5, 'X9', 'Y9', 'Z9', '2008')"},
       "SELECT CodAsse FROM Corsi",
       {{"X9"}}},
      {"una quota inserita senza contatore riceve il successivo",
       {"INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 1, '000001', '9999')",
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES "
        "('A', 1, '000001', 7, 'a', 1, '9999'), ('A', 1, '000001', 8, 'a', 1, '9999')"},
       "SELECT IdAttivita, CodGiustificativo FROM GiustifCorsi ORDER BY IdAttivita",
       {{"7", "1"}, {"8", "2"}}},
      {"un inserimento per posizione in SubTotaliQP riempie le sei colonne in ordine",
       {"INSERT INTO SubTotaliQP VALUES ('a', 3, 'PC1', 1000, 0.52, 0 )"},
       "SELECT CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP, SubTotaleQPEuro, "
       "TotaleAnnualita FROM SubTotaliQP",
       {{"a", "3", "PC1", "1000", "0.52", "0"}}},
      {"i valori predefiniti di documento, direttiva, installazione e righe di appoggio",
       {"INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 1, '000001', '9999')",
        "INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (4, '2013')",
        "INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 77)",
        "INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA) VALUES (3)"},
       "SELECT e.CostoIndirettoFunzionamento, e.ImportoParzialeEuro, e.DocumentoVidimato, "
       "d.RAmmesso, d.GestioneCommittenti, d.ObbligoGiustificativi, d.TipoAttRendiconto, "
       "d.FlagForfaitCIF, i.Versione, p.IMPORTABILE, p.QuotaParteEuro, p.ERRORE "
       "FROM ElencoGiustif e, Direttiva d, Installazione i, GiustifCorsi_PROVVI p",
       {{"N", "0", "0", "-1", "N", "S", "", "NULL", "353", "0", "0", "NULL"}}},
  };
  return casi;
}

// A new BaseDatiProva for each case, so no case sees another's rows.
TEST(BaseDati, RegoleDelleTabelle) {
  for (const auto& caso : casiRegole()) {
    SCOPED_TRACE(caso.descrizione);
    BaseDatiProva base;
    auto& c = base.connessione;
    for (std::size_t i = 0; i + 1 < caso.istruzioni.size(); ++i) c.execute(caso.istruzioni[i]);
    // Stays 0 when the last statement succeeds, which is what a case with errore 0 expects.
    long errore = 0;
    try {
      c.execute(caso.istruzioni.back());
    } catch (const db::DbError& e) {
      errore = e.number();
    }
    EXPECT_EQ(errore, caso.errore);
    // A case that expects an error has verifica nullptr and checks no rows.
    if (caso.verifica) {
      EXPECT_EQ(righe(c, caso.verifica), caso.attese);
    }
  }
}

}  // namespace
}  // namespace vordan::database
