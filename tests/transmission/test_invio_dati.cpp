// The upload window against the stand-in server (the reply, the file left or deleted, the
// diary row), its version check, the e-mail window and the diary window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "../tools/standin/server_in_prova.h"
#include "comandi_form.h"
#include "core/cfileini.h"
#include "desktop_scuro.h"
#include "export_prova.h"
#include "platform/text/clock.h"
#include "server/stato_richiesta.h"
#include "transmission/diario_trasmissioni.h"
#include "transmission/frm_inet.h"
#include "transmission/frm_vis_diario.h"
#include "transmission/ind_mail.h"
#include "transmission/invio_dati.h"
#include "testi_esterni_grandi.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Icon;
using namespace transmission;

// The first file of the dossier: installation 123, directive 5, year 2008, the dossier with "/" as
// "-", transmission number 1, and operator A1234 as the extension.
const std::string FilePrimo = "Vordan_123_5_2008_12-2008_1.A1234";

// Every call gives the same day with the given time; the result of fromParts is dereferenced
// unchecked, so only valid times may be passed.
Date momento(int ora, int minuto, int secondo) {
  return *Date::fromParts(2026, 3, 14, ora, minuto, secondo);
}

class Invio : public ExportProva {
 protected:
  // The determination number and date and the formative year are what the diary rows and the diary
  // window show. The fixed clock makes every upload record 10:15:30 as both start and end time.
  void SetUp() override {
    ExportProva::SetUp();
    praticaDiLavoro();
    StatoGlobale& s = stato();
    s.gNumDetermina = "D-77";
    s.gDataDetermina = "01/02/2008";
    s.gAnnoFormativo = "2007/2008";
    text::setClock([] { return momento(10, 15, 30); });
  }
  // The clock is reset to an empty function before the base TearDown, so the fixed time does not
  // reach the next test.
  void TearDown() override {
    text::setClock({});
    ExportProva::TearDown();
  }

  // The stand-in server on a copy of the demo fixture, changed first by `modifica`.
  void avviaServizio(const std::function<void(const fs::path&)>& modifica = {}) {
    rt.runEventLoop = true;  // the window really waits for the stand-in server
    // A case in a loop calls this again, so the previous server is destroyed before the new one is
    // emplaced.
    server.reset();
    // Each call copies the fixture into a new numbered folder, so a guasti.txt or versione.txt
    // written for one case never reaches the next.
    const fs::path fixture = cartella / ("fixture" + std::to_string(++fixture_));
    fs::copy(STANDIN_FIXTURE_DEMO, fixture, fs::copy_options::recursive);
    if (modifica) modifica(fixture);
    server.emplace(std::vector<std::string>{"--fixture", fixture.string()});
    stato().gIndirizzoServer = server->indirizzo();
    // The INI's VERSIONE entry sends the version check to this same server, while gIndirizzoServer
    // is the upload target; a case can redirect only the upload by changing the latter afterwards.
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nVERSIONE=" + server->indirizzo() +
                                            "/fp/procedure/TM5800/versione.jsp\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }

  // Opens the upload window, types the address and presses "Invia" (twice at once when
  // asked: the second press comes while the first is at work).
  void invia(const std::string& indirizzo, bool doppio = false) {
    // The callback runs while the window is shown modally. chiusa is read after the click returns,
    // so it records whether the window unloaded itself at the end of the send.
    rt.onModal([&, doppio](forms::Form& f) {
      prova::scrivi(f, "txFrom", indirizzo);
      auto* invia = f.control<QPushButton>("Cmd_Send");
      // singleShot(0) queues the second click for the event loop, which turns only while the first
      // click waits on the server. It therefore lands while the first send is still in progress.
      if (doppio) QTimer::singleShot(0, invia, [invia] { invia->click(); });
      invia->click();
      chiusa = !f.isLoaded();
    });
    MostraInvioDati();
  }

  // Counts rows in the table directly instead of going through RigheDiario.
  long righeDiario() {
    return static_cast<long>(connessione().scalar("SELECT COUNT(*) FROM DiarioTrasmissioni").number());
  }
  // Keeps the titles in order, so a case can compare the full sequence of message boxes.
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }

  // Stays empty until avviaServizio, which resets and emplaces it.
  std::optional<standin::prova::ServerInProva> server;
  int fixture_ = 0;
  bool chiusa = false;
};

