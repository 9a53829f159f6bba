// The structure steps from the directive columns to the CUP data, each run on a current
// database from which what the step adds has been taken away.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "database/generazioni_gruppi.h"
#include "database/schema.h"
#include "database/struttura_34x_cup.h"
#include "platform/db/definitions.h"
#include "platform/db/structure.h"

namespace vordan::database {
namespace {

using forms::Answer;
using prova::DescriviTabella;
using prova::righe;
using prova::Righe;

using Passo = std::function<bool(db::Connection&)>;

// Concatenates the description of every table `db::listTables` returns, one per line, so the whole
// structure becomes one string that can be compared before and after a step that must leave
// nothing changed.
std::string descriviTutto(db::Connection& c) {
  std::string testo;
  for (const auto& t : db::listTables(c)) testo += DescriviTabella(c, t) + "\n";
  return testo;
}

// The tables whose structure the marks of `passo` name.
std::set<std::string> tabelleDelPasso(PassoStruttura passo) {
  // A set, so a table named by several marks of the same step is listed once.
  std::set<std::string> tabelle;
  for (const auto& s : segniStruttura34xCUP())
    if (s.passo == passo) tabelle.insert(s.tabella);
  return tabelle;
}

// The database as it was before `passo`: what its marks add taken away.
void togliPasso(db::Connection& c, PassoStruttura passo) {
  // Walks every structure mark and undoes only those of `passo`: a column mark drops its column, a
  // table mark drops its table, each only when the object is still there, so a mark whose object
  // is already gone is skipped.
  for (const auto& s : segniStruttura34xCUP()) {
    if (s.passo != passo) continue;
    if (s.oggetto == SegnoStruttura::Oggetto::Colonna && db::columnExists(c, s.tabella, s.nome))
      db::dropColumn(c, s.tabella, s.nome);
    if (s.oggetto == SegnoStruttura::Oggetto::Tabella && db::tableExists(c, s.tabella))
      db::dropTable(c, s.tabella);
  }
}

// The objects that differ between two structures, one a line ("" when none).
std::string differenze(const std::map<std::string, std::string>& ottenuta,
                       const std::map<std::string, std::string>& attesa) {
  // Walks the expected map first, reporting missing keys and differing descriptions, then the
  // obtained map for extra keys; both maps iterate in key order. Example: obtained {A:"x", B:"y"}
  // and expected {A:"z", C:"w"} give "A: x invece di z\nmanca C\nin più B\n".
  std::string testo;
  for (const auto& [chiave, descrizione] : attesa) {
    const auto trovata = ottenuta.find(chiave);
    if (trovata == ottenuta.end())
      testo += "manca " + chiave + "\n";
    else if (trovata->second != descrizione)
      testo += chiave + ": " + trovata->second + " invece di " + descrizione + "\n";
  }
  for (const auto& [chiave, descrizione] : ottenuta)
    if (!attesa.count(chiave)) testo += "in più " + chiave + "\n";
  return testo;
}

// Each test gets its own current database in `base`; the steps that a test only checks against the
// current structure read that structure through `c()`.
class Struttura34xCUP : public testing::ProgrammaDiProva {
 protected:
  db::Connection& c() { return base.connessione; }
  prova::BaseDatiProva base;
};

// Ties a step's mark, used to strip and to list its tables, to the function that applies the step;
// `nome` labels the trace.
struct CasoPasso {
  const char* nome;
  PassoStruttura passo;
  Passo esegui;
};

// One case per step, each run by the first test on its own fresh database.
const std::vector<CasoPasso> kPassi = {
    {"Direttiva", PassoStruttura::Direttiva, AggiornaStrutturaDirettiva},
    {"SottoVoci", PassoStruttura::SottoVoci, AggiornaStrutturaSottoVoci},
    {"PartnerDelega", PassoStruttura::PartnerDelega, AggiornaStrutturaPartnerDelega},
    {"351", PassoStruttura::DB351, AggiornaStrutturaDB351},
    {"353", PassoStruttura::DB353, AggiornaStrutturaDB353},
    {"355", PassoStruttura::DB355, AggiornaStrutturaDB355},
    {"356", PassoStruttura::DB356, AggiornaStrutturaDB356},
    {"CUP", PassoStruttura::CorsiCUP, AggiornaStrutturaCorsiCUP},
};

TEST_F(Struttura34xCUP, OgniPassoLasciaLaStrutturaCorrenteETieneLeColonneDellUtente) {
  // Each step puts its columns where a new database has them, before a column of the user's
  // at the end of the table, which stays with its data.
  for (const auto& caso : kPassi) {
    SCOPED_TRACE(caso.nome);
    // A separate database per case, so the objects stripped for one step don't affect the next,
    // while `base` stays current as the reference.
    prova::BaseDatiProva vecchia;
    db::Connection& v = vecchia.connessione;
    // Rolls `v` back to before the step; tables the step creates are gone after this and get no
    // user column below.
    togliPasso(v, caso.passo);
    std::set<std::string> modificate;
    for (const auto& t : tabelleDelPasso(caso.passo)) {
      // Only tables that survived the strip can already hold a column of the user's.
      if (!db::tableExists(v, t)) continue;
      modificate.insert(t);
      db::ColumnDef nota;
      nota.name = "NotaUtente";
      nota.size = 20;
      db::addColumn(v, t, nota);
    }
    // Guards against an empty mark list, which would let the checks below pass without comparing
    // anything.
    EXPECT_FALSE(tabelleDelPasso(caso.passo).empty());

    EXPECT_TRUE(caso.esegui(v));

    // A successful step shows the user no message.
    EXPECT_TRUE(rt.messages.empty());
    for (const auto& t : tabelleDelPasso(caso.passo)) {
      // The expected text comes from the untouched current database; for a table that received the
      // user's column, the column's text goes before the first " [" section or, when there is
      // none, at the end. Example: "T: A/… [x]" becomes "T: A/… NotaUtente/9/20/- [x]".
      std::string atteso = DescriviTabella(c(), t);
      if (modificate.count(t)) atteso.insert(atteso.find(" [") == std::string::npos
                                                 ? atteso.size()
                                                 : atteso.find(" ["),
                                             " NotaUtente/9/20/-");
      EXPECT_EQ(DescriviTabella(v, t), atteso);
    }
  }
}

TEST_F(Struttura34xCUP, DirettivaRiempieIValoriEAggiungeSoloLeColonneMancanti) {
  // An earlier run that stopped part-way left RilevaAssunzioni with its value.
  c().execute("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (7, '2008', 'D')");
  togliPasso(c(), PassoStruttura::Direttiva);
  // The fourth argument puts the column at position 8, as if a partial earlier run had added it
  // there.
  db::addColumn(c(), "Direttiva", colonna("Direttiva", "RilevaAssunzioni"), 8);
  c().execute("UPDATE Direttiva SET RilevaAssunzioni = 'S'");

  // The step must add the remaining columns and keep 'S' in RilevaAssunzioni, while the columns it
  // adds get their values.
  EXPECT_TRUE(AggiornaStrutturaDirettiva(c()));

  EXPECT_EQ(righe(c(),
                  "SELECT CodDiret, Descrizione, Decentrato, StrutturaProgetto, RAmmesso, "
                  "Autocertificato, RilevaAssunzioni, GestioneCommittenti, ObbligoChiusura, "
                  "ObbligoGiustificativi, TotContrConsuntivo, TotContrRiconosciuto, "
                  "TipoAttRendiconto, DecurtazioneAllievi FROM Direttiva"),
            (Righe{{"7", "D", "", "", "NULL", "", "S", "N", "N", "S", "", "", "", ""}}));
}

TEST_F(Struttura34xCUP, PartnerCompletaIDatiESvuotaLaCopiaDiLavoro) {
  // Rows go in before the partner columns are stripped, so the step meets existing rows in each
  // table it extends.
  c().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 1, '000001', '2008')");
  c().execute(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 1, '000001', 5, 'b', 1, '2008')");
  c().execute("INSERT INTO GiustifCorsi_PROVVI (GrupOpe_UT, Operatore_UT) VALUES ('A', 1)");
  c().execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  togliPasso(c(), PassoStruttura::PartnerDelega);
  // The work copy of an older print, and a partner table of the user's under another case.
  db::createTable(c(), tabella("GiustifCorsiAssoc"));
  c().execute("INSERT INTO GiustifCorsiAssoc (GrupOpe, IdAttivita) VALUES ('A', 5)");
  // A one-column table named like CorsiPartner but in lower case; the check below expects it to
  // keep exactly that one column.
  db::TableDef propria;
  propria.name = "corsipartner";
  db::ColumnDef altro;
  altro.name = "Altro";
  altro.size = 5;
  propria.columns = {altro};
  db::createTable(c(), propria);

