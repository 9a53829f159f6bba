// The structure ladder end to end, with the program's own probes and steps: a database of
// each older generation, seeded with data, climbs on the SERVER to exactly the structure
// crea-base-dati writes, with its data kept and completed; a CLIENT stops on it; what the
// user added is kept; a step that fails leaves the file usable and runs again; a file
// that is not a database stops the start-up before anything is written.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "programma_con_base_dati.h"

#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "database/generazioni.h"
#include "database/schema.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/quote_name.h"
#include "platform/db/structure.h"
#include "principale/apri_aggiorna_db.h"
#include "principale/avvio.h"
#include "principale/scala_struttura.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::PassoStruttura;
namespace prova = database::prova;

struct Generazione {
  PassoStruttura primaDi;
  const char* nome;
  // The steps the ladder runs on it, in order ("Verifica": the verifier of every start).
  std::vector<std::string> passi;
};

const std::vector<std::string> PassiDopo330 = {
    "Verifica", "Direttiva", "SottoVoci", "PartnerDelega", "332", "334",
    "351",      "353",       "355",       "356",           "CUP", "Indici"};

// The steps from `primo` on: the ladder's order, the verifier after 3.3.0.
std::vector<std::string> passiDa(const std::string& primo) {
  std::vector<std::string> tutti = {"260", "310", "320", "330"};
  tutti.insert(tutti.end(), PassiDopo330.begin(), PassiDopo330.end());
  auto inizio = std::find(tutti.begin(), tutti.end(), primo);
  std::vector<std::string> passi(inizio, tutti.end());
  if (std::find(passi.begin(), passi.end(), "Verifica") == passi.end())
    passi.insert(passi.begin(), "Verifica");
  return passi;
}

const std::vector<Generazione> Generazioni = {
    {PassoStruttura::DB310, "DB310", passiDa("260")},
    {PassoStruttura::DB320, "DB320", passiDa("320")},
    {PassoStruttura::DB330, "DB330", passiDa("330")},
    {PassoStruttura::Direttiva, "Direttiva", passiDa("Direttiva")},
    {PassoStruttura::SottoVoci, "SottoVoci", passiDa("SottoVoci")},
    {PassoStruttura::PartnerDelega, "PartnerDelega", passiDa("PartnerDelega")},
    {PassoStruttura::DB332, "DB332", passiDa("332")},
    {PassoStruttura::DB334, "DB334", passiDa("334")},
    {PassoStruttura::DB351, "DB351", passiDa("351")},
    {PassoStruttura::DB353, "DB353", passiDa("353")},
    {PassoStruttura::DB355, "DB355", passiDa("355")},
    {PassoStruttura::DB356, "DB356", passiDa("356")},
    {PassoStruttura::CorsiCUP, "CorsiCUP", passiDa("CUP")},
    {PassoStruttura::IndiciRicerca, "IndiciRicerca", passiDa("Indici")},
    {PassoStruttura::Corrente, "Corrente", {"Verifica"}},
};

const char* const TitoloDatiCorsi = "Controllo Dati Corsi.";

class ScalaCompleta : public ProgrammaConBaseDati {
 protected:
  void SetUp() override {
    ProgrammaConBaseDati::SetUp();
    // The help file is there, so the road's own notice about it does not show.
    writeBytes(cartella / "Quinterell.hlp", "");
    // The course-data question is answered No; every other message its first button.
    rt.onMessage = [this](const forms::RecordedMessage& m) {
      if (m.title == TitoloDatiCorsi) rt.queueAnswer(forms::Answer::No);
    };
  }