TEST_F(Invio, ACompletedUploadDeletesTheFileAndWritesTheDiaryOnce) {
  avviaServizio();
  // Both presses reach the window, yet the checks below expect one number, one file and one diary
  // row.
  invia("ente@valmora.it", true);

  EXPECT_TRUE(chiusa);
  ASSERT_EQ(titoli(), (std::vector<std::string>{"Trasmissione dati alla Regione"}));
  EXPECT_EQ(rt.messages[0].text.rfind("Operazione ultimata con successo.\r\n\r\nIMPORTANTE:", 0), 0u);
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  // A successful upload deletes the exported file from cartella.
  EXPECT_FALSE(fs::exists(cartella / FilePrimo));
  // The second press was ignored: one number taken, one file sent, one row.
  EXPECT_EQ(numTrasm(), 1);
  EXPECT_EQ(stato().gNomeFileEsportato, FilePrimo);
  EXPECT_EQ(stato().gEMail, "ente@valmora.it");
  EXPECT_EQ(EMailInvioSalvata(), "ente@valmora.it");
  EXPECT_EQ(stato().gPercorsoServizio, server->indirizzo());
  const auto righe = RigheDiario(connessione(), nullptr);
  ASSERT_EQ(righe.size(), 1u);
  // The row holds group, operator, directive, year, dossier, determination number and date, file
  // name, day, and start and end time. Both times read 10:15:30 because the clock is fixed.
  EXPECT_EQ(righe[0], (std::vector<std::string>{"A", "1234", "5", "2008", "12/2008", "D-77",
                                                "01/02/2008", FilePrimo, "14/03/2026", "10:15:30",
                                                "10:15:30"}));
  // The busy cursor must be off again once the window has closed.
  EXPECT_FALSE(rt.hourglass());
}

// Every failed upload keeps the file to be sent again, writes no diary row and closes the
// window after its message.
TEST_F(Invio, AFailedUploadKeepsTheFile) {
  struct Caso {
    std::string guasto;
    std::vector<std::string> titoli;
    std::string inizio;
  };
  const std::vector<Caso> casi = {
      {"errore", {"Errore restituito dal Server"}, "Operazione non riuscita"},
      {"html", {"ERRORE"}, "Si è verificato un errore sul server http://127.0.0.1:"},
      {"chiudi",
       {"Errore di trasmissione", "Errore di connessione"},
       "Si è verificato un errore in trasmissione, 12030 : "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.guasto);
    // The version service answers as usual; only the upload fails.
    rt.clearRecord();
    avviaServizio([&](const fs::path& fixture) {
      // The kind of failure goes into the copied fixture as an UPLOAD= line.
      writeBytes(fixture / "guasti.txt", "UPLOAD=" + c.guasto + "\r\n");
    });
    invia("ente@valmora.it");
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(titoli(), c.titoli);
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages[0].text.rfind(c.inizio, 0), 0u) << rt.messages[0].text;
    EXPECT_TRUE(fs::exists(cartella / stato().gNomeFileEsportato));
    EXPECT_EQ(righeDiario(), 0);
  }
}

// An upload to a server that never answers held the window for ever, Esci refused: it now
// ends in the settings' time limit, or at once when Esci cancels it, and fails as every
// failed upload does.
TEST_F(Invio, AnUploadThatGetsNoAnswerEndsInItsTimeLimitOrWithEsci) {
  struct Caso {
    const char* nome;
    bool esci;
    std::string testo;
  };
  const std::vector<Caso> casi = {
      {"Esci", true, "Si è verificato un errore in trasmissione, 12017 : Operazione annullata"},
      {"time limit", false,
       "Si è verificato un errore in trasmissione, 12002 : Tempo scaduto per l'operazione"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    avviaServizio();
    if (!c.esci) {
      // Appends the limit after VERSIONE, which is in the INI's only section, [CONNESSIONE]. With
      // a value of 1 the send must return within 4000 ms.
      writeBytes(cartella / "Vordan.INI", readBytes(cartella / "Vordan.INI") +
                                              "TempoLimiteRichiesta=1\r\n");
    }
    // destinazione counts the requests it receives and can run a callback when one arrives; only
    // the upload is sent there.
    ServerMuto destinazione;
    stato().gIndirizzoServer = destinazione.base();  // the version check stays the stand-in's
    qint64 durata = 0;
    rt.onModal([&](forms::Form& f) {
      prova::scrivi(f, "txFrom", "ente@valmora.it");
      // Esci is clicked only once the request has arrived, so the cancel hits an upload in
      // progress and not one that has not started.
      if (c.esci) destinazione.quandoArriva([&f] { prova::clicca(f, "Cmd_Esci"); });
      // Times how long the Send click blocks, covering the whole upload.
      QElapsedTimer orologio;
      orologio.start();
      prova::clicca(f, "Cmd_Send");
      durata = orologio.elapsed();
      chiusa = !f.isLoaded();
    });
    MostraInvioDati();

    EXPECT_EQ(destinazione.arrivate(), 1);
    EXPECT_LT(durata, c.esci ? 2000 : 4000) << "the upload ran on";
    EXPECT_EQ(titoli(),
              (std::vector<std::string>{"Errore di trasmissione", "Errore di connessione"}));
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages[0].text, c.testo);
    EXPECT_TRUE(fs::exists(cartella / stato().gNomeFileEsportato));
    EXPECT_EQ(righeDiario(), 0);
    EXPECT_TRUE(chiusa);  // after its message, as every failed upload
  }
}

