// A whole request against a local server: the address from the settings file, the body,
// the transfer with its handler, the wait, the classification and the split of the bundle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <ctime>
#include <thread>

#include "../platform/transfer/local_server.h"
#include "../platform/transfer/server_muto.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "platform/forms/qt_runtime.h"
#include "platform/text/textfile.h"
#include "platform/transfer/inet.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/lettore_pagina.h"
#include "server/morna.h"
#include "server/pacchetto_scarico.h"

namespace vordan::testing {
namespace {

// Fixture for requests that run end to end against a server in the test process. The helpers share
// inet and richiesta: the transfer handler fills richiesta and the checks then read it. ciclo is
// rt under another name, and its messages collect what the program shows.
class RichiestaLocale : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    rt.runEventLoop = true;  // the requests really wait for the local server
  }
  // Rewrites the settings file with only the operator address under CONNESSIONE and points the
  // settings reader at it. No time-limit key is present, so the wait uses the defaults.
  void impostaServizio(const std::string& url) {
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nOPERATORE=" + url + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
  // The operator request as the installation dialog sends it.
  void richiediOperatore(const std::string& email) {
    // The handler is bound to inet and richiesta before anything is sent, so the transfer's events
    // reach the request state from the first one on.
    GestoreTrasferimento gestore(inet, richiesta, VarianteInstOperMain());
    gestore.collega();
    PreparaTrasferimento(inet, richiesta);
    // Reads the OPERATORE key of CONNESSIONE into the global state: the full URL that
    // InviaEAttendi is given, and its path without the leading slash, as fp/oper.jsp in the first
    // test.
    LeggiIndirizzoServizio("CONNESSIONE", "OPERATORE");
    // Joins the pairs in the given order and form-encodes each value: in the second test & becomes
    // %26, = becomes %3D, a blank becomes %20 and è becomes the single byte %E8.
    const std::string corpo = CorpoRichiesta(
        {{"gruppo", "12"}, {"codice", "345"}, {"email", email}, {"tipo", "Vordan"}});
    InviaEAttendi(inet, stato().gServizioURL, corpo);
    // Clears the state-change callback before gestore, a local, goes out of scope. inet lives on
    // in the fixture, so afterwards it calls nothing of gestore.
    inet.setStateChanged(nullptr);
  }

  forms::ScriptedRunTime& ciclo = rt;
  transfer::Inet inet;
  StatoRichiesta richiesta;
};

TEST_F(RichiestaLocale, TheOperatorRequestGoesOutExactlyAndItsBundleIsSplit) {
  LocalServer server;
  // The reply's last line, EOF, has no line end; the test adds one when it writes the work file
  // for the split.
  server.on("/fp/oper.jsp", [](const auto&, auto& res) {
    res.set_content("oper.txt\r\n#A#,#1#\r\nEOF\r\ncompo.txt\r\n#A#,#1#,#7#\r\n\r\nEOF",
                    "text/plain");
  });
  server.start();
  impostaServizio(server.url("/fp/oper.jsp"));
  richiesta.risposta = "di una richiesta precedente";

  richiediOperatore("a.b@example.it");

  const ReceivedRequest got = server.last();
  // The request goes out as a form POST carrying the four pairs and a Keep-Alive proxy header.
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.body, "gruppo=12&codice=345&email=a.b@example.it&tipo=Vordan");
  EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.header("Proxy-Connection"), "Keep-Alive");
  EXPECT_EQ(stato().gPercorsoServizio, "fp/oper.jsp");

  EXPECT_EQ(richiesta.completata, true);
  EXPECT_EQ(richiesta.codiceErrore, 0);
  // With these two checks, the uppercase ERRORE marker and the test on a starting tag, a
  // plain-text bundle classifies as Riuscita.
  EXPECT_EQ(ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::InizioTag),
            EsitoRisposta::Riuscita);
  EXPECT_TRUE(ciclo.messages.empty());

  text::writeAllText(cartella / "$tmpDenOp.tx1", richiesta.risposta + "\r\n");
  ScomponiPacchettoScarico(cartella / "$tmpDenOp.tx1");
  EXPECT_EQ(readBytes(cartella / "oper.txt"), "#A#,#1#\r\n");
  EXPECT_EQ(readBytes(cartella / "compo.txt"), "#A#,#1#,#7#\r\n");
}

