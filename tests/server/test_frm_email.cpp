// The support request: the texts it builds of the workstation and the operator, the order
// of its parameters, and the form itself against the stand-in support service (and a
// scripted one for the outcomes the service does not give).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "../tools/standin/server_in_prova.h"
#include "cartella_temporanea.h"
#include "controllo_risposta.h"
#include "core/cfileini.h"
#include "core/impostazioni_utente.h"
#include "desktop_scuro.h"
#include "platform/forms/controls.h"
#include "server/frm_email.h"
#include "server/richiesta_assistenza.h"
#include "testi_esterni_grandi.h"
#include "versione.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Icon;
using namespace std::string_literals;

// One mebibyte in bytes; the memory cases below are built from it so that the half-megabyte edges
// read plainly.
constexpr std::uint64_t MB = 1024 * 1024;

// --- The texts.

TEST(TestiAssistenza, TheSystemNameByPlatformAndVersion) {
  struct Caso {
    long id, major, minor;
    const char* nome;
  };
  // Pairs with no name of their own, such as 4.5 or 5.0 on platform 1 and 5.2 or 6.1 on platform
  // 2, are expected to give "PId=" followed by the platform id; platform 3 gives "PId=3" whatever
  // its version.
  const Caso casi[] = {
      {0, 3, 10, "32s o 3.1x"}, {1, 4, 0, "95"},   {1, 4, 10, "98"},    {1, 4, 90, "Me"},
      {1, 4, 5, "PId=1"},       {1, 5, 0, "PId=1"}, {2, 3, 51, "NT"},   {2, 4, 0, "NT"},
      {2, 5, 0, "2000"},        {2, 5, 1, "XP"},   {2, 5, 2, "PId=2"}, {2, 6, 1, "PId=2"},
      {3, 10, 0, "PId=3"},
  };
  for (const Caso& c : casi) {
    // Labels a failure with its case, for example "2 5.1", since the loop would otherwise show
    // only the failing comparison.
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
    EXPECT_EQ(server::NomeSistemaOperativo(c.id, c.major, c.minor), c.nome);
  }
}