  // The database of the program replaced with one of the generation before `primaDi`,
  // seeded with the data set (and whatever `aggiungi` puts in it).
  void preparaBaseDati(PassoStruttura primaDi,
                       const std::function<void(db::Connection&)>& aggiungi = {}) {
    fs::remove(percorsoBaseDati());
    prova::CreaBaseDatiPrecedente(percorsoBaseDati(), primaDi);
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati, db::Mode::Exclusive);
    prova::RiempiBaseDatiPrecedente(c, primaDi);
    if (aggiungi) aggiungi(c);
  }

  // The program's own steps, each noted as it starts.
  PassiStruttura passiReali() {
    PassiStruttura p;
    auto nota = [this](const char* nome, PassiStruttura::Passo& passo) {
      passo = [this, nome, reale = passo](db::Connection& c) {
        eseguiti.emplace_back(nome);
        return reale(c);
      };
    };
    nota("260", p.aggiornaStrutturaDB260);
    nota("CampiDB310", p.aggiungiCampiDB310);
    nota("Query310", p.creaQueryDB310);
    nota("320", p.aggiornaStrutturaDB320);
    nota("330", p.aggiornaStrutturaDB330);
    nota("Verifica", p.verificaStrutturaDB);
    nota("Direttiva", p.aggiornaStrutturaDirettiva);
    nota("SottoVoci", p.aggiornaStrutturaSottoVoci);
    nota("PartnerDelega", p.aggiornaStrutturaPartnerDelega);
    nota("332", p.aggiornaStrutturaDB332);
    nota("334", p.aggiornaStrutturaDB334);
    nota("351", p.aggiornaStrutturaDB351);
    nota("353", p.aggiornaStrutturaDB353);
    nota("355", p.aggiornaStrutturaDB355);
    nota("356", p.aggiornaStrutturaDB356);
    nota("CUP", p.aggiornaStrutturaCorsiCUP);
    nota("Indici", p.aggiornaStrutturaIndici);
    p.aggiornaStrutturaDB310 = [this, reale = p.aggiornaStrutturaDB310](
                                   db::Connection& c,
                                   const std::function<void(db::Connection&)>& note) {
      eseguiti.emplace_back("310");
      return reale(c, note);
    };
    return p;
  }

  // One start of the ladder on the program's database; false when it ended the program.
  bool avvia(const std::string& ruolo) {
    eseguiti.clear();
    rt.clearRecord();
    StatoGlobale& s = stato();
    fileINI().setNomeFile("Vordan.INI");
    s.gRuoloPostazione = ruolo;
    s.gTipoInstallazione = ruolo == "SERVER" ? "StandAlone" : "Multiutenza";
    s.gPercorsoDB = percorsoBaseDati();
    bool finita = true;
    try {
      ConnettiDB("ADO");
      database::AvanzamentoMuto avanzamento;
      ScalaStruttura(avanzamento, passiReali());
    } catch (const forms::EndProgram&) {
      finita = false;
    }
    connessione().close();
    if (s.gDatabaseDAO) s.gDatabaseDAO->close();
    return finita;
  }

  std::map<std::string, std::string> oggetti() {
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati);
    return prova::OggettiStruttura(c);
  }

  // What crea-base-dati writes.
  std::map<std::string, std::string> oggettiCorrenti() {
    const fs::path modello = cartella / "modello.mdb";
    if (!fs::exists(modello)) prova::copiaBaseDatiCorrente(modello);
    db::Connection c;
    c.open(modello, PasswordBaseDati);
    return prova::OggettiStruttura(c);
  }

  prova::Righe righe(const std::string& sql) {
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati);
    return prova::righe(c, sql);
  }

  // The rows of every table.
  std::map<std::string, std::string> conteggi() {
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati);
    std::map<std::string, std::string> n;
    for (const auto& t : db::listTables(c))
      n[t] = prova::righe(c, "SELECT COUNT(*) FROM " + db::quoteName(t)).at(0).at(0);
    return n;
  }

  std::vector<std::string> domandeSiNo() const {
    std::vector<std::string> titoli;
    for (const auto& m : rt.messages)
      if (m.buttons == forms::Buttons::YesNo) titoli.push_back(m.title);
    return titoli;
  }

  std::vector<std::string> eseguiti;
};

// Every object that differs, both ways, one per line: what the test reads on a failure.
std::string differenze(const std::map<std::string, std::string>& ottenuta,
                       const std::map<std::string, std::string>& attesa) {
  std::string testo;
  for (const auto& [chiave, descrizione] : attesa) {
    const auto altro = ottenuta.find(chiave);
    if (altro == ottenuta.end()) testo += "manca:    " + descrizione + "\n";
    else if (altro->second != descrizione)
      testo += "atteso:   " + descrizione + "\nottenuto: " + altro->second + "\n";
  }
  for (const auto& [chiave, descrizione] : ottenuta)
    if (!attesa.count(chiave)) testo += "in più:   " + descrizione + "\n";
  return testo;
}

class ScalaCompletaGenerazione : public ScalaCompleta,
                                 public ::testing::WithParamInterface<Generazione> {};

