// The own-dossier list window against the stand-in server: the list shown, the download
// request with its body, the dossier loaded and the window closed; an error page, the
// server's error text, no dossier chosen, no identity token; the credentials left without
// an address, for both list windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "dossiers/frm_list_prat.h"
#include "dossiers/tabelle_scarico.h"
#include "mondo_lista_pratiche.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

class FrmListPratDalServer : public MondoListaPratiche {
 protected:
  void SetUp() override {
    MondoListaPratiche::SetUp();
    fixtureFile("operatori/A_1234/listapratiche.txt",
                "#13#,#2007#,#2007/0047#\r\n\r\n#9#,#2010#,#2010/123#\r\nEOF\r\n");
    fixtureFile("pratiche/2007-0047/datipratiche.txt",
                "corsi.txt\r\n" + RigaAttivita("1", "2007/0047") + "\r\n" +
                    RigaAttivita("2", "2007/0047") + "\r\n\r\nEOF\r\n");
  }
  static Righe attivitaCaricate() {
    return righe("SELECT IdAttivita, NumPratica FROM Corsi ORDER BY IdAttivita");
  }
};

TEST_F(FrmListPratDalServer, TheChosenDossierIsDownloadedLoadedAndTheWindowCloses) {
  avvia();
  confermaCredenziali();
  scarica(0);
  dossiers::MostraFrmListPrat();

  EXPECT_EQ(righeLista, (std::vector<std::string>{"13 - 2007 - 2007/0047", " 9 - 2010 - 2010/123"}));
  ASSERT_NO_FATAL_FAILURE(attendiListaEScarico("listapratiche.jsp", "2007/0047"));

  EXPECT_EQ(attivitaCaricate(), (Righe{{"1", "2007/0047"}, {"2", "2007/0047"}}));
  ASSERT_NO_FATAL_FAILURE(attendiAcquisita());
  EXPECT_EQ(messaggio("Rilascio pratiche")->icon, Icon::Information);
  EXPECT_FALSE(rimastaAperta);
  EXPECT_FALSE(fs::exists(cartella / "tmpFiles.txt"));
  EXPECT_FALSE(fs::exists(cartella / "tmpFiles.tx1"));
  EXPECT_FALSE(fs::exists(cartella / "corsi.txt"));
  EXPECT_EQ(stato().gNumPratica, "2007/0047");  // the first download is the working dossier
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(FrmListPratDalServer, AnErrorPageOfTheDownloadIsSavedAndOpened) {
  fixtureFile("guasti.txt", "DATIPRATICHE=html\r\n");
  avvia();
  confermaCredenziali();
  scarica(0);
  dossiers::MostraFrmListPrat();

  ASSERT_EQ(righeLista.size(), 2u);  // the list itself came
  const forms::RecordedMessage* errore = messaggio("ERRORE");
  ASSERT_NE(errore, nullptr);
  EXPECT_EQ(errore->text.rfind("Si è verificato un errore sul server " + server->indirizzo() +
                                   " (servizio: fp/procedure/TM5800/datipratiche.jsp)",
                               0),
            0u)
      << errore->text;
  EXPECT_EQ(readBytes(cartella / "ErrServer.html").rfind("<html>", 0), 0u);
  ASSERT_EQ(rt.shellOpened.size(), 1u);
  EXPECT_EQ(fs::path(rt.shellOpened[0]).filename(), "ErrServer.html");
  EXPECT_TRUE(attivitaCaricate().empty());
  EXPECT_FALSE(rimastaAperta);
}

TEST_F(FrmListPratDalServer, TheServersErrorTextIsShownAndTheWindowCloses) {
  struct Caso {
    const char* nome;
    const char* guasto;
    bool lista;  // whether the list came before the failure
  };
  const std::vector<Caso> casi = {
      {"list", "LISTAPRATICHE=errore\r\n", false},
      {"download", "DATIPRATICHE=errore\r\n", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    fixtureFile("guasti.txt", c.guasto);
    avvia();
    rt.clearRecord();
    righeLista.clear();
    rimastaAperta = true;
    confermaCredenziali();
    if (c.lista) scarica(0);
    dossiers::MostraFrmListPrat();

    const forms::RecordedMessage* errore = messaggio("AGGIORNAMENTO DB");
    ASSERT_NE(errore, nullptr);
    EXPECT_EQ(errore->text.rfind("ERRORE: errore interno del servizio", 0), 0u) << errore->text;
    EXPECT_EQ(errore->icon, Icon::Critical);
    EXPECT_EQ(righeLista.size(), c.lista ? 2u : 0u);
    if (c.lista) {
      EXPECT_FALSE(rimastaAperta);
    }
    // A closed list window leaves the modal stack: only the credentials and the list shown.
    EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmPwd", "FrmListPrat"}));
    EXPECT_TRUE(attivitaCaricate().empty());
  }
}

TEST_F(FrmListPratDalServer, WithoutAChosenDossierScaricaDoesNothing) {
  avvia();
  confermaCredenziali();
  scarica(-1);
  dossiers::MostraFrmListPrat();
  EXPECT_EQ(righeLista.size(), 2u);
  EXPECT_TRUE(rimastaAperta);
  EXPECT_EQ(corpiAlPonte().size(), 1u);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(FrmListPratDalServer, TheTestServerIsAskedBeforeAMissingTokenStopsTheList) {
  avvia();
  identitaSenzaToken();
  rt.queueInput("p");
  confermaCredenziali();
  dossiers::MostraFrmListPrat();

  EXPECT_EQ(rt.inputs.size(), 1u);
  attendiAutenticazioneNonRiuscita();
}

// Credentials left without an address (Annulla, Esc, an empty address confirmed) are the
// user giving up: the list window closes before the user sees it, with no message of its
// own (Esc has told its one) and no request, and the download menu is back. An open empty
// list would read as a server with no dossiers.
TEST_F(FrmListPratDalServer, CredentialsLeftWithoutAnAddressCloseTheListQuietly) {
  avvia();
  struct Uscita {
    const char* nome;
    std::function<void(forms::Form&)> utente;
    std::vector<std::string> messaggi;  // the texts shown, in order
  };
  const Uscita uscite[] = {
      {"Annulla", [](forms::Form& f) { prova::clicca(f, "cmdEsci"); }, {}},
      {"Esc in the password box",
       [](forms::Form& f) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         QCoreApplication::sendEvent(f.control<QLineEdit>("TxtPwd"), &esc);
       },
       {"E' impossibile continuare."}},
      {"Conferma with no address",
       [](forms::Form& f) {
         prova::scrivi(f, "txtEmail", "");
         prova::clicca(f, "CmdConferma");
       },
       {}},
  };
  // The user's part, by form: a list that closes unseen leaves its callback to the next
  // credentials.
  const Uscita* attuale = nullptr;
  bool listaVista = false;
  const auto utente = [&](forms::Form& f) {
    if (f.objectName() == "FrmPwd")
      attuale->utente(f);
    else
      listaVista = true;
  };
  for (const dossiers::ModuloScarico modulo :
       {dossiers::ModuloScarico::Intestatario, dossiers::ModuloScarico::NonIntestatario}) {
    const std::string lista = modulo == dossiers::ModuloScarico::Intestatario
                                  ? "FrmListPrat"
                                  : "FrmListPratNonIntest";
    for (const Uscita& uscita : uscite) {
      SCOPED_TRACE(lista + ", " + uscita.nome);
      rt.clearRecord();
      attuale = &uscita;
      listaVista = false;
      rt.onModal(utente);
      rt.onModal(utente);
      dossiers::MostraListaPratiche(modulo);
      EXPECT_FALSE(listaVista);
      EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmPwd", lista}));
      std::vector<std::string> mostrati;
      for (const forms::RecordedMessage& m : rt.messages) mostrati.push_back(m.text);
      EXPECT_EQ(mostrati, uscita.messaggi);
      EXPECT_TRUE(inviate.empty());
      EXPECT_FALSE(rt.hourglass());
    }
  }
}

// A reply that names a file the services never send is refused whole, its error raised to
// the application's trap: the work file it was split from stayed in the program folder, and
// the waiting panel stayed up over a window where nothing was under way.
TEST_F(FrmListPratDalServer, ARefusedReplyLeavesNeitherItsWorkFileNorTheWaitingPanel) {
  fixtureFile("pratiche/2007-0047/datipratiche.txt",
              "corsi.txt\r\n" + RigaAttivita("1", "2007/0047") + "\r\n\r\nVordan.INI\r\n#x#\r\nEOF\r\n");
  avvia();
  confermaCredenziali();
  long errore = 0;
  bool pannelloNascosto = false;
  rt.onModal([&](forms::Form& f) {
    f.control<QListWidget>("lstPratiche")->setCurrentRow(0);
    try {
      prova::clicca(f, "CmdScar");
    } catch (const RuntimeError& e) {
      errore = e.number();
    }
    pannelloNascosto = f.control<QWidget>("PanAttesa")->isHidden();
  });
  dossiers::MostraFrmListPrat();

  EXPECT_EQ(errore, errors::BadFileNameOrNumber);
  EXPECT_TRUE(pannelloNascosto);
  for (const char* file : {"tmpFiles.tx1", "corsi.txt"})
    EXPECT_FALSE(fs::exists(cartella / file)) << file;
  EXPECT_TRUE(attivitaCaricate().empty());
  EXPECT_FALSE(rt.hourglass());
}

// A download that trickles in held the window until its end, Esci refused: now Esci
// cancels it at once. The cancellation is told as every failed transfer, and nothing of the
// part that came is written: no work file, no dossier file, no activity.
TEST_F(FrmListPratDalServer, EsciWhileTheDownloadRunsCancelsItAndWritesNothing) {
  std::string corsi = "corsi.txt\r\n";
  for (int i = 1; i <= 100; ++i) corsi += RigaAttivita(std::to_string(i), "2007/0047") + "\r\n";
  fixtureFile("pratiche/2007-0047/datipratiche.txt", corsi + "\r\nEOF\r\n");
  fixtureFile("guasti.txt", "DATIPRATICHE=lento\r\n");  // 16 bytes every 40 ms
  avvia();
  confermaCredenziali();
  qint64 durata = 0;
  rt.onModal([&](forms::Form& f) {
    f.control<QListWidget>("lstPratiche")->setCurrentRow(0);
    // Once the download has been posted and has begun to arrive, the user presses Esci.
    QTimer sentinella;
    sentinella.setInterval(20);
    QElapsedTimer dalPonte;
    QObject::connect(&sentinella, &QTimer::timeout, [&] {
      if (corpiAlPonte().size() < 2) return;
      if (!dalPonte.isValid()) dalPonte.start();
      if (dalPonte.elapsed() < 300) return;
      sentinella.stop();
      prova::clicca(f, "Command1");
    });
    sentinella.start();
    QElapsedTimer orologio;
    orologio.start();
    prova::clicca(f, "CmdScar");
    durata = orologio.elapsed();
    rimastaAperta = f.isLoaded();
  });
  dossiers::MostraFrmListPrat();

  EXPECT_EQ(corpiAlPonte().size(), 2u);
  EXPECT_LT(durata, 2000) << "the download ran on";
  const forms::RecordedMessage* trasmissione = messaggio("Errore di trasmissione");
  ASSERT_NE(trasmissione, nullptr);
  EXPECT_EQ(trasmissione->text,
            "Si è verificato un errore in trasmissione, 12017 : Operazione annullata");
  EXPECT_EQ(messaggio("Rilascio pratiche"), nullptr);
  EXPECT_TRUE(attivitaCaricate().empty());
  for (const char* file : {"tmpFiles.tx1", "$tmpFiles.tx1", "corsi.txt"})
    EXPECT_FALSE(fs::exists(cartella / file)) << file;
  EXPECT_FALSE(rimastaAperta);  // a failed download closes the window, as ever
  EXPECT_FALSE(rt.hourglass());
}

}  // namespace
}  // namespace vordan::testing