TEST_F(Invio, AnHtmlReplyIsSavedAndOpenedAndTheServerTextIsQuoted) {
  stato().gIndirizzoServer = "https://sicuro.valdrena.it";
  {
    // "ERRORE" from the upload service: its text is quoted in the refusal.
    StatoRichiesta richiesta;
    // ConcludiInvio is called directly with a ready request, with no server involved.
    richiesta.completata = true;
    richiesta.risposta = "ERRORE: file rifiutato\r\n";
    ConcludiInvio(richiesta, {"x", {}, {}, {}});
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_NE(rt.messages[0].text.find("messaggio di errore: \r\n\r\nERRORE: file rifiutato\r\n"
                                       "\r\n\r\nControllare"),
              std::string::npos);
  }
  rt.clearRecord();
  StatoRichiesta pagina;
  pagina.completata = true;
  pagina.risposta = "<html>guasto</html>";
  ConcludiInvio(pagina, {"x", {}, {}, {}});
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  // The HTML reply is saved as ErrServer.html in cartella, with CRLF appended, and that path is
  // the only one opened.
  EXPECT_EQ(rt.shellOpened, (std::vector<std::string>{(cartella / "ErrServer.html").string()}));
  EXPECT_EQ(readBytes(cartella / "ErrServer.html"), "<html>guasto</html>\r\n");
}

// The upload service's refusal of megabytes: the box comes at once, the text cut between
// the message's own words.
TEST_F(Invio, ARefusalOfMegabytesIsShownCutAndAtOnce) {
  // The helper writes each large text into the reply and calls ConcludiInvio. The two strings are
  // the message's own words before and after the quoted reply, which must come out whole.
  stato().gIndirizzoServer = "https://sicuro.valdrena.it";
  StatoRichiesta richiesta;
  richiesta.completata = true;
  OgniTestoGrandeTagliato(
      rt, "ERRORE: ", [&richiesta](const std::string& testo) { richiesta.risposta = testo; },
      [&richiesta] { ConcludiInvio(richiesta, {"x", {}, {}, {}}); },
      "Operazione non riuscita (server di destinazione: https://sicuro.valdrena.it). Il server "
      "ha restituito il seguente messaggio di errore: \r\n\r\n",
      "\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure contattare il "
      "servizio di assistenza Brenvo riportando questo messaggio.");
}

// Only the exact phrase after a completed transfer is a success; a refused certificate
// (12045) keeps the file, as every other failure does.
TEST_F(Invio, TheOutcomeOfAReply) {
  struct Caso {
    std::optional<bool> completata;
    long codice;
    std::string risposta;
    EsitoInvio esito;
  };
  const std::vector<Caso> casi = {
      {true, 0, "Trasmissione completata con successo", EsitoInvio::Riuscito},
      {true, 0, "trasmissione completata con successo", EsitoInvio::Rifiutato},
      {false, 12030, "Trasmissione completata con successo", EsitoInvio::ConnessioneFallita},
      {false, 12045, "", EsitoInvio::CertificatoRifiutato},
      {std::nullopt, 0, "<H1>x", EsitoInvio::PaginaHtml},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta + " " + std::to_string(c.codice));
    StatoRichiesta r;
    r.completata = c.completata;
    r.codiceErrore = c.codice;
    r.risposta = c.risposta;
    EXPECT_EQ(ClassificaInvio(r), c.esito);
  }
  // The file is written first so the check can show it survives a 12045 failure, with no message
  // and no diary row.
  writeBytes(cartella / FilePrimo, "#Z#\r\n");
  StatoRichiesta certificato;
  certificato.completata = false;
  certificato.codiceErrore = 12045;
  ConcludiInvio(certificato, {FilePrimo, {}, {}, {}});
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fs::exists(cartella / FilePrimo));
  EXPECT_EQ(righeDiario(), 0);
}