TEST_P(ScalaCompletaGenerazione, ClimbsToTheCurrentStructureKeepingAndCompletingItsData) {
  const Generazione& g = GetParam();
  preparaBaseDati(g.primaDi);
  const auto prima = conteggi();
  const bool senzaRegime = g.primaDi <= PassoStruttura::DB320;
  if (senzaRegime) rt.queueInput("F");

  ASSERT_TRUE(avvia("SERVER"));

  EXPECT_EQ(eseguiti, g.passi);
  EXPECT_EQ(differenze(oggetti(), oggettiCorrenti()), "");
  // The only questions: the regime where the database had none, the course data always.
  EXPECT_EQ(rt.inputs.size(), senzaRegime ? 1u : 0u);
  EXPECT_EQ(domandeSiNo(), std::vector<std::string>{TitoloDatiCorsi});

  // Every row kept (the 3.1.0 step makes the head-office shares of the paid pool).
  auto dopo = conteggi();
  for (const auto& [tabella, n] : prima) EXPECT_EQ(dopo[tabella], n) << tabella;
  EXPECT_EQ(righe("SELECT Denominazione, RegimeContabile FROM Operatore"),
            (prova::Righe{{"Ente di prova", senzaRegime ? "F" : "S"}}));
  EXPECT_EQ(righe("SELECT IdAttivita, DenCorso FROM Corsi ORDER BY IdAttivita"),
            (prova::Righe{{"1001", "Corso uno"}, {"1002", "Corso due"}}));
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, AnnualitaCif, Descrizione, ImportoTotaleEuro "
                  "FROM ElencoGiustif ORDER BY ProgrGiustificativo"),
            (prova::Righe{{"000000", "2005", "Insieme dei C.I.F. 2005", "1000"},
                          {"000001", "9999", "Fattura aula", "500"}}));
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, IdAttivita, AnnualitaCif, QuotaParteEuro "
                  "FROM GiustifCorsi ORDER BY ProgrGiustificativo, IdAttivita"),
            (prova::Righe{{"000000", "1001", "2005", "400"},
                          {"000001", "1001", "9999", "300"},
                          {"000001", "1002", "9999", "200"}}));
  // The head-office shares of the seeded data; the 3.1.0 step makes none at start-up,
  // where no working directive names the CIF item.
  EXPECT_EQ(righe("SELECT AnnualitaCif, QuotaParteEuro FROM GiustifSede"),
            (g.primaDi == PassoStruttura::DB310 ? prova::Righe{} : prova::Righe{{"2005", "600"}}));

  // The next start finds nothing to do.
  ASSERT_TRUE(avvia("SERVER"));
  EXPECT_EQ(eseguiti, std::vector<std::string>{"Verifica"});
  EXPECT_TRUE(rt.inputs.empty());
}

INSTANTIATE_TEST_SUITE_P(OgniGenerazione, ScalaCompletaGenerazione,
                         ::testing::ValuesIn(Generazioni),
                         [](const ::testing::TestParamInfo<Generazione>& info) {
                           return std::string(info.param.nome);
                         });

TEST_F(ScalaCompleta, AClientOnA310DatabaseStopsAndLeavesTheFileByteForByte) {
  preparaBaseDati(PassoStruttura::DB320);
  const std::string primaDelFile = readBytes(percorsoBaseDati());

  EXPECT_FALSE(avvia("CLIENT"));

  EXPECT_TRUE(eseguiti.empty());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text,
            "La struttura della presente base dati non risulta essere aggiornata alla versione "
            "3.2.0.\r\nE' necessario avviare l'applicativo dalla postazione 'SERVER'");
  EXPECT_TRUE(rt.inputs.empty());
  EXPECT_TRUE(readBytes(percorsoBaseDati()) == primaDelFile);
}

// What the user added of his own survives every step, the rebuilds of Corsi included.
TEST_F(ScalaCompleta, AnExtraTableAndColumnOfTheUserAreKept) {
  preparaBaseDati(PassoStruttura::DB310, [](db::Connection& c) {
    db::createTable(c, db::TableDef{"AppuntiUtente",
                                    {{"Nota", db::JetType::Text, 50, false, std::nullopt}},
                                    {}});
    c.execute("INSERT INTO AppuntiUtente (Nota) VALUES (?1)", {"da ricordare"});
    db::addColumn(c, "Corsi", db::ColumnDef{"NotaUtente", db::JetType::Text, 30, false, std::nullopt});
    c.execute("UPDATE Corsi SET NotaUtente = ?1 WHERE IdAttivita = ?2", {"mia", 1002});
  });
  rt.queueInput("F");

  ASSERT_TRUE(avvia("SERVER"));

  EXPECT_EQ(righe("SELECT Nota FROM AppuntiUtente"), (prova::Righe{{"da ricordare"}}));
  EXPECT_EQ(righe("SELECT IdAttivita, NotaUtente FROM Corsi ORDER BY IdAttivita"),
            (prova::Righe{{"1001", "NULL"}, {"1002", "mia"}}));
  auto ottenuta = oggetti();
  EXPECT_EQ(ottenuta["t:corsi:c:notautente"], "  colonna Corsi.NotaUtente Text(30)");
  // Apart from them, the current structure.
  for (auto i = ottenuta.begin(); i != ottenuta.end();)
    i = i->first.rfind("t:appuntiutente", 0) == 0 || i->first == "t:corsi:c:notautente"
            ? ottenuta.erase(i)
            : std::next(i);
  auto& corsi = ottenuta["t:corsi"];
  const auto colonna = corsi.find(", NotaUtente");
  ASSERT_NE(colonna, std::string::npos);
  corsi.erase(colonna, std::string(", NotaUtente").size());
  EXPECT_EQ(differenze(ottenuta, oggettiCorrenti()), "");
}

