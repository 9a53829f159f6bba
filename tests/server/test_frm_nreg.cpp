// The installation-number dialog against the stand-in server: the number stored, the
// service's error text and every reply that is not a number refused, a dropped connection
// offered again or given up, Annulla.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "../tools/standin/server_in_prova.h"
#include "base_dati_core.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "platform/forms/form.h"
#include "server/frm_nreg.h"
#include "controllo_risposta.h"
#include "testi_esterni_grandi.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Answer;
using forms::Buttons;
using forms::Icon;

// Each row pairs a raw reply with what LeggiNumeroInstallazione must return. Blanks and line ends
// around the digits are dropped, so "  104527 \r\n" gives 104527. Leading zeros are kept as
// digits, so "007" gives 7. The largest value accepted is 2147483647; one more, 2147483648, is
// already refused. Zero, a sign of either kind, a decimal point, a blank inside the digits and
// trailing letters all give nullopt.
TEST(NumeroInstallazione, OnlyAWholePositiveNumberThatFitsTheColumn) {
  struct Caso {
    const char* risposta;
    // nullopt means the reply must be refused, not read as zero.
    std::optional<long> atteso;
  };
  const std::vector<Caso> casi = {
      {"104527", 104527},
      {"  104527 \r\n", 104527},
      {"007", 7},
      {"2147483647", 2147483647L},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" \r\n", std::nullopt},
      {"0", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"1.5", std::nullopt},
      {"errore", std::nullopt},
      {"<html><body>500</body></html>", std::nullopt},
  };
  for (const Caso& c : casi) {
    // The reply itself tags any failure, so a failing row can be found among the sixteen.
    SCOPED_TRACE(c.risposta);
    EXPECT_EQ(server::LeggiNumeroInstallazione(c.risposta), c.atteso);
  }
}

// Adds, on top of the database from ConBaseDati, the helpers that start a ServerInProva, point the
// program's NREG setting and server address at it, and drive the FrmnReg dialog for operator
// A.1234.
class FrmnRegDalServer : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Without the event loop the dialog's request would get no reply while the form is shown.
    rt.runEventLoop = true;  // the dialog really waits for the stand-in server
    // Every test registers this operator, A.1234. The assertions expect Installazione to hold only
    // the rows the dialog writes.
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Ente')");
  }
  // The fixture argument is put in front of any extra ones, so {"--guasto", "chiudi"} becomes
  // {"--fixture", fixture, "--guasto", "chiudi"}. emplace replaces a server already held, and the
  // program is then pointed at the new one.
  void avvia(const std::string& fixture, std::vector<std::string> altri = {}) {
    altri.insert(altri.begin(), {"--fixture", fixture});
    server.emplace(altri);
    puntaA(*server);
  }
  // Rewrites Vordan.INI so its [CONNESSIONE] NREG key holds the nreg.jsp URL on this server, and
  // makes that file current. gIndirizzoServer is set too, because the error texts quote it through
  // host(). sanoAllaDomanda calls this again to move the program to a new server halfway through a
  // test.
  void puntaA(const standin::prova::ServerInProva& s) {
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nNREG=" + s.indirizzo() +
                                            "/fp/procedure/TM5800/nreg.jsp\r\n");
    fileINI().setNomeFile("Vordan.INI");
    stato().gIndirizzoServer = s.indirizzo();
  }
  // The host as the messages show it: loopback address and port, with no scheme. It needs server
  // to be set, so tests that use ServerMuto or no server must not call it.
  std::string host() const { return "127.0.0.1:" + std::to_string(server->porta()); }
  // When the retry question shows, a healthy service (kept in `sano`) takes the place of
  // the one that failed.
  void sanoAllaDomanda(std::optional<standin::prova::ServerInProva>& sano) {
    // Runs for every recorded message. Only the box with OKCancel buttons acts; in these tests
    // that is the retry question, so earlier boxes leave the failing server in place.
    rt.onMessage = [this, &sano](const forms::RecordedMessage& m) {
      if (m.buttons != Buttons::OKCancel) return;
      // The replacement uses the demo fixture, the one the success test expects to give 104527.
      sano.emplace(std::vector<std::string>{"--fixture", STANDIN_FIXTURE_DEMO});
      puntaA(*sano);
    };
  }

  // Shows the dialog for A.1234 and presses OK; true when the program ended.
  bool registra() {
    // The hook reads the title and the waiting label's state before pressing CmdnReg, so both
    // describe the form as first shown.
    rt.onModal([this](forms::Form& f) {
      titolo = f.windowTitle().toStdString();
      attesaNascosta = f.control<QLabel>("lblAttesa")->isHidden();
      f.control<QPushButton>("CmdnReg")->click();
    });
    // terminaProgramma reports whether the program was ended inside the call; false means the
    // dialog returned and the start goes on.
    return terminaProgramma([] { server::MostraFrmnReg(connessione(), "A", "1234"); });
  }
  static Righe installazioni() {
    return righe("SELECT GrupOpe, Operatore, NumInstall FROM Installazione");
  }
  std::string erroreServer(const std::string& risposta) const {
    return risposta + "\r\n\r\nSi è verificato un errore sul server sicuro " + host() +
           ", contattare il servizio assistenza Brenvo.\r\nIl programma verrà terminato";
  }

  // An optional, so avvia can build the server late with its own arguments; it stays empty in
  // tests that reach the dialog in another way.
  std::optional<standin::prova::ServerInProva> server;
  // Filled by the hook in registra, and read only after the dialog has closed.
  std::string titolo;
  bool attesaNascosta = false;
};

