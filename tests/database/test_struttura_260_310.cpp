// The 2.6.0 check and repair, the 3.1.0 table step and the verifier of every start: what a
// repair brings back ends exactly as the current schema has it, with the data kept and
// completed; a repair never takes a stored query back to an older text; a step that fails
// or is ended leaves the database as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "database/indici_ricerca.h"
#include "database/queries.h"
#include "database/schema.h"
#include "database/struttura_260_310.h"
#include "database/passi_comuni.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database {
namespace {

using prova::righe;
using passi::impostaQuerySenzaRegredire;
using prova::Righe;

std::string descriviColonna(const db::ColumnDef& c) {
  return c.name + " " + std::to_string(static_cast<int>(c.type)) + "(" + std::to_string(c.size) + ")" +
         (c.required ? " richiesta" : "") + (c.defaultValue ? " =" + *c.defaultValue : "");
}

std::string descriviIndici(const std::vector<db::IndexDef>& indici) {
  std::string testo;
  for (const db::IndexDef& i : indici) {
    testo += i.name + (i.primary ? " primaria" : "") + (i.unique ? " unica" : "") + ":";
    for (const std::string& c : i.columns) testo += " " + c;
    testo += "\n";
  }
  return testo;
}

// One table as the current schema has it, in the form read back from a database.
std::string descriviTabella(const db::TableDef& t) {
  std::string testo = t.name + "\n";
  for (const db::ColumnDef& c : t.columns) testo += "  " + descriviColonna(c) + "\n";
  return testo + descriviIndici(t.indexes);
}

std::string descriviTabella(db::Connection& c, std::string_view nome) {
  db::TableDef t;
  t.name = std::string(nome);
  t.columns = db::listColumns(c, nome);
  t.indexes = db::listIndexes(c, nome);
  return descriviTabella(t);
}

std::string descriviTabellaCorrente(std::string_view nome) {
  return descriviTabella(tabella(nome));
}

// The look-up indexes of a table: a later step gives them, so a database of an older
// generation has none.
void togliIndiciRicerca(db::Connection& c, std::string_view nome) {
  for (const IndiceRicerca& i : indiciRicerca())
    if (db::sameName(i.tabella, nome)) db::dropIndex(c, nome, i.nome);
}

std::string descriviTabellaCorrenteSenzaIndiciRicerca(std::string_view nome) {
  db::TableDef t = tabella(nome);
  for (const IndiceRicerca& i : indiciRicerca())
    std::erase_if(t.indexes, [&](const db::IndexDef& x) {
      return db::sameName(i.tabella, nome) && db::sameName(x.name, i.nome);
    });
  return descriviTabella(t);
}

// Every table, index and stored query of a database, tables and queries by name.
std::string descriviStruttura(db::Connection& c) {
  std::string testo;
  std::vector<std::string> tabelle = db::listTables(c);
  std::sort(tabelle.begin(), tabelle.end());
  for (const std::string& t : tabelle) testo += descriviTabella(c, t);
  std::vector<db::QueryDef> queries = db::listQueries(c);
  std::sort(queries.begin(), queries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const db::QueryDef& q : queries) {
    testo += q.name + ":";
    for (const std::string& col : db::readableColumns(c, q.name)) testo += " " + col;
    testo += "\n" + q.sql + "\n";
  }
  return testo;
}

class Struttura260310 : public vordan::testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    file = cartella.path() / "Quinterell.mdb";
    prova::copiaBaseDatiCorrente(file);
    stato().gPercorsoDB = file.string();
    c.open(file, PasswordBaseDati, db::Mode::Exclusive);
  }

  // A stored query that shows only `colonna` of `tabellaBase`, so the piece it read can go.
  void riduciQuery(const std::string& nome, const std::string& colonna, const std::string& tabellaBase) {
    db::replaceQuery(c, {nome, {}, "SELECT " + colonna + " FROM " + tabellaBase});
  }

  std::vector<std::string> testiMessaggi() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.text);
    return testi;
  }

  std::filesystem::path file;
  db::Connection c;
};