TEST_F(RichiestaLocale, AValueThatWouldBreakTheBodyArrivesWhole) {
  LocalServer server;
  server.on("/s", [](const auto&, auto& res) { res.set_content("OK", "text/plain"); });
  server.start();
  impostaServizio(server.url("/s"));
  richiediOperatore("a&tipo=Altro è");
  const ReceivedRequest got = server.last();
  EXPECT_EQ(got.body, "gruppo=12&codice=345&email=a%26tipo%3DAltro%20%E8&tipo=Vordan");
  // A form decoder reads back the four parameters, the address whole.
  httplib::Params letti;
  // parse_query_text is cpp-httplib's own form decoder. Getting four entries back shows that the
  // escaped & and = did not split the address into extra pairs.
  httplib::detail::parse_query_text(got.body, letti);
  EXPECT_EQ(letti.size(), 4u);
  EXPECT_EQ(letti.find("tipo")->second, "Vordan");
  EXPECT_EQ(letti.find("email")->second, "a&tipo=Altro \xE8");
}

TEST_F(RichiestaLocale, ABrokenTransferIsReportedWithItsCodeAndFailsTheRequest) {
  LocalServer server;
  // http() gives the underlying httplib server. The provider promises 50000 bytes, sends 13
  // (oper.txt is 8, CR LF is 2, #A# is 3) and fails its next call, so the connection closes with
  // the body short.
  server.http().Post("/taglia", [](const auto&, auto& res) {
    res.set_content_provider(50000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      sink.write("oper.txt\r\n#A#", 13);
      return true;
    });
  });
  server.start();
  struct Caso {
    const char* nome;
    std::string url;
    long codice;
  };
  // The .invalid domain is reserved and never resolves, so the second case fails at the name
  // lookup.
  const Caso casi[] = {{"dropped connection", server.url("/taglia"), 12030},
                       {"unknown host", "http://nonexistent.invalid/fp/oper.jsp", 12007}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Messages and request state are reset so that the single message and the codes checked belong
    // to this case alone.
    ciclo.messages.clear();
    richiesta = StatoRichiesta{};
    impostaServizio(c.url);
    richiediOperatore("x@y.it");
    ASSERT_EQ(ciclo.messages.size(), 1u);
    const std::string& testo = ciclo.messages[0].text;
    // rfind from position 0 gives 0 only when the text starts with the fixed opening, the code, a
    // blank and a colon.
    EXPECT_EQ(testo.rfind("Si è verificato un errore in trasmissione, " + std::to_string(c.codice) + " : ", 0), 0u)
        << testo;
    // Only the unknown host adds the hint to change the connection settings.
    EXPECT_EQ(testo.find("Provare a cambiare le impostazioni di connessione") != std::string::npos,
              c.codice == 12007);
    EXPECT_EQ(ciclo.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(richiesta.completata, false);
    EXPECT_EQ(richiesta.codiceErrore, c.codice);
    // The 13 bytes that did arrive are not kept as a reply.
    EXPECT_EQ(richiesta.risposta, "");
    EXPECT_EQ(ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::InizioTag),
              EsitoRisposta::Fallita);
  }
}

