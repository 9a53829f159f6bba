// The structure ladder: which probes it asks, which steps it runs on which workstation,
// the stops of a workstation that may not change the structure, failed steps and the
// safety copy of the later steps. Most cases script the probes and the steps; a few run
// the program's own on a database made older by hand.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "programma_con_base_dati.h"

#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/stato_globale.h"
#include "database/indici_ricerca.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "principale/scala_struttura.h"

namespace vordan::testing {
namespace {

const std::string StopGenerico =
    "La struttura della presente base dati non risulta essere aggiornata.\r\n"
    "E' necessario avviare l'applicativo sulla postazione 'SERVER'";

std::string stopVersione(const std::string& versione) {
  return "La struttura della presente base dati non risulta essere aggiornata alla versione " +
         versione + ".\r\nE' necessario avviare l'applicativo dalla postazione 'SERVER'";
}

std::string primaDi(const std::string& versione) {
  return "Verrà ora effettuato l'aggiornamento della struttura della base dati alla versione " +
         versione + ".";
}

const std::string Prima310 =
    "Verrà ora effettuato l'aggiornamento della struttura base dati alla versione 3.1.0.";

// The probe of a look-up index, as the scripted database names it.
std::string sondaIndice(std::string_view tabella, std::string_view indice) {
  return "indice " + std::string(tabella) + "." + std::string(indice);
}

// Every probe of a current database, in the order the ladder asks them: the columns and
// tables of the steps, then each look-up index.
const std::vector<std::string> SondeInOrdine = [] {
  std::vector<std::string> sonde = {
      "SubTotaliQP.IdPostazione",  "GiustifCorsi.RiconosciutoQuotaParte",
      "QryRiepilogo.CostoIndirettoFunzionamento", "Operatore.RegimeContabile",
      "GiustifCorsi.RevisoreRichiesto", "Direttiva.DecurtazioneAllievi",
      "Direttiva.ObbligoFineCorso", "Direttiva.FlagForfaitCIF", "Corsi.CodAsse",
      "GiustifCorsi.ConsuntivoStampato", "ConvenzioneSceltaCIFAnnualita",
      "Installazione.Versione", "ElencoGiustif.Verificato", "Corsi.CodPercorso",
      "Corsi.Certificato633", "Corsi.denOperazione"};
  for (const auto& i : database::indiciRicerca()) sonde.push_back(sondaIndice(i.tabella, i.nome));
  return sonde;
}();

// Every look-up index's probe.
std::vector<std::string> sondeIndici() {
  return {SondeInOrdine.end() - static_cast<long>(database::indiciRicerca().size()),
          SondeInOrdine.end()};
}

class ScalaStrutturaProva : public ProgrammaConBaseDati {
 protected:
  // --- The scripted database: what its probes find missing, and what each step adds.
  std::set<std::string> mancanti;
  std::set<std::string> falliscono;  // steps that answer false after their message
  std::vector<std::string> sonde;
  std::vector<std::string> passi;
  std::function<void(db::Connection&, const std::string&)> durantePasso;  // what a scripted step writes

  PassiStruttura::Passo passo(const std::string& nome, std::vector<std::string> aggiunge) {
    return [this, nome, aggiunge](db::Connection& dao) {
      // A step runs on the structure connection alone.
      EXPECT_TRUE(dao.isOpen()) << nome;
      EXPECT_FALSE(connessione().isOpen()) << nome;
      passi.push_back(nome);
      if (falliscono.count(nome)) {
        forms::MsgBox("Passo non riuscito: " + nome);
        return false;
      }
      if (durantePasso) durantePasso(dao, nome);
      for (const auto& a : aggiunge) mancanti.erase(a);
      return true;
    };
  }