TEST_F(Struttura260310, UnaBaseDatiCorrenteNonHaNullaDaRiparare) {
  const std::string prima = descriviStruttura(c);
  EXPECT_TRUE(VerificaStrutturaDB260(c));
  EXPECT_TRUE(VerificaStrutturaDB(c));
  EXPECT_TRUE(AggiornaStrutturaDB260(c));
  EXPECT_EQ(descriviStruttura(c), prima);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(Struttura260310, LeTabelleDiAppoggioMancantiTornanoComeNelloSchemaCorrente) {
  const std::string prima = descriviStruttura(c);
  for (const char* t : {"ElencoGiustif_PROVVI", "GiustifCorsi_PROVVI", "NoteAccredito_PROVVI", "VociSpesaDirettiva"})
    db::dropTable(c, t);
  EXPECT_FALSE(VerificaStrutturaDB260(c));

  ASSERT_TRUE(AggiornaStrutturaDB260(c));

  EXPECT_TRUE(VerificaStrutturaDB260(c));
  // The queries keep the current texts: the 2.6.0 repair does not take them back.
  EXPECT_EQ(descriviStruttura(c), prima);
  EXPECT_TRUE(rt.messages.empty()) << testiMessaggi()[0];
}

TEST_F(Struttura260310, LeColonneDeiDocumentiAggiuntePrendonoPostoEValoriCorrenti) {
  // ElencoGiustif as before imports and credit notes: the queries that show the columns go
  // first, then the columns, with two documents in the table.
  for (const char* q : {"QryRiepilogoAssoc", "QryRiepilogoCIFSede", "QryRiepilogoR", "QryRiepilogo"})
    if (db::queryExists(c, q)) riduciQuery(q, "GrupOpe", "GiustifCorsi");
  db::replaceQuery(c, {"QryTipoGiustificativi", {},
                       "SELECT ElencoGiustif.*, TipoGiustif.Descr, ModPag.DesPagStampa FROM ElencoGiustif"
                       " LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = ElencoGiustif.TipoGiustif"
                       " LEFT JOIN ModPag ON ModPag.CodPag = ElencoGiustif.CodPag"});
  togliIndiciRicerca(c, "ElencoGiustif");
  for (const char* col : {"GrupOpe_UT", "Operatore_UT", "ProgrGiustificativo_UT", "NumFatturaAcc", "DataFatturaAcc",
                          "CodFiscFatturaAcc", "CostoIndirettoFunzionamento"})
    db::dropColumn(c, "ElencoGiustif", col);
  c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) VALUES "
            "('A', 1, '000001', '2005'), ('A', 1, '000002', '2005')");
  c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa, "
            "CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 1, '000001', 7, 'B', 1, '2005')");

  ASSERT_TRUE(CreaTabelleAppoggioDB260(c));

  EXPECT_EQ(descriviTabella(c, "ElencoGiustif"), descriviTabellaCorrenteSenzaIndiciRicerca("ElencoGiustif"));
  EXPECT_EQ(righe(c, "SELECT ProgrGiustificativo, GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT, NumFatturaAcc, "
                     "DataFatturaAcc, CodFiscFatturaAcc, CostoIndirettoFunzionamento FROM ElencoGiustif "
                     "ORDER BY ProgrGiustificativo"),
            (Righe{{"000001", "", "NULL", "", "", "NULL", "", "N"}, {"000002", "", "NULL", "", "", "NULL", "", "N"}}));
  // Item letters are lower case in the cost shares.
  EXPECT_EQ(righe(c, "SELECT CodVoceSpesa FROM GiustifCorsi"), (Righe{{"b"}}));
}

TEST_F(Struttura260310, UnaRiparazioneCheFallisceLasciaLaBaseDatiComEra) {
  // Without QryRiepilogo the staging-table step cannot give it its text: it fails after
  // creating the tables, and the whole repair is undone.
  db::dropTable(c, "NoteAccredito_PROVVI");
  db::dropQuery(c, "QryRiepilogo");
  const std::string prima = descriviStruttura(c);

  EXPECT_FALSE(AggiornaStrutturaDB260(c));

  EXPECT_EQ(testiMessaggi(), std::vector<std::string>{
                                 "Si è verificato un errore durante l'aggiornamento della base dati."
                                 "Contattare il servizio di assistenza riportando questo messaggio."});
  EXPECT_EQ(descriviStruttura(c), prima);
  EXPECT_EQ(c.transactionDepth(), 0);
}

TEST_F(Struttura260310, UnaQueryNonTornaAUnTestoPiuVecchio) {
  const db::QueryDef corrente = query("QrySubTotaliQP");
  // An older text that shows fewer columns is refused; one that shows them all is taken.
  EXPECT_FALSE(impostaQuerySenzaRegredire(c, {"QrySubTotaliQP", {}, "SELECT CodVoceSpesa FROM SubTotaliQP"}));
  EXPECT_EQ(db::readableColumns(c, "QrySubTotaliQP"), corrente.columns);
  riduciQuery("QrySubTotaliQP", "CodVoceSpesa", "SubTotaliQP");
  EXPECT_TRUE(impostaQuerySenzaRegredire(c, corrente));
  EXPECT_EQ(db::readableColumns(c, "QrySubTotaliQP"), corrente.columns);
}

TEST_F(Struttura260310, LaRelazioneSediAttivitaNonTrattienePiuLeAttivita) {
  // The older relation enforced integrity with cascades: it becomes the current one, which
  // only documents the join. Without it the check says so and changes nothing.
  db::RelationDef vecchia;
  for (const db::RelationDef& r : relazioniCorrenti())
    if (r.name == "ComponentiCorsi") vecchia = r;
  vecchia.enforced = vecchia.cascadeDelete = vecchia.cascadeUpdate = true;
  db::dropRelation(c, "ComponentiCorsi");
  db::createRelation(c, vecchia);
  VerificaComponentiCorsi(c);
  bool trovata = false;
  for (const db::RelationDef& r : db::listRelations(c))
    if (r.name == "ComponentiCorsi") {
      trovata = true;
      EXPECT_FALSE(r.enforced);
      EXPECT_FALSE(r.cascadeDelete);
    }
  EXPECT_TRUE(trovata);
  EXPECT_TRUE(rt.messages.empty());

  db::dropRelation(c, "ComponentiCorsi");
  VerificaComponentiCorsi(c);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "ANOMALIA: relazione ComponentiCorsi non trovata. Contattare il servizio di assistenza Brenvo "
            "riportando questo messaggio.");
  EXPECT_EQ(rt.messages[0].title, "Vordan");
  EXPECT_FALSE(db::relationExists(c, "ComponentiCorsi"));
}