TEST(TestiAssistenza, TheSystemTextMasksTheBuildAndCutsTheServicePackAtItsNul) {
  struct Caso {
    const char* nome;
    // An empty optional is the case where the system gave no version at all; it is expected to
    // print "?" and 0.0.0.
    std::optional<system::OsVersion> versione;
    std::string testo;
  };
  // The builds keep only their low bits: 7601 is 0x1DB1 and is expected as 3505, 0xDB1, and
  // 0x040A08CE is expected as 2254, 0x8CE. The s suffix keeps the bytes after the NUL in the
  // string, so the cut is really tested.
  const std::vector<Caso> casi = {
      {"7 SP1", system::OsVersion{2, 6, 1, 7601, ""},
       "     WINDOWS PId=2   \r\n     Versione: 6.1.3505"},
      {"XP SP3", system::OsVersion{2, 5, 1, 2600, "Service Pack 3"},
       "     WINDOWS XP   Service Pack 3\r\n     Versione: 5.1.2600"},
      {"NUL in the service pack", system::OsVersion{2, 5, 0, 2195, "Service Pack 4\0xyz"s},
       "     WINDOWS 2000   Service Pack 4\r\n     Versione: 5.0.2195"},
      {"high word of the build", system::OsVersion{1, 4, 10, 0x040A08CE, ""},
       "     WINDOWS 98   \r\n     Versione: 4.10.2254"},
      {"no answer", std::nullopt, "     WINDOWS ?   \r\n     Versione: 0.0.0"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(server::TestoSistemaOperativo(c.versione), c.testo);
  }
}

TEST(TestiAssistenza, TheCutAtTheFirstNulLooksAtTheFirst255Characters) {
  std::string testo = "abc\0def"s;
  EXPECT_EQ(server::TroncaAlNullo(testo), "abc");
  // The function both returns the cut text and shortens the string it is given.
  EXPECT_EQ(testo, "abc");  // the argument is cut too
  std::string senza = "abc";
  EXPECT_EQ(server::TroncaAlNullo(senza), "abc");
  // The NUL sits at character 301, past the first 255, so nothing is cut: 300 x, the NUL and "y"
  // make 302 bytes.
  std::string lontano = std::string(300, 'x') + '\0' + "y";
  EXPECT_EQ(server::TroncaAlNullo(lontano).size(), 302u);
  // Characters, not bytes: the NUL is the 255th character, the 256th byte.
  std::string accentato = "è" + std::string(253, 'x') + "\0y"s;
  EXPECT_EQ(server::TroncaAlNullo(accentato), "è" + std::string(253, 'x'));
  // One more x puts the NUL at the 256th character, out of range, so the whole 2 + 254 + 1 + 1 =
  // 258 bytes remain.
  std::string oltre = "è" + std::string(254, 'x') + "\0y"s;
  EXPECT_EQ(server::TroncaAlNullo(oltre).size(), 258u);
}

TEST(TestiAssistenza, TheBrowserTextTrimsCutsAndSaysWhenNothingWasRead) {
  struct Caso {
    std::optional<std::string> letto;
    const char* testo;
  };
  // An absent reading, an empty one and one of only NULs all count as nothing read; otherwise the
  // value is cut at its first NUL and its blanks are trimmed before "ver." is added.
  const std::vector<Caso> casi = {
      {std::nullopt, "     Internet Explorer non trovato"},
      {"", "     Internet Explorer non trovato"},
      {"\0\0\0"s, "     Internet Explorer non trovato"},
      {"  11.0.9600.19036  ", "     Internet Explorer ver. 11.0.9600.19036"},
      {"6.0.2900\0garbage"s, "     Internet Explorer ver. 6.0.2900"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(server::TestoBrowser(c.letto), c.testo);
  }
  // This machine has no registry to read.
  EXPECT_EQ(server::LeggiVersioneInternetExplorer(), "     Internet Explorer non trovato");
}

TEST(TestiAssistenza, MemoryInWholeMegabytesHalvesToEvenWithoutA32BitLimit) {
  struct Caso {
    std::uint64_t byte;
    std::uint64_t mb;
  };
  // Halves round to the even megabyte: 0.5 MB gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4,
  // while one byte over 2.5 MB gives 3. The values are 64-bit, so 16 GB gives 16384.
  const Caso casi[] = {
      {0, 0},           {MB / 2, 0},         {MB / 2 + 1, 1},  {MB, 1},
      {MB + MB / 2, 2}, {2 * MB + MB / 2, 2}, {3 * MB + MB / 2, 4}, {2 * MB + MB / 2 + 1, 3},
      // Past 2 GB a signed 32-bit count turns negative; past 4 GB it wraps.
      {2048 * MB, 2048}, {3ull * 1024 * MB, 3072}, {16ull * 1024 * MB + MB / 2, 16384},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(server::MegaByte(c.byte), c.mb);
  }
  // The four values are, in order, total RAM, available RAM, total virtual memory and available
  // virtual memory; 5.5 MB becomes 6 by the same rounding to even.
  EXPECT_EQ(server::TestoMemoria({8ull * 1024 * MB, 5 * MB + MB / 2, 2048 * MB, 0}),
            "     Total RAM = 8192MB\r\n     Available RAM = 6MB\r\n"
            "     Total Virtual Memory = 2048MB\r\n     Available Virtual Memory = 0MB");
}

TEST(TestiAssistenza, TheWorkstationTextAndTheParametersInTheirOrder) {
  // The fields are group, operator, organisation name, system text, browser text and memory text,
  // as the expected text shows.
  const server::Postazione p{"A", "123", "Ente di prova", "SO", "IE", "MEM"};
  EXPECT_EQ(server::TestoPostazione(p),
            "RICHIESTA ASSISTENZA\r\n\r\nOperatore: A - 123    Ente di prova\r\n\r\n"
            "Sistema Operativo: \r\nSO\r\nIE\r\n\r\nStato della Memoria:\r\nMEM");
  EXPECT_EQ(server::OggettoRichiesta(), "Vordan (ver. "s + versione::Testo + ")");

  // The reference is two blanks and is sent as %20%20, so it is not trimmed; the problem's CRLF is
  // encoded as %0D%0A, while '@' and '.' are sent as they are.
  const server::DatiAssistenza dati{"m@x.it", "SU", p, "0471 1", "  ", "riga 1\r\nriga 2"};
  const ParametriRichiesta parametri = server::ParametriAssistenza(dati);
  std::vector<std::string> nomi;
  // Only the names are collected, to check the order in which the request carries them; "cp" goes
  // out empty and "ap" is always "Vordan" in this case.
  for (const auto& [nome, valore] : parametri) nomi.push_back(nome);
  EXPECT_EQ(nomi, (std::vector<std::string>{"fr", "su", "g", "c", "d", "cp", "so", "ie", "mem",
                                            "tel", "rif", "prb", "ap"}));
  EXPECT_EQ(CorpoRichiesta(parametri),
            "fr=m@x.it&su=SU&g=A&c=123&d=Ente%20di%20prova&cp=&so=SO&ie=IE&mem=MEM"
            "&tel=0471%201&rif=%20%20&prb=riga%201%0D%0Ariga%202&ap=Vordan");
}

// --- The form.

class FormEmail : public ProgrammaDiProva {
 protected:
  // Gives the form an operator and organisation to describe, and stores an earlier address so the
  // tests can tell whether the form replaced it. The default service address is used by the tests
  // that script the reply instead of starting a server.
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    StatoGlobale& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "1234";
    s.gDenominazione = "Ente di prova";
    s.gIndirizzoServer = "http://127.0.0.1";
    SalvaEMail("prima@valmora.it");
    impostaServizio("http://127.0.0.1:9/fp/procedure/TM5800/assistenza.jsp");
  }
  // Writes the service address into Vordan.INI in the test folder under [CONNESSIONE] ASSISTENZA,
  // then points the settings file at it so the form reads that address.
  void impostaServizio(const std::string& url) {
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nASSISTENZA=" + url + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
  // Must be called before invia: it starts the fixture server with the demo data and any fault
  // arguments, then rewrites the INI with the address that server chose.
  void avviaServizio(std::vector<std::string> guasto = {}) {
    rt.runEventLoop = true;  // the form really waits for the stand-in server
    std::vector<std::string> argomenti = {"--fixture", STANDIN_FIXTURE_DEMO};
    argomenti.insert(argomenti.end(), guasto.begin(), guasto.end());
    server.emplace(argomenti);
    impostaServizio(server->indirizzo() + "/fp/procedure/TM5800/assistenza.jsp");
  }
  // Every default is valid, so each case changes only the field it is about.
  struct Campi {
    std::string mittente = "assistito@valmora.it";
    std::string telefono = "0471 123456";
    std::string riferimento = "Mario Rossi";
    std::string problema = "La stampa non parte.";
  };
  // Opens the form, fills the fields and presses "Invia Messaggio" `volte` times.
  void invia(const Campi& campi, int volte = 1) {
    // The callback runs once the form is shown modally; campi is captured by reference, which
    // holds because invia does not return until showModal ends. Focus, message text and subject
    // are read after the presses, for the checks that follow.
    rt.onModal([&, volte](forms::Form& form) {
      form.control<QLineEdit>("txtMittente")->setText(forms::toQt(campi.mittente));
      form.control<QLineEdit>("txtNumTel")->setText(forms::toQt(campi.telefono));
      form.control<QLineEdit>("TxtRif")->setText(forms::toQt(campi.riferimento));
      form.control<QPlainTextEdit>("TxtProb")->setPlainText(forms::toQt(campi.problema));
      for (int i = 0; i < volte; ++i) form.control<QPushButton>("InviaMail")->click();
      // An empty name stands for a form with no widget in focus.
      focoDopoInvio = form.focusWidget() ? form.focusWidget()->objectName().toStdString() : "";
      messaggioMostrato =
          forms::fromQt(form.control<QPlainTextEdit>("TxtMessaggioFX")->toPlainText());
      oggetto = forms::fromQt(form.control<QLineEdit>("txtOggetto")->text());
    });
    server::FrmEmail form;
    rt.showModal(form);
  }

  // Empty unless avviaServizio has started a server, so the other tests open no port.
  std::optional<standin::prova::ServerInProva> server;
  std::string focoDopoInvio;
  std::string messaggioMostrato;
  std::string oggetto;
};

// The frame that lights a command under the pointer is dark blue on a light desktop, and
// still stands out on a dark one.
TEST_F(FormEmail, TheHighlightFrameStandsOutOnEveryDesktop) {
  for (const bool scuro : {false, true}) {
    // A dark desktop exists only in the second round and is destroyed at the end of it, so the
    // first round sees the light default.
    std::optional<testing::DarkDesktop> desktop;
    if (scuro) desktop.emplace();
    server::FrmEmail form;
    form.show();
    // Sending Enter straight to the button shows the frame as if the pointer had moved over it.
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(form.control<QPushButton>("InviaMail"), &entra);
    auto* forma = form.control<QFrame>("ShpInvia");
    ASSERT_TRUE(forma->isVisible());
    const QImage immagine = forma->grab().toImage();
    // The pixel at the left edge, halfway down, is taken as the frame's border; the next check
    // wants its gray level at least 80 away from the window background.
    const QColor bordo = immagine.pixelColor(0, immagine.height() / 2);
    const QColor sfondo = form.palette().color(QPalette::Window);
    EXPECT_GE(std::abs(qGray(bordo.rgb()) - qGray(sfondo.rgb())), 80) << (scuro ? "dark" : "light");
    if (!scuro) {
      EXPECT_EQ(bordo, QColor(0, 0, 160));
    }
    EXPECT_GT(bordo.blue(), bordo.red()) << "still blue";
  }
}

TEST_F(FormEmail, AnAddressTheCheckRefusesIsNeitherStoredNorSent) {
  struct Caso {
    const char* indirizzo;
    const char* messaggio;
  };
  // The default text holds spaces and so fails the blank check; an empty address fails the '@'
  // check first.
  const Caso casi[] = {
      {"Indirizzo e-mail...",
       "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente."},
      {"", "L'indirizzo e-mail deve contenere il carattere '@'."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.indirizzo);
    // Clears the boxes recorded in the previous round so that each round counts only its own.
    rt.clearRecord();
    CopioneRisposta copione;
    // The scripted reply records in inviate every request sent; an empty list proves the address
    // check stopped the form before sending.
    FabbricaScritta fabbrica(copione);
    Campi campi;
    campi.mittente = c.indirizzo;
    invia(campi);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.messaggio);
    EXPECT_EQ(rt.messages[0].title, "Controllo Email");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    // A refused address leaves the earlier stored one in place.
    EXPECT_EQ(EMailSalvata(), "prima@valmora.it");
    EXPECT_TRUE(copione.inviate.empty());
  }
}

TEST_F(FormEmail, AValidAddressIsStoredBeforeTheRequiredFieldsAreChecked) {
  struct Caso {
    Campi campi;
    const char* messaggio;
    const char* campo;
  };
  Campi senzaTelefono, senzaRiferimento, senzaProblema;
  senzaTelefono.telefono = "";
  senzaRiferimento.riferimento = "";
  senzaProblema.problema = "";
  const std::vector<Caso> casi = {
      {senzaTelefono, "Indicare un numero di telefono.", "txtNumTel"},
      {senzaRiferimento, "Indicare una persona di riferimento.", "TxtRif"},
      {senzaProblema, "Indicare il problema riscontrato.", "TxtProb"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    rt.clearRecord();
    // Restores the earlier address, because every round stores the new one before the missing
    // field stops it.
    SalvaEMail("prima@valmora.it");
    CopioneRisposta copione;
    FabbricaScritta fabbrica(copione);
    invia(c.campi);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.messaggio);
    EXPECT_EQ(rt.messages[0].title, "Contatta l'Assistenza");
    // The form moves the focus to the field that was left empty.
    EXPECT_EQ(focoDopoInvio, c.campo);
    EXPECT_EQ(EMailSalvata(), "assistito@valmora.it");
    EXPECT_TRUE(copione.inviate.empty());
  }
}

TEST_F(FormEmail, TheServiceAcknowledgementIsShownAndTheFormShowsTheWorkstation) {
  avviaServizio();
  Campi campi;
  // A reference of blanks passes the required-field check, so the request is sent.
  campi.riferimento = "   ";  // blanks are a reference person
  invia(campi);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Richiesta di assistenza ricevuta: sarete contattati al più presto.\r\n");
  EXPECT_EQ(rt.messages[0].title, "Contatta l'assistenza");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  // The path part of the configured address, without its leading slash, is kept in the global
  // state.
  EXPECT_EQ(stato().gPercorsoServizio, "fp/procedure/TM5800/assistenza.jsp");
  EXPECT_EQ(rt.hourglass(), false);

  EXPECT_EQ(oggetto, server::OggettoRichiesta());
  // An rfind from position 0 that returns 0 checks a prefix. The form shows the text with bare
  // line feeds, while the request carries CRLF, and on this machine the system line ends in
  // "Linux".
  EXPECT_EQ(messaggioMostrato.rfind("RICHIESTA ASSISTENZA\n\nOperatore: A - 1234    Ente di prova\n"
                                    "\nSistema Operativo: \n     WINDOWS PId=2   Linux ",
                                    0),
            0u)
      << messaggioMostrato;
  EXPECT_NE(messaggioMostrato.find("\n     Internet Explorer non trovato\n\nStato della "
                                   "Memoria:\n     Total RAM = "),
            std::string::npos);
}

// An acknowledgement of megabytes: the box comes at once with the text cut.
TEST_F(FormEmail, AnAcknowledgementOfMegabytesIsShownCutAndAtOnce) {
  CopioneRisposta copione;
  FabbricaScritta fabbrica(copione);
  // The helper is given the start of the reply text, a setter that loads each large text into the
  // scripted reply, and the action that sends the form; the action expects every box shown to be
  // informational.
  OgniTestoGrandeTagliato(
      rt, "Richiesta ricevuta: ", [&copione](const std::string& testo) { copione.risposta = testo; },
      [this] {
        invia(Campi{});
        for (const auto& m : rt.messages) EXPECT_EQ(m.icon, Icon::Information);
      });
}

TEST_F(FormEmail, AnHtmlReplyIsSavedAndOpened) {
  // The fault makes the server answer with an HTML page instead of a text reply.
  avviaServizio({"--guasto", "html"});
  invia(Campi{});
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(rt.messages[0].text.rfind("Si è verificato un errore sul server http://127.0.0.1 "
                                      "(servizio: fp/procedure/TM5800/assistenza.jsp)",
                                      0),
            0u);
  // The page is written as ErrServer.html in the test folder and handed to the shell to open; the
  // check on its first bytes shows the reply was saved as it came.
  const fs::path pagina = cartella / "ErrServer.html";
  EXPECT_EQ(rt.shellOpened, (std::vector<std::string>{pagina.string()}));
  EXPECT_EQ(readBytes(pagina).rfind("<html>", 0), 0u);
}

// A second press while the request waits is ignored; a reply holding "errore" in any case
// and a failed connection are both the server's error text.
TEST_F(FormEmail, FailedRepliesGiveTheServerErrorTextAndASecondPressIsIgnored) {
  struct Caso {
    const char* nome;
    std::string risposta;
    long codice;
    std::vector<std::string> titoli;
  };
  // "Nessun errore" holds "errore" in a different case and still counts as a failure; the empty
  // reply with code 12030 first gives a transmission box, then the server error box.
  const std::vector<Caso> casi = {
      {"Nessun errore", "Nessun errore", 0, {"Errore restituito dal Server"}},
      {"dropped connection", "", 12030, {"Errore di trasmissione", "Errore restituito dal Server"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    CopioneRisposta copione;
    copione.risposta = c.risposta;
    copione.codice = c.codice;
    copione.info = "collegamento interrotto";
    server::FrmEmail* aperta = nullptr;
    // During the wait the button is pressed again through the form seen in the callback; a single
    // entry in inviate shows that second press was ignored.
    copione.duranteAttesa = [&] { aperta->control<QPushButton>("InviaMail")->click(); };
    FabbricaScritta fabbrica(copione);
    rt.onModal([&](forms::Form& form) {
      // The cast holds because the form shown below is a FrmEmail.
      aperta = static_cast<server::FrmEmail*>(&form);
      form.control<QLineEdit>("txtMittente")->setText("assistito@valmora.it");
      form.control<QLineEdit>("txtNumTel")->setText("1");
      form.control<QLineEdit>("TxtRif")->setText("R");
      form.control<QPlainTextEdit>("TxtProb")->setPlainText("P");
      form.control<QPushButton>("InviaMail")->click();
    });
    server::FrmEmail form;
    rt.showModal(form);

    ASSERT_EQ(copione.inviate.size(), 1u);
    // The body starts with the sender and then the encoded subject, as ParametriAssistenza orders
    // them.
    EXPECT_EQ(copione.inviate[0].corpo.rfind("fr=assistito@valmora.it&su=Vordan%20(ver.", 0), 0u);
    std::vector<std::string> titoli;
    for (const auto& m : rt.messages) titoli.push_back(m.title);
    EXPECT_EQ(titoli, c.titoli);
    EXPECT_NE(rt.messages.back().text.find("Il server ha restituito il seguente messaggio di "
                                           "errore: \r\n\r\n" + c.risposta + "\r\n\r\n"),
              std::string::npos);
  }
}

// A server that never answers held the request, and the window with it, until the time
// limit: Esci, or closing the window, cancels the request at once. The cancellation is told
// as every failed transfer, the window stays usable, and Esci then closes it.
TEST_F(FormEmail, EsciOrClosingWhileTheRequestWaitsCancelsIt) {
  // The event loop has to run so that the silent server can accept the request and the cancel can
  // be handled while the click waits.
  rt.runEventLoop = true;
  for (const bool chiudendo : {false, true}) {
    SCOPED_TRACE(chiudendo ? "closing the window" : "Esci");
    rt.clearRecord();
    ServerMuto server;
    impostaServizio(server.url());
    bool chiusaDurante = true;
    bool apertaDopo = false;
    bool invioAttivo = false;
    bool chiusaConEsci = false;
    qint64 durata = 0;
    rt.onModal([&](forms::Form& form) {
      form.control<QLineEdit>("txtMittente")->setText("assistito@valmora.it");
      form.control<QLineEdit>("txtNumTel")->setText("1");
      form.control<QLineEdit>("TxtRif")->setText("R");
      form.control<QPlainTextEdit>("TxtProb")->setPlainText("P");
      // Runs when the request reaches the server: it either asks the window to unload or presses
      // Esci, both while the send is still waiting.
      server.quandoArriva([&] {
        if (chiudendo)
          chiusaDurante = form.unload();
        else
          form.control<QPushButton>("cmdEsci")->click();
      });
      // Measures how long the click blocks; cancelling must end it long before the request's time
      // limit.
      QElapsedTimer orologio;
      orologio.start();
      form.control<QPushButton>("InviaMail")->click();
      durata = orologio.elapsed();
      // After the cancel the window is still loaded and the send button is enabled again.
      apertaDopo = form.isLoaded();
      invioAttivo = form.control<QPushButton>("InviaMail")->isEnabled();
      // With no request running, Esci now closes the window.
      form.control<QPushButton>("cmdEsci")->click();
      chiusaConEsci = !form.isLoaded();
    });
    server::FrmEmail form;
    rt.showModal(form);

    EXPECT_EQ(server.arrivate(), 1);
    EXPECT_LT(durata, 2000) << "the request ran on";
    EXPECT_TRUE(apertaDopo);
    if (chiudendo) {
      EXPECT_FALSE(chiusaDurante) << "closed under a running request";
    }
    ASSERT_EQ(rt.messages.size(), 2u);
    // The cancellation is reported as transmission error 12017, followed by the server error box,
    // like any failed transfer.
    EXPECT_EQ(rt.messages[0].text,
              "Si è verificato un errore in trasmissione, 12017 : Operazione annullata");
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[1].title, "Errore restituito dal Server");
    EXPECT_FALSE(rt.hourglass());
    EXPECT_TRUE(invioAttivo);
    EXPECT_TRUE(chiusaConEsci);
  }
}

}  // namespace
}  // namespace vordan::testing