// The success path: the demo fixture's number 104527 becomes one Installazione row, no box is
// shown, and the global operator is set to A and 1234.
TEST_F(FrmnRegDalServer, TheNumberOfTheServiceIsStoredForTheOperator) {
  avvia(STANDIN_FIXTURE_DEMO);
  // Set before the call, so the later check shows the dialog leaves this value as it was.
  stato().gPercorsoServizio = "di prima";
  EXPECT_FALSE(registra());
  EXPECT_EQ(titolo, "Installazione Applicativo - A.1234");
  // The waiting label starts hidden and shows only while the request runs.
  EXPECT_TRUE(attesaNascosta);
  EXPECT_EQ(installazioni(), (Righe{{"A", "1234", "104527"}}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(stato().gGrupOpe, "A");
  EXPECT_EQ(stato().gOperatore, "1234");
  EXPECT_EQ(stato().gPercorsoServizio, "di prima");
  // The hourglass cursor set for the request is off again once the dialog returns.
  EXPECT_FALSE(rt.hourglass());
}

// Each case writes its reply into operatori/A_1234/nreg.txt of a fixture folder made for this
// test. The file always ends in "\r\n", but the expected message starts with the bare text, so
// that line end never reaches the box. For example, "12abc\r\n" gives a box whose text starts with
// "12abc\r\n\r\nSi è verificato".
TEST_F(FrmnRegDalServer, AnErrorTextOrAReplyThatIsNoNumberEndsWithoutARow) {
  const fs::path fixture = cartella / "fixture";
  const fs::path operatore = fixture / "operatori" / "A_1234";
  fs::create_directories(operatore);
  avvia(fixture.string());
  struct Caso {
    const char* nome;
    std::string numero;   // nreg.txt
    std::string risposta; // as the dialog receives it
  };
  const std::vector<Caso> casi = {
      {"the service's error", "ERRORE: operatore sconosciuto", "ERRORE: operatore sconosciuto"},
      // Not the marker (it is case-sensitive), and still no number.
      {"lower-case errore", "errore", "errore"},
      {"letters after digits", "12abc", "12abc"},
      {"empty", "", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Clears the messages of the previous case, so each case counts exactly one box.
    rt.clearRecord();
    writeBytes(operatore / "nreg.txt", c.numero + "\r\n");
    // Every refusal ends the program and stores no row.
    EXPECT_TRUE(registra());
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, erroreServer(c.risposta));
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(rt.messages[0].title, "ERRORE");
    EXPECT_TRUE(installazioni().empty());
  }
}

// The service's error text of megabytes: the box comes at once, the text cut before the
// message's own words.
TEST_F(FrmnRegDalServer, AnErrorTextOfMegabytesIsShownCutAndAtOnce) {
  stato().gIndirizzoServer = "https://sicuro.valdrena.it";
  writeBytes(cartella / "Vordan.INI",
             "[CONNESSIONE]\r\nNREG=https://sicuro.valdrena.it/fp/procedure/TM5800/nreg.jsp\r\n");
  fileINI().setNomeFile("Vordan.INI");
  CopioneRisposta copione;
  FabbricaScritta fabbrica(copione);
  // Each large text given to the setter becomes the reply, and the body runs the dialog once for
  // it. The last argument is the tail the shown message must end with, after the cut text.
  OgniTestoGrandeTagliato(
      rt, "ERRORE: ", [&copione](const std::string& testo) { copione.risposta = testo; },
      [this] {
        EXPECT_TRUE(registra());
        EXPECT_TRUE(installazioni().empty());
      },
      "",
      "\r\n\r\nSi è verificato un errore sul server sicuro sicuro.valdrena.it, contattare il "
      "servizio assistenza Brenvo.\r\nIl programma verrà terminato");
}

TEST_F(FrmnRegDalServer, AnErrorPageIsRefusedLikeAnErrorText) {
  // With "--guasto html" the server answers with an HTML page instead of a number.
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "html"});
  EXPECT_TRUE(registra());
  ASSERT_EQ(rt.messages.size(), 1u);
  // rfind with position 0 is a prefix test: the page is shown from its first character.
  EXPECT_EQ(rt.messages[0].text.rfind("<html>", 0), 0u);
  EXPECT_NE(rt.messages[0].text.find("Si è verificato un errore sul server sicuro " + host()),
            std::string::npos);
  EXPECT_TRUE(installazioni().empty());
}