TEST_F(Invio, TheVersionDecision) {
  struct Caso {
    std::string nome;
    CampiVersione campi;
    std::vector<std::string> titoli;
    bool prosegui;
  };
  const std::vector<Caso> casi = {
      // Part by part as numbers: 3.6.5 is below 3.10.0 and may not send.
      {"below the lowest", {"3.10.0", "3.10.2", "N", ""}, {"Controllo Versione"}, false},
      {"below the latest", {"3.6.0", "3.10.0", "N", ""}, {"Controllo Versione"}, true},
      {"latest", {"3.6.0", "3.6.5", "N", ""}, {}, true},
      {"no longer managed", {"3.6.0", "3.6.5", "S", ""}, {"Controllo Versione"}, false},
      {"lower-case s is no code", {"3.6.0", "3.6.5", "s", ""}, {}, true},
      {"alert", {"3.6.0", "3.6.5", "A", "Fermi tutti"}, {"Trasmissione"}, false},
      {"notice, then the tests", {"3.6.0", "3.7.0", "M", "Avviso"},
       {"Trasmissione", "Controllo Versione"}, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const auto verdetto = DecidiVersioneInvio(c.campi, "3.6.5");
    std::vector<std::string> titoli;
    for (const auto& m : verdetto.messaggi) titoli.push_back(m.titolo);
    EXPECT_EQ(titoli, c.titoli);
    EXPECT_EQ(verdetto.prosegui, c.prosegui);
  }
  // The refusal quotes the present version and the latest one, 3.10.2, not the lowest allowed.
  const auto bloccata = DecidiVersioneInvio({"3.10.0", "3.10.2", "N", ""}, "3.6.5");
  EXPECT_EQ(bloccata.messaggi[0].testo,
            "La presente versione dell'applicativo ( 3.6.5 ) non è autorizzata a trasmettere.\r\n"
            "Scaricare da Internet la nuova versione: 3.10.2");
}

// A notice or a latest version of megabytes in the version reply: the messages quote it
// cut, their own words whole.
TEST_F(Invio, ANoticeOrALatestVersionOfMegabytesIsShownCut) {
  for (const auto& [forma, avviso] : TestiEsterniGrandi("Avviso: ")) {
    SCOPED_TRACE(forma);
    for (const char* codice : {"A", "M"}) {
      const auto verdetto = DecidiVersioneInvio({"3.6.0", "3.6.5", codice, avviso}, "3.6.5");
      ASSERT_EQ(verdetto.messaggi.size(), 1u);
      AttesoTestoEsternoTagliato(verdetto.messaggi[0].testo, "", avviso, "");
    }
  }
  // 2u << 20 makes 2,097,152 '1' characters after "3.7.", so the latest-version field is over two
  // megabytes.
  const std::string ultima = "3.7." + std::string(2u << 20, '1');
  const std::string presente = "La presente versione dell'applicativo ( 3.6.5 ) ";
  AttesoTestoEsternoTagliato(
      DecidiVersioneInvio({"3.7.0", ultima, "N", ""}, "3.6.5").messaggi.at(0).testo,
      presente + "non è autorizzata a trasmettere.\r\nScaricare da Internet la nuova versione: ",
      ultima, "");
  AttesoTestoEsternoTagliato(
      DecidiVersioneInvio({"3.6.0", ultima, "N", ""}, "3.6.5").messaggi.at(0).testo,
      presente + "non è la più recente.\r\nSi consiglia di scaricare da Internet la nuova "
                 "versione: ",
      ultima, "\r\nLa trasmissione avverrà comunque.");
}

TEST_F(Invio, AVersionThatMayNotSendStopsBeforeTheExportAndKeepsTheWindowOpen) {
  avviaServizio([](const fs::path& fixture) {
    writeBytes(fixture / "versione.txt", "3.10.0#3.10.1#N#\r\n");
  });

  // No number is taken, so the version check runs before the export; the window stays open.
  invia("ente@valmora.it");
  EXPECT_FALSE(chiusa);
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Controllo Versione"}));
  EXPECT_EQ(numTrasm(), 0);
  // Unlike a completed upload, where it holds the server address, here the service path is left as
  // this relative path.
  EXPECT_EQ(stato().gPercorsoServizio, "fp/procedure/TM5800/versione.jsp");
}

TEST_F(Invio, AnInvalidAddressStopsAtOnce) {
  // An invalid address must not replace the saved one, and no number is taken.
  SalvaEMailInvio("prima@valmora.it");
  invia("senza-chiocciola");
  EXPECT_FALSE(chiusa);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Indirizzo e-mail");
  EXPECT_EQ(EMailInvioSalvata(), "prima@valmora.it");
  EXPECT_EQ(numTrasm(), 0);
}

TEST_F(Invio, TheUploadBodyIsTheNameAndTheLinesEndedByLineFeeds) {
  writeBytes(cartella / FilePrimo, "#Z#,#\xE8#\r\n#A#\r\n");
  // The body is the file name, then each line with its CRLF turned into LF; the byte 0xE8 comes
  // out as "è".
  EXPECT_EQ(ComponiPacchettoInvio(FilePrimo), FilePrimo + "\n#Z#,#è#\n#A#\n");
  // A missing file throws instead of giving an empty body.
  EXPECT_ANY_THROW(ComponiPacchettoInvio("assente.txt"));
}

// --- The e-mail window.

TEST_F(Invio, TheEmailWindowLeavesTheBodyOfTheNewFileAndClosesItself) {
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "Txt_EMail", "ente@valmora.it");
    prova::clicca(f, "Img_Conferma");
    EXPECT_FALSE(f.isLoaded());
  });
  MostraIndMail();
  EXPECT_TRUE(rt.messages.empty());
  // Confirming runs the export, so the first number is taken and its file name is recorded.
  EXPECT_EQ(stato().gNomeFileEsportato, FilePrimo);
  EXPECT_EQ(stato().gCorpoRichiesta.rfind(FilePrimo + "\n#Z#,#", 0), 0u);
  // The body starts with the name and the first record and holds no CR at all.
  EXPECT_EQ(stato().gCorpoRichiesta.find('\r'), std::string::npos);
  EXPECT_EQ(EMailInvioSalvata(), "ente@valmora.it");
  // Nothing is sent: the file stays where the export wrote it.
  EXPECT_TRUE(fs::exists(cartella / FilePrimo));
}