  EXPECT_TRUE(AggiornaStrutturaPartnerDelega(c()));

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(righe(c(), "SELECT PartnerCodFiscale, PartnerDenom FROM ElencoGiustif"),
            (Righe{{"", ""}}));
  EXPECT_EQ(righe(c(), "SELECT QPdelegata FROM GiustifCorsi"), (Righe{{"N"}}));
  // A staged share is only filled, not flagged.
  EXPECT_EQ(righe(c(), "SELECT QPdelegata FROM GiustifCorsi_PROVVI"), (Righe{{""}}));
  EXPECT_EQ(righe(c(), "SELECT ForfaitCIF FROM Operatore"), (Righe{{""}}));
  EXPECT_TRUE(righe(c(), "SELECT * FROM GiustifCorsiAssoc").empty());
  EXPECT_EQ(DescriviTabella(c(), "corsipartner"), "corsipartner: Altro/9/5/-");
  // The step must still have created its delegation table.
  EXPECT_TRUE(db::tableExists(c(), "CorsiVociDelega"));
  // The queries that show the new columns read.
  for (const char* q : {"QryTipoGiustificativi", "QryRiepilogo", "QryRiepilogoR",
                        "QryRiepilogoAssoc"}) {
    SCOPED_TRACE(q);
    // Each stored query must run once the new columns exist; a query reading a missing column
    // would throw.
    EXPECT_NO_THROW(righe(c(), std::string("SELECT * FROM ") + q));
  }
}

TEST_F(Struttura34xCUP, ValoriNullDelPartnerEDellaDelega) {
  c().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
      "PartnerCodFiscale, PartnerDenom) VALUES "
      "('A', 1, '000001', '2008', NULL, 'Rossi'), ('A', 1, '000002', '2008', 'RSSMRA', NULL), "
      "('A', 1, '000003', '2008', 'VRDLGI', 'Verdi')");
  c().execute(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QPdelegata) VALUES "
      "('A', 1, '000001', 1, 'b', 1, '2008', NULL), ('A', 1, '000001', 2, 'b', 1, '2008', ''), "
      "('A', 1, '000001', 3, 'b', 1, '2008', 'S')");

  // Runs only the Null-filling on the current database, with no structure change.
  AggiornaValoriNull345(c());

  // A missing fiscal code clears the name with it; a missing name alone stays missing.
  EXPECT_EQ(righe(c(),
                  "SELECT ProgrGiustificativo, PartnerCodFiscale, PartnerDenom FROM ElencoGiustif "
                  "ORDER BY ProgrGiustificativo"),
            (Righe{{"000001", "", ""}, {"000002", "RSSMRA", "NULL"}, {"000003", "VRDLGI", "Verdi"}}));
  // Null and empty QPdelegata both become "N"; an explicit "S" is kept.
  EXPECT_EQ(righe(c(), "SELECT IdAttivita, QPdelegata FROM GiustifCorsi ORDER BY IdAttivita"),
            (Righe{{"1", "N"}, {"2", "N"}, {"3", "S"}}));
}