TEST_F(FrmnRegDalServer, ADroppedConnectionGivenUpEndsWithTheAuthorisationAdvice) {
  // With "--guasto chiudi" the server drops the connection, which leads to three boxes in turn:
  // the transfer error, the retry question and the closing advice.
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "chiudi"});
  rt.queueAnswer(Answer::OK);  // the transfer's error
  // Queued answers are taken in the order the boxes appear. This Cancel answers the retry
  // question, so the request is given up.
  rt.queueAnswer(Answer::Cancel);
  EXPECT_TRUE(registra());
  ASSERT_EQ(rt.messages.size(), 3u);
  // Only the start of the text and the code are fixed; the rest is printed if the check fails.
  EXPECT_EQ(rt.messages[0].text.rfind("Si è verificato un errore: 12030 : ", 0), 0u)
      << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].title, "Errore");
  EXPECT_EQ(rt.messages[1].text,
            "Si è verificato un errore in fase di connessione con il server sicuro, è probabile "
            "che si tratti di un errore temporaneo, Riprovare?");
  // The retry question is the only box here with OKCancel buttons, and that is the one
  // sanoAllaDomanda reacts to.
  EXPECT_EQ(rt.messages[1].buttons, Buttons::OKCancel);
  EXPECT_EQ(rt.messages[1].title, "ERRORE");
  EXPECT_EQ(rt.messages[2].text,
            "L'errore che si è verificato potrebbe essere causato dalla mancanza di "
            "autorizzazione per accedere al server sicuro. Per avere l'autorizzazione è "
            "necessario: \r\n"
            "  - avere installato Microsoft Internet Explorer 4.01 o superiore \r\n"
            "  - avere installato il certificato di autorizzazione per l'accesso al server " +
                host() +
                ".\r\nSe è necessario reinstallare il certificato di autorizzazione, "
                "riscaricarlo da Internet (nome del file: CA_ROOT.TAR), rinominarlo CA_ROOT.DER "
                "ed eseguire un doppio click su di esso.\r\n\r\n"
                "Per ulteriori chiarimenti, contattare il servizio di assistenza Brenvo"
                "Impossibile continuare con l'esecuzione dell'applicativo, il programma verrà "
                "terminato.");
  // The advice quotes host() in its middle and ends the program.
  EXPECT_EQ(rt.messages[2].icon, Icon::Critical);
  EXPECT_TRUE(installazioni().empty());
}