TEST_F(Invio, ClosingTheEmailWindowWithoutAValidAddressAsks) {
  SalvaEMailInvio("ricordato@valmora.it");
  // Answers are used in queue order: Yes to the question raised by the first Cmd_X, No to the
  // second.
  rt.queueAnswer(Answer::Yes);
  rt.queueAnswer(Answer::No);
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "Txt_EMail", "scritto@valmora.it");
    prova::clicca(f, "Cmd_X");
    // Yes: the window stays, the field shows the remembered address again.
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(forms::fromQt(f.control<QLineEdit>("Txt_EMail")->text()), "ricordato@valmora.it");
    // The second close gets No and the window unloads.
    prova::clicca(f, "Cmd_X");
    EXPECT_FALSE(f.isLoaded());
  });
  MostraIndMail();
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "E' indispensabile inserire  e confermare un indirizzo e-mail.\r\nInserire e "
            "confermare ora?");
  EXPECT_EQ(rt.messages[0].title, "Esci");
  EXPECT_EQ(numTrasm(), 0);

  // After a valid check the window closes without a question.
  rt.clearRecord();
  // With gEMailValida set, Cmd_X closes without asking.
  stato().gEMailValida = true;
  rt.onModal([](forms::Form& f) { prova::clicca(f, "Cmd_X"); });
  MostraIndMail();
  EXPECT_TRUE(rt.messages.empty());
}

// The confirm caption lights up under the pointer and goes back to the window's text
// colour: on a dark desktop it reads both ways (black and pure blue vanish there).
TEST_F(Invio, TheEmailWindowsConfirmCaptionReadsOnADarkDesktop) {
  const DarkDesktop desktop;
  rt.onModal([](forms::Form& f) {
    auto* caption = f.control<QLabel>("lblConferma");
    // Sends an Enter event to the named widget and returns the caption's text colour afterwards,
    // so hovering Img_Conferma and then Label1 gives the lit and the plain colour.
    const auto puntatoreSu = [&](const char* nome) {
      QEvent entra(QEvent::Enter);
      QCoreApplication::sendEvent(f.findChild<QWidget*>(nome), &entra);
      return caption->palette().color(QPalette::WindowText);
    };
    const QColor acceso = puntatoreSu("Img_Conferma");
    // The lit colour needs a drawn contrast of at least 64 against the dark desktop, and the plain
    // one at least 128.
    EXPECT_GE(drawnContrast(caption), 64) << "lit";
    const QColor spento = puntatoreSu("Label1");
    EXPECT_GE(drawnContrast(caption), 128) << "plain";
    EXPECT_NE(acceso, spento);
    prova::clicca(f, "Cmd_X");
  });
  stato().gEMailValida = true;
  MostraIndMail();
}