TEST_F(RichiestaLocale, TheTokenIsReadFromTheIdentityPageThroughThePageReader) {
  LocalServer server;
  // The expected token Tok&9 is the div text between its two semicolons, with the blanks trimmed
  // and &amp; read as &.
  server.on("/morna", [](const auto&, auto& res) {
    res.set_content("<html><head><title>Identit\xE0</title></head><body><p>Attendere</p>"
                    "<div id=\"esito\" autofocus>Risposta: Ok;  Tok&amp;9  ;fine</div></body></html>",
                    "text/html");
  });
  server.start();
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nMORNA=" + server.url("/morna") + "\r\n");
  fileINI().setNomeFile("Vordan.INI");
  LettorePagina pagina(inet);
  EXPECT_EQ(Morna2(pagina), "Tok&9");
  EXPECT_EQ(server.last().method, "GET");
  EXPECT_TRUE(ciclo.messages.empty());

  // A page that cannot be loaded has no document: reported, and no token.
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nMORNA=http://nonexistent.invalid/m\r\n");
  // A second call after the address changed shows that the reader keeps no token from the page
  // loaded before.
  EXPECT_EQ(Morna2(pagina), "");
  ASSERT_EQ(ciclo.messages.size(), 1u);
  EXPECT_EQ(ciclo.messages[0].title, "ERRORE");
}

// Processor time of the whole process, all its threads included, in seconds: tv_sec 2 with tv_nsec
// 500000000 gives 2.5.
double secondiDiProcessore() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(RichiestaLocale, TheTimeLimitsAreReadFromTheSettingsWithDefaultsOfMinutes) {
  struct Caso {
    const char* valore;  // nullptr: no key
    long silenzio;       // as TempoLimiteRichiesta
    long inTutto;        // as TempoMassimoRichiesta
  };
  const long giorno = 24 * 60 * 60;
  // No key, zero, a negative value, words, or a number followed by other characters each give the
  // defaults. Blanks around a number are dropped. 86400 and every larger value, overflowing ones
  // included, are held at one day.
  const Caso casi[] = {{nullptr, TempoLimitePredefinito, TempoMassimoPredefinito},
                       {"45", 45, 45},
                       {" 7 ", 7, 7},
                       {"0", TempoLimitePredefinito, TempoMassimoPredefinito},
                       {"-3", TempoLimitePredefinito, TempoMassimoPredefinito},
                       {"due minuti", TempoLimitePredefinito, TempoMassimoPredefinito},
                       {"12x", TempoLimitePredefinito, TempoMassimoPredefinito},
                       // Beyond what the toolkit holds (it wrapped round to 0.7 s): a day.
                       {"86400", giorno, giorno},
                       {"4294968", giorno, giorno},
                       {"99999999999999999999999", giorno, giorno},
                       {"-99999999999999999999999", TempoLimitePredefinito, TempoMassimoPredefinito}};
  EXPECT_GE(TempoLimitePredefinito, 120);
  EXPECT_GT(TempoMassimoPredefinito, TempoLimitePredefinito);
  for (const Caso& c : casi) {
    for (const bool silenzio : {true, false}) {
      // Each value is tried under both keys, one written in lowercase and one in uppercase, so the
      // key lookup has to ignore case.
      const std::string chiave = silenzio ? "tempolimiterichiesta" : "TEMPOMASSIMORICHIESTA";
      const std::string riga = c.valore ? chiave + "=" + c.valore + "\r\n" : "";
      SCOPED_TRACE(riga);
      // BaseDati comes first in the file, so the limits must be looked up in CONNESSIONE and not
      // in the current section.
      writeBytes(cartella / "Vordan.INI",
                 "[BaseDati]\r\nNome=Quinterell.mdb\r\n[CONNESSIONE]\r\n" + riga);
      fileINI().setNomeFile("Vordan.INI");
      fileINI().setSezione("BaseDati");
      EXPECT_EQ(silenzio ? TempoLimiteRichiesta() : TempoMassimoRichiesta(),
                silenzio ? c.silenzio : c.inTutto);
      // Each key is its own: the other limit keeps its default.
      EXPECT_EQ(silenzio ? TempoMassimoRichiesta() : TempoLimiteRichiesta(),
                silenzio ? TempoMassimoPredefinito : TempoLimitePredefinito);
      EXPECT_EQ(fileINI().Sezione(), "BaseDati") << "the caller's section is left as it was";
    }
  }
}

