// The operator-data update command of the main window: who may run it, what stops it
// before anything is sent, and what each kind of reply leads to, against the stand-in
// operator service and, for a large reply, a scripted one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../tools/standin/server_in_prova.h"
#include "base_dati_core.h"
#include "controllo_risposta.h"
#include "core/cfileini.h"
#include "core/impostazioni_utente.h"
#include "platform/db/connection.h"
#include "platform/forms/form.h"
#include "server/aggiorna_operatore.h"
#include "server/installazione_operatore.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Answer;
using forms::Icon;

class FinestraRegistrata final : public server::FinestraAggiornamento {
 public:
  void MostraAttesa(const std::string& didascalia) override { passi.push_back("attesa " + didascalia); }
  void NascondiAttesa() override { passi.push_back("nascondi"); }
  void AbilitaComandi(bool abilita) override { passi.push_back(abilita ? "abilita" : "disabilita"); }
  void RipetiCaricamento() override { passi.push_back("carica"); }
  void MostraOperatore() override { passi.push_back("operatore"); }
  void Esci() override { passi.push_back("esci"); }
  std::vector<std::string> passi;
};

const std::vector<std::string> FinestraRipristinata = {
    "disabilita", "attesa Aggiornamento base dati in corso.\r\nAttendere...", "nascondi",
    "abilita"};