TEST_F(Struttura34xCUP, LaVersioneDiInstallazioneSeguePassoPerPasso) {
  // Two installation rows, so the check shows the version is written to every row.
  c().execute("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 1), ('B', 2, 2)");
  for (auto p : {PassoStruttura::DB353, PassoStruttura::DB355, PassoStruttura::DB356,
                 PassoStruttura::CorsiCUP})
    togliPasso(c(), p);
  // Steps in ladder order, each paired with the version that every row must hold after it.
  const std::vector<std::pair<Passo, std::string>> attese = {
      {AggiornaStrutturaDB353, "353"},
      {AggiornaStrutturaDB355, "355"},
      {AggiornaStrutturaDB356, "356"},
      {AggiornaStrutturaCorsiCUP, "356"},  // the CUP step writes no version
  };
  for (const auto& [passo, versione] : attese) {
    SCOPED_TRACE(versione);
    EXPECT_TRUE(passo(c()));
    // Both rows must carry the same version.
    EXPECT_EQ(righe(c(), "SELECT Versione FROM Installazione"), (Righe{{versione}, {versione}}));
  }
}

TEST_F(Struttura34xCUP, ColonneTestoDeiPassiRecentiVuoteLeAltreNull) {
  // Seeded before the strip, so the later steps fill existing rows.
  c().execute("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (10, 'P1')");
  c().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 1, '000001', '2008')");
  for (auto p : {PassoStruttura::DB355, PassoStruttura::DB356, PassoStruttura::CorsiCUP})
    togliPasso(c(), p);
  // Half of the 3.5.6 columns are already there, with their values.
  db::addColumn(c(), "Corsi", colonna("Corsi", "CodPercorso"));
  db::addColumn(c(), "Corsi", colonna("Corsi", "TipoRapporto"));
  // Values set before the steps run; the expected row shows they survive.
  c().execute("UPDATE Corsi SET CodPercorso = 3, TipoRapporto = 'AB'");

  EXPECT_TRUE(AggiornaStrutturaDB355(c()));
  EXPECT_TRUE(AggiornaStrutturaDB356(c()));
  EXPECT_TRUE(AggiornaStrutturaCorsiCUP(c()));

  // Expected: the 3.5.5 text columns end empty, not Null, on an existing row.
  EXPECT_EQ(righe(c(), "SELECT Ammissibile, AmmissibileNote, Verificato FROM ElencoGiustif"),
            (Righe{{"", "", ""}}));
  // Expected: the pre-existing columns keep 3 and "AB"; the newer text columns are empty while
  // TipoPOR and IdOperazione stay Null.
  EXPECT_EQ(righe(c(),
                  "SELECT NumPratica, CodPercorso, TipoRapporto, Certificato633, TipoPOR, "
                  "IdOperazione, CodiceCUP, denOperazione FROM Corsi"),
            (Righe{{"P1", "3", "AB", "", "NULL", "NULL", "", ""}}));
  EXPECT_TRUE(db::tableExists(c(), "PraticheATS"));
}