// Here the retry is accepted while sanoAllaDomanda swaps in a working demo server. The second
// attempt stores 104527, and no advice box follows: only two messages are recorded.
TEST_F(FrmnRegDalServer, ARetryAfterADroppedConnectionStoresOneRow) {
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "chiudi"});
  // While the question is up, the service comes back.
  std::optional<standin::prova::ServerInProva> sano;
  sanoAllaDomanda(sano);
  rt.queueAnswer(Answer::OK);  // the transfer's error
  rt.queueAnswer(Answer::OK);
  // false: after the retry succeeds the program goes on.
  EXPECT_FALSE(registra());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].buttons, Buttons::OKCancel);
  EXPECT_EQ(installazioni(), (Righe{{"A", "1234", "104527"}}));
}

TEST_F(FrmnRegDalServer, AnnullaEndsAtOnce) {
  avvia(STANDIN_FIXTURE_DEMO);
  // Command2 is Annulla. Pressing it before OK sends no request: the program ends with no box and
  // no row.
  rt.onModal([](forms::Form& f) { f.control<QPushButton>("Command2")->click(); });
  EXPECT_TRUE(terminaProgramma([] { server::MostraFrmnReg(connessione(), "A", "1234"); }));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(installazioni().empty());
}

// A service that never answers held the dialog, Annulla disabled, until the time limit:
// Annulla is usable while the request waits and cancels it at once. The cancellation is a
// dropped connection like any other: offered again, and the retry stores one row.
TEST_F(FrmnRegDalServer, AnnullaWhileTheRequestWaitsCancelsItAndOffersItAgain) {
  // ServerMuto takes the request and never answers. Its URL becomes the NREG key directly, with
  // gIndirizzoServer left as it was.
  ServerMuto muto;
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nNREG=" + muto.url() + "\r\n");
  fileINI().setNomeFile("Vordan.INI");
  std::optional<standin::prova::ServerInProva> sano;
  sanoAllaDomanda(sano);
  rt.queueAnswer(Answer::OK);  // the transfer's error
  rt.queueAnswer(Answer::OK);  // try again
  bool annullaAttivo = false;
  // quandoArriva is armed before OK is pressed. When the request reaches muto, the hook records
  // whether Annulla is enabled and then clicks it while the request is still waiting.
  rt.onModal([&](forms::Form& f) {
    muto.quandoArriva([&] {
      auto* annulla = f.control<QPushButton>("Command2");
      annullaAttivo = annulla->isEnabled();
      annulla->click();
    });
    f.control<QPushButton>("CmdnReg")->click();
  });
  // The timer shows the cancellation ends the request at once: less than 4000 ms for the whole
  // dialog, retry included.
  QElapsedTimer orologio;
  orologio.start();
  EXPECT_FALSE(terminaProgramma([] { server::MostraFrmnReg(connessione(), "A", "1234"); }));

  EXPECT_LT(orologio.elapsed(), 4000) << "the request ran on";
  EXPECT_TRUE(annullaAttivo);
  // Exactly one request reached muto. The retry went to sano, because sanoAllaDomanda had
  // rewritten the INI in the meantime.
  EXPECT_EQ(muto.arrivate(), 1);
  ASSERT_EQ(rt.messages.size(), 2u);
  // The cancelled request is reported like any transfer error, with code 12017 and its text.
  EXPECT_EQ(rt.messages[0].text, "Si è verificato un errore: 12017 : Operazione annullata");
  EXPECT_EQ(rt.messages[1].buttons, Buttons::OKCancel);
  EXPECT_EQ(installazioni(), (Righe{{"A", "1234", "104527"}}));
}

}  // namespace
}  // namespace vordan::testing