// A server that never answers held the window (the start-up splash among them) for ever:
// the request ends in the settings' time limit with the time-out error, told as every
// transfer error is, and the request fails.
TEST_F(RichiestaLocale, ASilentServerEndsTheRequestInTheTimeLimitWithTheTimeOutError) {
  ServerMuto server;
  writeBytes(cartella / "Vordan.INI",
             "[CONNESSIONE]\r\nOPERATORE=" + server.url() + "\r\nTempoLimiteRichiesta=1\r\n");
  fileINI().setNomeFile("Vordan.INI");
  QElapsedTimer orologio;
  orologio.start();
  richiediOperatore("x@y.it");
  EXPECT_LT(orologio.elapsed(), 5000);
  ASSERT_EQ(ciclo.messages.size(), 1u);
  EXPECT_EQ(ciclo.messages[0].text,
            "Si è verificato un errore in trasmissione, 12002 : Tempo scaduto per l'operazione");
  EXPECT_EQ(richiesta.completata, false);
  EXPECT_EQ(richiesta.codiceErrore, 12002);
  EXPECT_EQ(ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::InizioTag),
            EsitoRisposta::Fallita);
}

// A server that sends a byte now and then is never silent for long: it held the request,
// and the window, for as long as it went on. The request ends in the settings' overall
// limit with the time-out error, as a silent one does.
TEST_F(RichiestaLocale, AServerThatDripsEndsTheRequestInTheOverallLimit) {
  LocalServer server;
  server.dripping("/goccia", '#');
  server.start();
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nOPERATORE=" + server.url("/goccia") +
                                          "\r\nTempoLimiteRichiesta=2\r\nTempoMassimoRichiesta=1\r\n");
  fileINI().setNomeFile("Vordan.INI");
  QElapsedTimer orologio;
  orologio.start();
  richiediOperatore("x@y.it");
  EXPECT_LT(orologio.elapsed(), 3000);
  ASSERT_EQ(ciclo.messages.size(), 1u);
  EXPECT_EQ(ciclo.messages[0].text,
            "Si è verificato un errore in trasmissione, 12002 : Tempo scaduto per l'operazione");
  EXPECT_EQ(richiesta.codiceErrore, 12002);
  EXPECT_EQ(richiesta.risposta, "");
}

// The wait sleeps on the program's message loop: it kept a whole core busy while it lasted.
TEST_F(RichiestaLocale, TheWaitCostsNoProcessorTime) {
  ServerMuto server;
  // Only the time limit is set here, because the address is passed straight to InviaEAttendi.
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nTempoLimiteRichiesta=1\r\n");
  fileINI().setNomeFile("Vordan.INI");
  // A real Qt runtime replaces the scripted one so that the wait runs the actual message loop. rt
  // is put back before programma, a local, is destroyed.
  forms::QtRunTime programma;
  forms::setRunTime(&programma);
  QElapsedTimer orologio;
  orologio.start();
  const double prima = secondiDiProcessore();
  InviaEAttendi(inet, server.url(), "a=1");
  const double processore = secondiDiProcessore() - prima;
  const double trascorsi = static_cast<double>(orologio.elapsed()) / 1000.0;
  forms::setRunTime(&rt);
  EXPECT_EQ(inet.responseCode(), 12002);
  EXPECT_GE(trascorsi, 0.9);
  // The 0.9 s floor shows the wait lasted about its one-second limit. The processor may use under
  // a quarter of the elapsed time: under 0.25 s for a 1.0 s wait.
  EXPECT_LT(processore, 0.25 * trascorsi) << processore << " s of processor in " << trascorsi << " s";
}

}  // namespace
}  // namespace vordan::testing