// SubTotaliQP and GiustifSede as before the 3.1.0 step: one set of subtotals for every
// workstation, keyed on item and sub-item; head-office shares without their counter.
class Struttura310 : public Struttura260310 {
 protected:
  void SetUp() override {
    Struttura260310::SetUp();
    riduciQuery("QrySubTotaliQP", "CodVoceSpesa", "SubTotaliQP");
    riduciQuery("QryRiepilogoCIFSede", "GrupOpe", "GiustifSede");
    db::setPrimaryKey(c, "SubTotaliQP", {"CodVoceSpesa", "CodSottoVoceSpesa"}, "PrimaryKey");
    db::dropColumn(c, "SubTotaliQP", "IdPostazione");
    db::dropColumn(c, "GiustifSede", "Contatore");
    c.execute("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, SubTotaleQPEuro) VALUES ('a', 1, 10), ('a', 2, 20)");
    c.execute("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, "
              "QuotaParteEuro, AnnualitaCif) VALUES ('A', 1, '000001', 'a', 1, 5, '2005'), "
              "('A', 1, '000002', 'a', 1, 6, '2005')");
  }

  void controllaSubTotaliESede() {
    EXPECT_EQ(descriviTabella(c, "SubTotaliQP"), descriviTabellaCorrente("SubTotaliQP"));
    EXPECT_EQ(descriviTabella(c, "GiustifSede"), descriviTabellaCorrente("GiustifSede"));
    EXPECT_EQ(righe(c, "SELECT COUNT(*) FROM SubTotaliQP"), (Righe{{"0"}}));
    EXPECT_EQ(righe(c, "SELECT ProgrGiustificativo, QuotaParteEuro, Contatore FROM GiustifSede ORDER BY Contatore"),
              (Righe{{"000001", "5", "1"}, {"000002", "6", "2"}}));
    EXPECT_EQ(db::readableColumns(c, "QrySubTotaliQP"), query("QrySubTotaliQP").columns);
    // The head-office summary shows the workstation and the counter from the 3.1.0 text on.
    const auto sede = db::readableColumns(c, "QryRiepilogoCIFSede");
    for (const char* col : {"IdPostazione", "Contatore"})
      EXPECT_NE(std::find(sede.begin(), sede.end(), col), sede.end()) << col;
  }
};

TEST_F(Struttura310, IlPassoChiaveISubTotaliPerPostazioneNumeraLeQuoteECompatta) {
  bool controlloEseguito = false;
  ASSERT_TRUE(AggiornaStrutturaDB310(c, [&](db::Connection&) { controlloEseguito = true; }));

  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.mode(), db::Mode::Exclusive);
  controllaSubTotaliESede();
  // GiustifSede was there: the credit-note check belongs to the part that creates it.
  EXPECT_FALSE(controlloEseguito);
  EXPECT_EQ(testiMessaggi(), std::vector<std::string>{"Compattazione e ripristino della base dati effettuato."});
}

TEST_F(Struttura310, IlVerificatoreRiparaLePostazioniSenzaCompattare) {
  ASSERT_TRUE(VerificaStrutturaDB(c));
  controllaSubTotaliESede();
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(Struttura260310, IlControlloNoteAccreditoCheChiudeIlProgrammaAnnullaIlPasso310) {
  // A database without the head-office shares and with the payment modes' table missing:
  // the 3.1.0 step makes them, then runs the credit-note check, where the user ends the
  // program. The next start must find the database as it was, to run the step again.
  db::dropQuery(c, "QryRiepilogoCIFSede");
  db::dropTable(c, "GiustifSede_PROVVI");
  db::dropTable(c, "GiustifSede");
  db::dropTable(c, "VociSpesaDirettiva");
  const std::string prima = descriviStruttura(c);
  bool controlloEseguito = false;

  EXPECT_THROW(AggiornaStrutturaDB310(c,
                                      [&](db::Connection& conn) {
                                        controlloEseguito = true;
                                        EXPECT_TRUE(db::tableExists(conn, "VociSpesaDirettiva"));
                                        throw forms::EndProgram{};
                                      }),
               forms::EndProgram);

  EXPECT_TRUE(controlloEseguito);
  EXPECT_EQ(c.transactionDepth(), 0);
  EXPECT_EQ(descriviStruttura(c), prima);
}

}  // namespace
}  // namespace vordan::database