  PassiStruttura scriptati() {
    PassiStruttura p;
    p.esisteCampo = [this](std::string_view campo, std::string_view tabella) {
      const std::string chiave = std::string(tabella) + "." + std::string(campo);
      sonde.push_back(chiave);
      return mancanti.count(chiave) == 0;
    };
    p.esisteTabella = [this](std::string_view tabella) {
      sonde.emplace_back(tabella);
      return mancanti.count(std::string(tabella)) == 0;
    };
    p.dimensioneColonna = [this](std::string_view tabella, std::string_view colonna) {
      const std::string chiave = std::string(tabella) + "." + std::string(colonna);
      sonde.push_back(chiave);
      return mancanti.count(chiave) ? 2 : 10;
    };
    p.esisteIndice = [this](std::string_view tabella, std::string_view indice) {
      sonde.push_back(sondaIndice(tabella, indice));
      return mancanti.count(sondaIndice(tabella, indice)) == 0;
    };
    p.verificaStrutturaDB260 = [this](db::Connection& c) {
      EXPECT_TRUE(c.isOpen());
      return mancanti.count("2.6.0") == 0;
    };
    p.aggiornaStrutturaDB260 = passo("260", {"2.6.0"});
    // The 3.1.0 step adds the workstation column only: row 2's column stays missing.
    auto passo310 = passo("310", {"SubTotaliQP.IdPostazione"});
    p.aggiornaStrutturaDB310 = [passo310](db::Connection& dao,
                                          const std::function<void(db::Connection&)>& note) {
      EXPECT_TRUE(static_cast<bool>(note));
      return passo310(dao);
    };
    p.aggiungiCampiDB310 = passo("CampiDB310", {"GiustifCorsi.RiconosciutoQuotaParte"});
    p.creaQueryDB310 = passo("Query310", {"QryRiepilogo.CostoIndirettoFunzionamento"});
    p.aggiornaStrutturaDB320 = passo("320", {"Operatore.RegimeContabile"});
    p.aggiornaStrutturaDB330 = passo("330", {"GiustifCorsi.RevisoreRichiesto"});
    p.verificaStrutturaDB = passo("Verifica", {});
    p.aggiornaStrutturaDirettiva = passo("Direttiva", {"Direttiva.DecurtazioneAllievi"});
    p.aggiornaStrutturaSottoVoci = passo("SottoVoci", {"Direttiva.ObbligoFineCorso"});
    p.aggiornaStrutturaPartnerDelega = passo("PartnerDelega", {"Direttiva.FlagForfaitCIF"});
    p.aggiornaStrutturaDB332 = passo("332", {"Corsi.CodAsse"});
    p.aggiornaStrutturaDB334 = passo("334", {"GiustifCorsi.ConsuntivoStampato"});
    p.aggiornaStrutturaDB351 = passo("351", {"ConvenzioneSceltaCIFAnnualita"});
    p.aggiornaStrutturaDB353 = passo("353", {"Installazione.Versione"});
    p.aggiornaStrutturaDB355 = passo("355", {"ElencoGiustif.Verificato"});
    p.aggiornaStrutturaDB356 = passo("356", {"Corsi.CodPercorso", "Corsi.Certificato633"});
    p.aggiornaStrutturaCorsiCUP = passo("CUP", {"Corsi.denOperazione"});
    p.aggiornaStrutturaIndici = passo("Indici", sondeIndici());
    p.controllaNoteAccredito = [this](db::Connection&) { passi.push_back("NoteAccredito"); };
    return p;
  }

  // One start: the daily connection opened as the start-up opens it, then the ladder.
  // False when it ended the program.
  bool sali(const std::string& ruolo, const PassiStruttura& p) {
    sonde.clear();
    passi.clear();
    rt.clearRecord();
    StatoGlobale& s = stato();
    fileINI().setNomeFile("Vordan.INI");
    s.gRuoloPostazione = ruolo;
    s.gTipoInstallazione = "StandAlone";
    s.gPercorsoDB = percorsoBaseDati();
    bool finita = true;
    try {
      ConnettiDB("ADO");
      database::AvanzamentoMuto avanzamento;
      ScalaStruttura(avanzamento, p);
    } catch (const forms::EndProgram&) {
      finita = false;
    }
    aperteAllaFine = connessione().isOpen() + (s.gDatabaseDAO && s.gDatabaseDAO->isOpen()) * 2;
    connessione().close();
    if (s.gDatabaseDAO) s.gDatabaseDAO->close();
    return finita;
  }
  bool sali(const std::string& ruolo) { return sali(ruolo, scriptati()); }

  // The ladder's own notices: the messages around the steps.
  std::vector<std::string> avvisiDeiPassi() const {
    std::vector<std::string> avvisi;
    for (const auto& m : rt.messages)
      if (m.text.rfind("Verrà ora", 0) == 0 || m.text.rfind("Aggiornamento", 0) == 0)
        avvisi.push_back(m.text);
    return avvisi;
  }

  std::string copia() const { return percorsoBaseDati() + "_365"; }
  std::string segno() const { return NomeSegnoAggiornamento(percorsoBaseDati()); }