// Closing sentence that the messages of steps naming a table end with.
constexpr const char* kAssistenza = "Contattare il servizio di assistenza riportando questo messaggio.";

TEST_F(Struttura34xCUP, UnPassoCheFallisceLasciaLaBaseDatiComEra) {
  // The staging table of credit notes is missing: the partner step fails at its last
  // columns, and what it had done before is undone with it.
  togliPasso(c(), PassoStruttura::PartnerDelega);
  db::dropTable(c(), "NoteAccredito_PROVVI");
  // Snapshot taken after the sabotage, so the comparison below covers exactly what the failed step
  // might have changed.
  const std::string prima = descriviTutto(c());

  EXPECT_FALSE(AggiornaStrutturaPartnerDelega(c()));

  EXPECT_EQ(descriviTutto(c()), prima);
  ASSERT_EQ(rt.messages.size(), 1u);
  const std::string& testo = rt.messages[0].text;
  // The message must begin with the fixed prefix and the error number the test expects.
  EXPECT_EQ(testo.rfind("Si è verificato un errore (3265 - ", 0), 0u) << testo;
  // The message names Direttiva, the step's table, not the staging table that is missing.
  EXPECT_NE(testo.find(")\r\ndurante l'aggiornamento della struttura della tabella Direttiva." +
                       std::string(kAssistenza)),
            std::string::npos)
      << testo;
  // A failure outside debug offers only OK, no retry.
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
}

TEST_F(Struttura34xCUP, IMessaggiDiFallimentoNominanoLaTabellaDelPasso) {
  // `guasta` prepares a database the step must fail on; `coda` is the table part expected before
  // kAssistenza.
  struct Caso {
    const char* nome;
    std::function<void(db::Connection&)> guasta;
    Passo esegui;
    std::string coda;  // "" for the steps that show the number and description only
  };
  const std::vector<Caso> casi = {
      {"355", [](db::Connection& c) { togliPasso(c, PassoStruttura::DB355); db::dropTable(c, "Installazione"); },
       AggiornaStrutturaDB355, "tabella ElencoGiustif."},
      {"356", [](db::Connection& c) { togliPasso(c, PassoStruttura::DB356); db::dropTable(c, "Installazione"); },
       AggiornaStrutturaDB356, "tabella Corsi."},
      {"353", [](db::Connection& c) { db::dropTable(c, "Installazione"); }, AggiornaStrutturaDB353, ""},
      {"351",
       [](db::Connection& c) {
         togliPasso(c, PassoStruttura::DB351);
         // A stored query holds the name of the second table.
         db::createQuery(c, {"VariazioneSceltaCIFAnnualita", {}, "SELECT 1 AS Uno"});
       },
       AggiornaStrutturaDB351, ""},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Fresh database per case, so one case's sabotage does not leak into the next.
    prova::BaseDatiProva b;
    caso.guasta(b.connessione);
    const std::string prima = descriviTutto(b.connessione);
    // Clears the record so the message count covers only this case.
    rt.clearRecord();

    EXPECT_FALSE(caso.esegui(b.connessione));

    EXPECT_EQ(descriviTutto(b.connessione), prima);
    ASSERT_EQ(rt.messages.size(), 1u);
    const std::string& testo = rt.messages[0].text;
    if (caso.coda.empty()) {
      // Short form: no standard prefix, but a number and description joined by " - ".
      EXPECT_EQ(testo.find("Si è verificato"), std::string::npos) << testo;
      EXPECT_NE(testo.find(" - "), std::string::npos) << testo;
    } else {
      EXPECT_EQ(testo.rfind("Si è verificato un errore (", 0), 0u) << testo;
      EXPECT_NE(testo.find(caso.coda + kAssistenza), std::string::npos) << testo;
    }
  }
}