// --- The diary.

TEST_F(Invio, TheSameUploadWrittenTwiceUpdatesItsRow) {
  RigaDiario riga{"A", 1234, 5, "2008", "12/2008", "D'77", "01/02/2008", FilePrimo,
                  SoloGiorno(momento(9, 0, 0)), SoloOra(momento(9, 0, 0)), SoloOra(momento(9, 0, 5))};
  // The first write inserts the row; the second has the same key fields and start time, and only
  // changes the end time.
  AggiornaDiarioTrasmissioni(connessione(), riga);
  riga.oraFineTrasm = SoloOra(momento(9, 1, 0));
  AggiornaDiarioTrasmissioni(connessione(), riga);
  // A new start time makes a second row rather than updating the first, so two rows remain.
  riga.oraIniTrasm = SoloOra(momento(11, 0, 0));
  AggiornaDiarioTrasmissioni(connessione(), riga);
  const auto righe = RigheDiario(connessione(), nullptr);
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(righe[0][5], "D'77");  // a quote is a value like any other
  EXPECT_EQ(righe[0][9], "09:00:00");
  EXPECT_EQ(righe[0][10], "09:01:00");
  EXPECT_EQ(righe[1][9], "11:00:00");
}

TEST_F(Invio, TheDiaryShowsTheWorkingDossierOrEveryUpload) {
  const RigaDiario propria{"A", 1234, 5, "2008", "12/2008", "D-77", "01/02/2008", FilePrimo,
                           SoloGiorno(momento(9, 0, 0)), SoloOra(momento(9, 0, 0)),
                           SoloOra(momento(9, 0, 5))};
  RigaDiario altra = propria;
  // This row is of dossier 13/2008, not the working dossier 12/2008, so the default view must not
  // list it.
  altra.numPratica = "13/2008";
  altra.nomeFile = "altro";
  AggiornaDiarioTrasmissioni(connessione(), altra);

  const auto contenuto = [](forms::Form& f) {
    std::vector<std::string> nomi;
    auto* griglia = f.control<QTableWidget>("Griglia");
    // Column 7 holds the file name, which tells the rows apart.
    for (int r = 0; r < griglia->rowCount(); ++r) nomi.push_back(forms::fromQt(griglia->item(r, 7)->text()));
    return nomi;
  };
  rt.onModal([&](forms::Form& f) {
    EXPECT_EQ(forms::fromQt(f.windowTitle()), "Diario delle trasmissioni");
    // The window opens on optSoloCriteri, which lists only the working dossier's uploads.
    EXPECT_TRUE(f.control<QRadioButton>("optSoloCriteri")->isChecked());
    // No row of the working dossier yet.
    EXPECT_TRUE(contenuto(f).empty());
    prova::clicca(f, "optTutte");
    EXPECT_EQ(contenuto(f), (std::vector<std::string>{"altro"}));
    auto* griglia = f.control<QTableWidget>("Griglia");
    EXPECT_EQ(forms::fromQt(griglia->horizontalHeaderItem(8)->text()), "Data Trasm.");
    EXPECT_EQ(forms::fromQt(griglia->item(0, 8)->text()), "14/03/2026");
    EXPECT_EQ(griglia->editTriggers(), QAbstractItemView::NoEditTriggers);
    prova::clicca(f, "cmdOK");
  });
  MostraDiarioTrasmissioni();

  // Once the working dossier has its own row, reopening the window on the default option shows
  // just that row.
  AggiornaDiarioTrasmissioni(connessione(), propria);
  rt.onModal([&](forms::Form& f) {
    EXPECT_EQ(contenuto(f), (std::vector<std::string>{FilePrimo}));
    // The labels show the formative year and determination number set in SetUp.
    EXPECT_EQ(forms::fromQt(f.control<QLabel>("lblAnnoFormativo")->text()), "2007/2008");
    EXPECT_EQ(forms::fromQt(f.control<QLabel>("lblNumDetermina")->text()), "D-77");
    prova::clicca(f, "cmdOK");
  });
  MostraDiarioTrasmissioni();
}

}  // namespace
}  // namespace vordan::testing