// A column of the user's with the name the 3.2.0 step gives the CIF year, too narrow for
// it: the step fails after it has already changed several tables.
TEST_F(ScalaCompleta, AStepThatFailsMidwayLeavesTheDatabaseAsItWasAndRunsAgain) {
  preparaBaseDati(PassoStruttura::DB320, [](db::Connection& c) {
    db::addColumn(c, "ElencoGiustif",
                  db::ColumnDef{"AnnualitaCif", db::JetType::Text, 2, false, std::nullopt});
  });
  const auto strutturaPrima = oggetti();
  const auto righePrima = conteggi();

  for (int avvio = 0; avvio < 2; ++avvio) {
    SCOPED_TRACE(avvio);
    EXPECT_FALSE(avvia("SERVER"));
    EXPECT_EQ(eseguiti, std::vector<std::string>{"320"});
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text.rfind("3163 - ", 0), 0u) << rt.messages.back().text;
    EXPECT_EQ(differenze(oggetti(), strutturaPrima), "");
    EXPECT_EQ(conteggi(), righePrima);
    EXPECT_EQ(righe("SELECT Descrizione FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"),
              prova::Righe{{"Costi indiretti di funzionamento"}});
  }

  // The cause removed, the step runs again and the climb ends where crea-base-dati starts.
  {
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati, db::Mode::Exclusive);
    db::dropColumn(c, "ElencoGiustif", "AnnualitaCif");
  }
  rt.queueInput("F");
  ASSERT_TRUE(avvia("SERVER"));
  EXPECT_EQ(eseguiti, passiDa("320"));
  EXPECT_EQ(differenze(oggetti(), oggettiCorrenti()), "");
}

// Whatever the installation, the start-up's handler tells the engine's error (a file that
// is no database is no sign of other users connected), the program ends before the
// ladder, and nothing in the folder is written.
TEST_F(ScalaCompleta, AFileThatIsNotADatabaseEndsTheStartWithTheEngineError) {
  struct Caso {
    const char* tipo;
    std::vector<std::string> titoli;
    std::string ultimo;  // the start of the last message
  };
  const Caso casi[] = {
      {"StandAlone", {"Errore di inizializzazione"}, "Errore 3343\r\n"},
      {"Multiutenza", {"Errore di inizializzazione"}, "Errore 3343\r\n"},
  };
  const std::string contenuto(4096, 'x');
  fs::remove(percorsoBaseDati());
  writeBytes(percorsoBaseDati(), contenuto);
  auto elencoFile = [this] {
    std::set<std::string> nomi;
    for (const auto& f : fs::directory_iterator(cartella.path()))
      nomi.insert(f.path().filename().string());
    return nomi;
  };
  const auto fileIniziali = elencoFile();

  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.tipo);
    rt.clearRecord();
    StatoGlobale& s = stato();
    fileINI().setNomeFile("Vordan.INI");
    s.gRuoloPostazione = "SERVER";
    s.gTipoInstallazione = caso.tipo;
    bool finita = true;
    try {
      Avvio avvio;
      ApriAggiornaDB(avvio);
    } catch (const forms::EndProgram&) {
      finita = false;
    }
    connessione().close();

    EXPECT_FALSE(finita);
    std::vector<std::string> titoli;
    for (const auto& m : rt.messages) titoli.push_back(m.title);
    EXPECT_EQ(titoli, caso.titoli);
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages[0].text.rfind("Errore 3343\r\n", 0), 0u) << rt.messages[0].text;
    EXPECT_EQ(rt.messages.back().text.rfind(caso.ultimo, 0), 0u) << rt.messages.back().text;
    EXPECT_EQ(readBytes(percorsoBaseDati()), contenuto);
    EXPECT_EQ(elencoFile(), fileIniziali);
  }
}

}  // namespace
}  // namespace vordan::testing