TEST_F(Struttura34xCUP, InDebugIlPassoSiRiprovaFinoACheLUtenteRinuncia) {
  // Debug mode turns a failure into a retry prompt after the error message.
  stato().gRigaComando = "DEBUG";
  togliPasso(c(), PassoStruttura::PartnerDelega);
  db::dropTable(c(), "NoteAccredito_PROVVI");

  // Given up at "RESUME": nothing done.
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::Cancel);
  EXPECT_FALSE(AggiornaStrutturaPartnerDelega(c()));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "RESUME");
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  // A column of the step is absent again, so Cancel left the work rolled back.
  EXPECT_FALSE(db::columnExists(c(), "Direttiva", "FlagForfaitCIF"));

  // The cause mended while the message is up: the step run again succeeds.
  rt.clearRecord();
  // Recreates the missing table while the RESUME prompt is shown, so the retry finds it.
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.text == "RESUME") db::createTable(c(), tabella("NoteAccredito_PROVVI"));
  };
  EXPECT_TRUE(AggiornaStrutturaPartnerDelega(c()));
  // Still two messages, the error and RESUME: the retry succeeded without another failure.
  EXPECT_EQ(rt.messages.size(), 2u);
  EXPECT_TRUE(db::columnExists(c(), "Direttiva", "FlagForfaitCIF"));
  EXPECT_TRUE(db::tableExists(c(), "CorsiPartner"));
}


TEST_F(Struttura34xCUP, DaUnaBaseDatiPrecedenteAllaGenerazioneSuccessiva) {
  // The steps of the group in ladder order, on the database an older version left with its
  // data: each chain ends with the structure of the generation after it.
  struct Catena {
    // `da` builds the starting database, `a` the generation its chain must reach.
    PassoStruttura da, a;
    std::vector<Passo> passi;
  };
  const std::vector<Catena> catene = {
      {PassoStruttura::Direttiva, PassoStruttura::DB332,
       {AggiornaStrutturaDirettiva, AggiornaStrutturaSottoVoci, AggiornaStrutturaPartnerDelega}},
      {PassoStruttura::DB351, PassoStruttura::IndiciRicerca,
       {AggiornaStrutturaDB351, AggiornaStrutturaDB353, AggiornaStrutturaDB355,
        AggiornaStrutturaDB356, AggiornaStrutturaCorsiCUP}},
  };
  for (const auto& catena : catene) {
    SCOPED_TRACE(static_cast<int>(catena.da));
    vordan::testing::TempFolder cartellaPrecedente;
    const auto vecchia = cartellaPrecedente.path() / "vecchia.mdb";
    const auto attesa = cartellaPrecedente.path() / "attesa.mdb";
    // The old and expected databases are built side by side in a temporary folder that goes away
    // with the iteration.
    prova::CreaBaseDatiPrecedente(vecchia, catena.da);
    prova::CreaBaseDatiPrecedente(attesa, catena.a);
    db::Connection v, a;
    // The old database is opened exclusively, as the steps apply their changes through `v`.
    v.open(vecchia, PasswordBaseDati, db::Mode::Exclusive);
    a.open(attesa, PasswordBaseDati);
    // Filled with data so the steps must work on existing rows, not only on an empty structure.
    prova::RiempiBaseDatiPrecedente(v, catena.da);

    // Steps run in ladder order; each must succeed on what the previous ones left.
    for (const auto& passo : catena.passi) EXPECT_TRUE(passo(v));

    EXPECT_TRUE(rt.messages.empty());
    // An empty difference means every object of the expected generation exists in `v` with the
    // same description and `v` has nothing extra.
    EXPECT_EQ(differenze(prova::OggettiStruttura(v), prova::OggettiStruttura(a)), "");
  }
}

}  // namespace
}  // namespace vordan::database