  int aperteAllaFine = 0;  // 1: the daily connection, 2: the structure one
};

TEST_F(ScalaStrutturaProva, ACurrentDatabaseIsProbedInOrderAndRunsNoStep) {
  ASSERT_TRUE(sali("SERVER"));
  EXPECT_EQ(sonde, SondeInOrdine);
  // Only the verifier of every start on the SERVER.
  EXPECT_EQ(passi, std::vector<std::string>{"Verifica"});
  EXPECT_TRUE(avvisiDeiPassi().empty());
  EXPECT_EQ(aperteAllaFine, 1);

  ASSERT_TRUE(sali("CLIENT"));
  EXPECT_EQ(sonde, SondeInOrdine);
  EXPECT_TRUE(passi.empty());
}

TEST_F(ScalaStrutturaProva, AnOldDatabaseOnTheServerRunsEveryStepInOrder) {
  mancanti = {"2.6.0"};
  mancanti.insert(SondeInOrdine.begin(), SondeInOrdine.end());

  ASSERT_TRUE(sali("SERVER"));

  // Row 2's column is still missing after the 3.1.0 step, but it is not even asked.
  EXPECT_EQ(std::count(sonde.begin(), sonde.end(), "GiustifCorsi.RiconosciutoQuotaParte"), 0);
  EXPECT_EQ(passi, (std::vector<std::string>{"260", "310", "Query310", "NoteAccredito", "320",
                                             "330", "Verifica", "Direttiva", "SottoVoci",
                                             "PartnerDelega", "332", "334", "351", "353", "355",
                                             "356", "CUP", "Indici"}));
  EXPECT_EQ(avvisiDeiPassi(),
            (std::vector<std::string>{
                "Verrà ora effettuato l'aggiornamento della struttura base dati alla versione 2.6.0.",
                "Aggiornamento alla versione 2.6.0. dati effettuato.", Prima310,
                "Aggiornamento base dati effettuato.", primaDi("3.2.0"),
                "Aggiornamento della base dati alla versione 3.2.0. effettuato.", primaDi("3.3.0"),
                "Verrà ora effettuato l'aggiornamento della base dati alla versione 3.3.2.",
                primaDi("3.3.4"), primaDi("3.5.1"), primaDi("3.5.3")}));
  EXPECT_EQ(aperteAllaFine, 1);

  // The next start finds nothing missing but row 2's column.
  ASSERT_TRUE(sali("SERVER"));
  EXPECT_EQ(passi, (std::vector<std::string>{"CampiDB310", "Verifica"}));
  EXPECT_EQ(avvisiDeiPassi(),
            (std::vector<std::string>{Prima310,
                                      "Aggiornamento della base dati alla versione 3.1.0. effettuato."}));
}

// One row of the ladder on each kind of workstation: the step runs where the row's role
// test lets it, with its messages; elsewhere the program stops with the row's text.
struct CasoRiga {
  const char* sonda;
  const char* passo;
  bool soloServer;  // false: every workstation but a CLIENT
  std::string stop;
  std::vector<std::string> avvisi;
};

const std::string Stop332 =
    "La struttura della presente base dati non risulta essere aggiornata.\r\n"
    "E' necessario avviare l'applicativo sulla postazione 'SERVER'.La base dati non può essere "
    "utilizzata senza questi aggiornamenti, pertanto l'applicativo verrà chiuso.";

TEST_F(ScalaStrutturaProva, EachRowRunsOnlyWhereItsRoleAllowsAndStopsElsewhere) {
  const std::vector<CasoRiga> casi = {
      {"SubTotaliQP.IdPostazione", "310", false, StopGenerico,
       {Prima310, "Aggiornamento base dati effettuato."}},
      {"GiustifCorsi.RiconosciutoQuotaParte", "CampiDB310", false, StopGenerico,
       {Prima310, "Aggiornamento della base dati alla versione 3.1.0. effettuato."}},
      {"QryRiepilogo.CostoIndirettoFunzionamento", "Query310", true, StopGenerico, {}},
      {"Operatore.RegimeContabile", "320", false, stopVersione("3.2.0"),
       {primaDi("3.2.0"), "Aggiornamento della base dati alla versione 3.2.0. effettuato."}},
      {"GiustifCorsi.RevisoreRichiesto", "330", false, stopVersione("3.3.0"), {primaDi("3.3.0")}},
      {"Direttiva.DecurtazioneAllievi", "Direttiva", true, StopGenerico, {}},
      {"Direttiva.ObbligoFineCorso", "SottoVoci", true, StopGenerico, {}},
      {"Direttiva.FlagForfaitCIF", "PartnerDelega", true, StopGenerico, {}},
      {"Corsi.CodAsse", "332", true, Stop332,
       {"Verrà ora effettuato l'aggiornamento della base dati alla versione 3.3.2."}},
      {"GiustifCorsi.ConsuntivoStampato", "334", false, stopVersione("3.3.4"), {primaDi("3.3.4")}},
      {"ConvenzioneSceltaCIFAnnualita", "351", false, stopVersione("3.5.1"), {primaDi("3.5.1")}},
      {"Installazione.Versione", "353", false, stopVersione("3.5.3"), {primaDi("3.5.3")}},
      {"ElencoGiustif.Verificato", "355", true, StopGenerico, {}},
      {"Corsi.Certificato633", "356", true, StopGenerico, {}},
      {"Corsi.denOperazione", "CUP", true, StopGenerico, {}},
      {SondeInOrdine.back().c_str(), "Indici", true, StopGenerico, {}},
  };
  // A workstation of neither role tells "SERVER" rows from "not CLIENT" ones.
  for (const std::string ruolo : {"SERVER", "CLIENT", "POSTAZIONE"}) {
    for (const CasoRiga& caso : casi) {
      SCOPED_TRACE(ruolo + " " + caso.passo);
      mancanti = {caso.sonda};
      const bool corre = ruolo == "SERVER" || (ruolo != "CLIENT" && !caso.soloServer);
      EXPECT_EQ(sali(ruolo), corre);
      const bool passoCorso = std::count(passi.begin(), passi.end(), caso.passo) == 1;
      EXPECT_EQ(passoCorso, corre);
      if (corre) {
        EXPECT_EQ(avvisiDeiPassi(), caso.avvisi);
        EXPECT_TRUE(mancanti.empty());
      } else {
        ASSERT_FALSE(rt.messages.empty());
        EXPECT_EQ(rt.messages.back().text, caso.stop);
        EXPECT_EQ(aperteAllaFine, 0);
      }
      // Remove the safety copy the later steps take, so every case starts alike.
      std::filesystem::remove(copia());
    }
  }
}

TEST_F(ScalaStrutturaProva, AFailedStepEndsAfterItsMessageAndRunsAgainAtTheNextStart) {
  mancanti = {"GiustifCorsi.RevisoreRichiesto", "Installazione.Versione"};
  falliscono = {"353"};

  EXPECT_FALSE(sali("SERVER"));
  EXPECT_EQ(passi, (std::vector<std::string>{"330", "Verifica", "353"}));
  EXPECT_EQ(rt.messages.back().text, "Passo non riuscito: 353");
  EXPECT_EQ(aperteAllaFine, 0);

  falliscono.clear();
  EXPECT_TRUE(sali("SERVER"));
  EXPECT_EQ(passi, (std::vector<std::string>{"Verifica", "353"}));
}

// The copy before the later steps keeps the database as it was before the first of them:
// the second step of the same start, or a start after one that did not finish, does not
// replace it with a database already half-way.
TEST_F(ScalaStrutturaProva, TheSafetyCopyOfTheLaterStepsIsTakenOnceAndKept) {
  mancanti = {"Corsi.CodPercorso", "Corsi.denOperazione"};
  durantePasso = [](db::Connection& dao, const std::string& nome) {
    if (nome == "356") dao.execute("UPDATE Operatore SET Denominazione = 'Dopo un passo'");
  };

  ASSERT_TRUE(sali("SERVER"));

  EXPECT_EQ(passi, (std::vector<std::string>{"Verifica", "356", "CUP"}));
  const auto testi = testiMessaggi();
  EXPECT_EQ(std::count(testi.begin(), testi.end(),
                       "E' stata creata una copia di back up della base dati (" + copia() + ")"),
            1);
  // The second step of the start takes no copy of its own and says nothing about it.
  EXPECT_EQ(std::count_if(testi.begin(), testi.end(),
                          [&](const std::string& t) {
                            return t.rfind("E' già presente una copia di back up della base dati (" +
                                               copia() + ")",
                                           0) == 0;
                          }),
            0);
  db::Connection copiata;
  copiata.open(copia(), PasswordBaseDati);
  EXPECT_EQ(copiata.scalar("SELECT Denominazione FROM Operatore").asString(), "Ente");
  EXPECT_FALSE(std::filesystem::exists(segno()));
}

// A start that stops half-way leaves the copy with its mark: the next start resumes the same
// upgrade and keeps the copy of the database as it was before any step; the finished
// upgrade takes the mark away.
TEST_F(ScalaStrutturaProva, AnUnfinishedUpgradeKeepsItsOwnCopyAtTheNextStart) {
  mancanti = {"Corsi.CodPercorso", "Corsi.denOperazione"};
  falliscono = {"CUP"};
  durantePasso = [](db::Connection& dao, const std::string& nome) {
    if (nome == "356") dao.execute("UPDATE Operatore SET Denominazione = 'Dopo un passo'");
  };
  EXPECT_FALSE(sali("SERVER"));
  EXPECT_TRUE(std::filesystem::exists(segno()));

  falliscono.clear();
  ASSERT_TRUE(sali("SERVER"));

  EXPECT_EQ(passi, (std::vector<std::string>{"Verifica", "CUP"}));
  EXPECT_EQ(rt.messages.at(0).text,
            "E' già presente una copia di back up della base dati (" + copia() +
                "), presa prima di un aggiornamento non concluso: viene conservata.");
  db::Connection copiata;
  copiata.open(copia(), PasswordBaseDati);
  EXPECT_EQ(copiata.scalar("SELECT Denominazione FROM Operatore").asString(), "Ente");
  EXPECT_FALSE(std::filesystem::exists(segno()));
}

// A copy of this version's name without the mark comes from an upgrade that finished, or
// from the CIF filling: an older database restored since is upgraded with a copy of its
// own, and the message names it.
TEST_F(ScalaStrutturaProva, ACopyWithoutTheMarkIsReplacedByACopyOfTheDatabaseBeingUpgraded) {
  writeBytes(copia(), "una copia di un aggiornamento concluso");
  mancanti = {"Corsi.denOperazione"};

  ASSERT_TRUE(sali("SERVER"));

  EXPECT_EQ(passi, (std::vector<std::string>{"Verifica", "CUP"}));
  const auto testi = testiMessaggi();
  EXPECT_EQ(std::count(testi.begin(), testi.end(),
                       "E' stata creata una copia di back up della base dati (" + copia() + ")"),
            1);
  EXPECT_EQ(std::count_if(testi.begin(), testi.end(),
                          [](const std::string& t) { return t.rfind("E' già presente", 0) == 0; }),
            0);
  db::Connection copiata;
  copiata.open(copia(), PasswordBaseDati);
  EXPECT_EQ(copiata.scalar("SELECT Denominazione FROM Operatore").asString(), "Ente");
  EXPECT_FALSE(std::filesystem::exists(segno()));
}

// The 3.1.0 queries and the credit-note check are one unit: refusing the deletion leaves
// the queries as they were, so the next start checks again.
TEST_F(ScalaStrutturaProva, RefusingTheCreditNoteDeletionUndoesTheQueriesStep) {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
      "AnnualitaCif) VALUES ('A', 123, '000001', 4, '2012')");
  mancanti = {"QryRiepilogo.CostoIndirettoFunzionamento"};
  durantePasso = [](db::Connection& dao, const std::string& nome) {
    if (nome == "Query310") dao.execute("UPDATE Operatore SET Denominazione = 'Dopo le query'");
  };
  PassiStruttura p = scriptati();
  p.controllaNoteAccredito = PassiStruttura().controllaNoteAccredito;
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::No);