class AggiornaOperatore : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    StatoGlobale& s = stato();
    s.gPercorsoDB = connessione().path().string();
    s.gTipoInstallazione = "Multiutenza";
    s.gRuoloPostazione = "SERVER";
    s.gGrupOpe = "A";
    s.gOperatore = "1234";
    connessione().close();
    ConnettiDB("ADO");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, TipoOper) "
           "VALUES ('A', 1234, 'Vecchio nome', 'OO')");
    impostaServizio("http://127.0.0.1:9/fp/procedure/TM5800/operatore.jsp");
    SalvaEMail("segreteria@valmora.it");
  }
  void impostaServizio(const std::string& url) {
    writeBytes(cartella / "Vordan.INI", "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n"
                                        "[CONNESSIONE]\r\nOPERATORE=" + url + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
  // The e-mail dialog confirms the saved address.
  void confermaIndirizzo() {
    rt.onModal([](forms::Form& dialogo) {
      dialogo.control<QToolButton>("imgConferma")->click();
    });
  }
  // Runs the command; true when it ended the program.
  bool esegui() {
    return terminaProgramma([&] { server::AggiornaDatiOperatore(finestra); });
  }
  std::vector<std::string> testi() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
  using ConBaseDati::esegui;

  FinestraRegistrata finestra;
};

TEST_F(AggiornaOperatore, OnAClientWorkstationOnlyTheNoticeIsShown) {
  stato().gRuoloPostazione = "CLIENT";
  EXPECT_FALSE(esegui());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Questa funzione è abilitata solo per la postazione 'SERVER'");
  EXPECT_EQ(rt.messages[0].title, "Postazione 'CLIENT'.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_TRUE(finestra.passi.empty());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
}

TEST_F(AggiornaOperatore, WithAClientConnectedNothingIsSentAndTheConnectionComesBack) {
  db::Connection client;
  client.open(connessione().path(), PasswordBaseDati, db::Mode::Shared);
  CopioneRisposta copione;
  FabbricaScritta fabbrica(copione);
  EXPECT_FALSE(esegui());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Vordan - Multiutenza.");
  EXPECT_EQ(rt.messages[1].text,
            "Questa funzionalità è disponibile solo se non è connesso alcun 'CLIENT'.");
  EXPECT_TRUE(copione.inviate.empty());
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
}

// Stopping before the request leaves the window as it was and gives the database file
// back to the other workstations.
TEST_F(AggiornaOperatore, CancellingThePromptOrRefusingTheAddressSendsNothing) {
  struct Caso {
    const char* nome;
    std::vector<Answer> risposte;
    std::vector<std::string> attesi;
  };
  const std::string prompt =
      "Attivazione collegamento con Internet.\r\nProcedere solo dopo aver aperto la "
      "connessione \r\ncon il vostro Provider";
  const std::string domanda =
      "E' necessario specificare un indirizzo e-mail per procedere.\r\nSpecificarlo ora?";
  const std::vector<Caso> casi = {
      {"Internet prompt cancelled", {Answer::Cancel}, {prompt}},
      // The dialog is closed without a valid address, and the question answered No.
      {"address refused", {Answer::OK, Answer::No}, {prompt, domanda}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    for (Answer a : caso.risposte) rt.queueAnswer(a);
    CopioneRisposta copione;
    FabbricaScritta fabbrica(copione);
    EXPECT_FALSE(esegui());
    EXPECT_EQ(testi(), caso.attesi);
    EXPECT_EQ(rt.messages[0].title, "Attivazione collegamento");
    EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OKCancel);
    if (rt.messages.size() > 1) {
      EXPECT_EQ(rt.messages[1].title, "Aggiorna base dati");
    }
    EXPECT_TRUE(copione.inviate.empty());
    EXPECT_TRUE(finestra.passi.empty());
    EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  }
}

TEST_F(AggiornaOperatore, RepliesOfTheStandInServiceAndWhatEachLeadsTo) {
  rt.runEventLoop = true;  // the requests really wait for the stand-in server
  const std::string operatore = "Fondazione Città di Valmora - Centro di Formazione Professionale";
  struct Caso {
    const char* guasto;
    bool termina;
    std::vector<std::string> messaggi;  // their beginnings
  };
  const std::vector<Caso> casi = {
      {nullptr, true, {"Aggiornamento per il A-1234 completato.\r\nE' necessario riavviare l'applicativo."}},
      // "ERRORE" is not the marker of this command: accepted, but no bundle.
      {"errore", false, {"Si sono verificati degli errori in fase di trasmissione.\r\nSi consiglia"}},
      {"chiudi", false, {"Si è verificato un errore in trasmissione, 12030 : ",
                         "Il collegamento non è andato a buon fine."}},
      {"html", false, {"Si è verificato un errore sul server "}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.guasto ? caso.guasto : "good");
    esegui("UPDATE Operatore SET Denominazione = 'Vecchio nome'");
    esegui("DELETE FROM Componenti");
    rt.clearRecord();
    finestra.passi.clear();
    std::vector<std::string> argomenti = {"--fixture", STANDIN_FIXTURE_DEMO};
    if (caso.guasto) argomenti.insert(argomenti.end(), {"--guasto", caso.guasto});
    standin::prova::ServerInProva server(argomenti);
    impostaServizio(server.indirizzo() + "/fp/procedure/TM5800/operatore.jsp");
    confermaIndirizzo();

    EXPECT_EQ(esegui(), caso.termina);

    ASSERT_EQ(rt.messages.size(), caso.messaggi.size() + 1);  // the Internet prompt first
    for (std::size_t i = 0; i < caso.messaggi.size(); ++i)
      EXPECT_EQ(rt.messages[i + 1].text.rfind(caso.messaggi[i], 0), 0u) << rt.messages[i + 1].text;
    const Righe nomi = righe("SELECT Denominazione FROM Operatore");
    const Righe componenti = righe("SELECT count(*) FROM Componenti");
    if (caso.termina) {
      EXPECT_EQ(rt.messages[1].title, "Aggiornamento base dati per il A-1234");
      EXPECT_EQ(rt.messages[1].icon, Icon::Information);
      EXPECT_EQ(finestra.passi,
                (std::vector<std::string>{"disabilita",
                                          "attesa Aggiornamento base dati in corso.\r\nAttendere...",
                                          "carica", "operatore", "nascondi", "abilita", "esci"}));
      EXPECT_EQ(nomi, (Righe{{operatore}}));
      EXPECT_EQ(componenti, (Righe{{"3"}}));
      for (const char* file : {"$tmpFiles.tx1", "oper.txt", "compo.txt"})
        EXPECT_FALSE(fs::exists(cartella / file)) << file;
    } else {
      EXPECT_EQ(finestra.passi, FinestraRipristinata);
      EXPECT_EQ(nomi, (Righe{{"Vecchio nome"}}));
      EXPECT_EQ(componenti, (Righe{{"0"}}));
      EXPECT_EQ(connessione().mode(), db::Mode::Shared);
    }
    if (caso.guasto && std::string(caso.guasto) == "html") {
      EXPECT_EQ(rt.messages[1].title, "ERRORE");
      EXPECT_EQ(rt.shellOpened, (std::vector<std::string>{(cartella / "ErrServer.html").string()}));
    }
    if (caso.guasto && std::string(caso.guasto) == "chiudi") {
      EXPECT_EQ(rt.messages[2].title, "Aggiornamento base dati");
      EXPECT_EQ(rt.messages[2].icon, Icon::Exclamation);
    }
    if (caso.termina) {
      connessione().close();  // the program ended with the connection exclusive
      ConnettiDB("ADO");
    }
  }
}

// A large reply is written to the work file in pieces: no character may be cut where two
// pieces meet.
TEST_F(AggiornaOperatore, ALargeReplyKeepsEveryCharacterAcrossThePiecesItIsWrittenIn) {
  CopioneRisposta copione;
  copione.risposta = "oper.txt\r\n#A#,#1234#,#Ente è nuovo#,#EF#\r\n\r\ncompo.txt\r\n";
  constexpr int Componenti = 3000;
  for (int i = 1; i <= Componenti; ++i)
    copione.risposta += "#A#,#1234#,#" + std::to_string(i) +
                        "#,#SO#,#Sede à Nevra San Nicolò n." + std::to_string(i) +
                        "#,#990017#,#Via Lunga#\r\n";
  copione.risposta += "\r\nEOF";
  ASSERT_GT(copione.risposta.size(), 3u * 64 * 1024);
  FabbricaScritta fabbrica(copione);
  confermaIndirizzo();

  EXPECT_TRUE(esegui());

  ASSERT_EQ(copione.inviate.size(), 1u);
  EXPECT_EQ(copione.inviate[0].corpo,
            "gruppo=A&codice=1234&email=segreteria@valmora.it&tipo=Vordan");
  EXPECT_EQ(righe("SELECT Denominazione FROM Operatore"), (Righe{{"Ente è nuovo"}}));
  const Righe sedi = righe("SELECT Componente, Denominazione FROM Componenti ORDER BY Componente");
  ASSERT_EQ(sedi.size(), static_cast<std::size_t>(Componenti));
  for (int i = 1; i <= Componenti; ++i)
    ASSERT_EQ(sedi[i - 1], (std::vector<std::string>{std::to_string(i),
                                                       "Sede à Nevra San Nicolò n." + std::to_string(i)}));
}

// A bundle whose files a loader refuses is a failed update: it says so, leaves both tables
// as they were, and the window is usable again; nothing says "completato".
TEST_F(AggiornaOperatore, ABundleALoaderRefusesLeavesTheDataAsItWasAndSaysTheUpdateFailed) {
  struct Caso {
    const char* nome;
    std::string oper;
    std::string compo;
    std::string avviso;  // the loader's own message, its beginning
  };
  const std::string sede = "#A#,#1234#,#7#,#SO#,#Sede nuova#,#990017#,#Via Lunga#\r\n";
  const std::vector<Caso> casi = {
      {"operator code refused", "#A#,#12x4#,#Ente nuovo#,#EF#\r\n", sede, "Errore "},
      {"no component", "#A#,#1234#,#Ente nuovo#,#EF#\r\n", "",
       "ATTENZIONE: il file compo.txt è vuoto."},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    finestra.passi.clear();
    CopioneRisposta copione;
    copione.risposta = "oper.txt\r\n" + caso.oper + "\r\ncompo.txt\r\n" + caso.compo + "\r\nEOF";
    FabbricaScritta fabbrica(copione);
    confermaIndirizzo();

    EXPECT_FALSE(esegui());

    ASSERT_EQ(rt.messages.size(), 3u) << ::testing::PrintToString(testi());
    EXPECT_EQ(rt.messages[1].text.rfind(caso.avviso, 0), 0u) << rt.messages[1].text;
    EXPECT_EQ(rt.messages[2].text,
              "Aggiornamento per il A-1234 non riuscito.\r\n"
              "I dati dell'operatore non sono stati modificati.");
    EXPECT_EQ(rt.messages[2].title, "Aggiornamento base dati");
    EXPECT_EQ(rt.messages[2].icon, Icon::Exclamation);
    EXPECT_EQ(finestra.passi, FinestraRipristinata);
    EXPECT_EQ(righe("SELECT Denominazione FROM Operatore"), (Righe{{"Vecchio nome"}}));
    EXPECT_EQ(righe("SELECT count(*) FROM Componenti"), (Righe{{"0"}}));
    EXPECT_EQ(connessione().mode(), db::Mode::Shared);
    for (const char* file : {"$tmpFiles.tx1", "oper.txt", "compo.txt"})
      EXPECT_FALSE(fs::exists(cartella / file)) << file;
  }
}

TEST(PacchettoOperatore, CompleteWhenItEndsWithALineEndAndEOF) {
  struct Caso {
    const char* risposta;
    bool completo;
  };
  const Caso casi[] = {
      {"oper.txt\r\n#A#\r\nEOF", true},
      {"oper.txt\r\n#A#\r\nEOF  ", true},  // blanks are trimmed
      {"\r\nEOF", true},
      {"oper.txt\r\n#A#\r\nEOF\r\n", false},  // only blanks are trimmed
      {"oper.txt\r\n#A#\nEOF", false},
      {"EOF", false},
      {"", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta);
    EXPECT_EQ(server::TerminaConEOF(c.risposta), c.completo);
  }
}

}  // namespace
}  // namespace vordan::testing