  EXPECT_FALSE(sali("SERVER", p));
  EXPECT_EQ(valore("SELECT Denominazione FROM Operatore").asString(), "Ente");
  EXPECT_EQ(valore("SELECT COUNT(*) FROM ElencoGiustif").asInteger(), 1);

  // The database still lacks the queries' column: the scripted probe must say so again.
  mancanti = {"QryRiepilogo.CostoIndirettoFunzionamento"};
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Yes);
  EXPECT_TRUE(sali("SERVER", p));
  EXPECT_EQ(std::count(passi.begin(), passi.end(), "Query310"), 1);
  EXPECT_EQ(valore("SELECT Denominazione FROM Operatore").asString(), "Dopo le query");
  EXPECT_EQ(valore("SELECT COUNT(*) FROM ElencoGiustif").asInteger(), 0);
}

// With the program's own probes and steps, on a database made older by hand.
TEST_F(ScalaStrutturaProva, AClientMeetingAnOlderDatabaseStopsAndLeavesTheFileAsItWas) {
  {
    db::Connection diretta;
    diretta.open(percorsoBaseDati(), PasswordBaseDati);
    db::dropColumn(diretta, "Operatore", "RegimeContabile");
  }
  const std::string prima = readBytes(percorsoBaseDati());

  EXPECT_FALSE(sali("CLIENT", PassiStruttura()));

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, stopVersione("3.2.0"));
  EXPECT_EQ(aperteAllaFine, 0);
  EXPECT_TRUE(readBytes(percorsoBaseDati()) == prima);
}

}  // namespace
}  // namespace vordan::testing
