// The version check: versions compared as numbers, the reply's fields, the classification
// of each check, the verdicts with their messages, the three procedures over a scripted
// control, and the start-up check end to end against the stand-in server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "../tools/standin/server_in_prova.h"
#include "cartella_temporanea.h"
#include "comandi_form.h"
#include "core/cfileini.h"
#include "platform/transfer/inet.h"
#include "server/controllo_versione.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"
#include "testi_esterni_grandi.h"

namespace vordan::testing {
namespace {

using forms::Icon;

// --- Comparing versions.

TEST(ConfrontoVersioni, ComparesTheNumbersPartByPart) {
  // Tests the version check layer by layer. ConfrontaVersioni compares dotted versions by value,
  // and LeggiCampiVersione splits the server's reply at '#'. ClassificaRispostaVersione turns a
  // StatoRichiesta into an EsitoVersione for each kind of check. DecidiAvvio and
  // DecidiControlloVersione turn the fields into a go-on flag and the messages to show.
  // ControlloVerAvvio, ControlloVersione and ControlloVersioneMenu are then driven through a
  // scripted TransferControl that completes at once, checking what they send and which message
  // titles appear. The last tests run the start-up check against a local test server process named
  // in Vordan.INI, including a cancellable wait window and a server that never answers.
  struct Caso {
    const char* a;
    const char* b;
    std::optional<int> atteso;
  };
  // Each part is read as a number: '3.06.5' equals '3.6.5', and a missing part counts as 0, so
  // '3.6' equals '3.6.0'. The 23-digit parts still compare by value, since the first parts differ,
  // giving 1. Leading blanks and a trailing CR are ignored. An empty part, a trailing dot, a sign
  // or a letter gives nullopt, meaning unreadable rather than equal.
  const std::vector<Caso> casi = {
      {"3.6.5", "3.6.5", 0},
      {"3.6.5", "3.6.6", -1},
      {"3.6.5", "3.6.0", 1},
      {"3.6.5", "4.0.0", -1},
      // Compared as text, 3.10.0 would come before 3.6.5.
      {"3.6.5", "3.10.0", -1},
      {"3.10.0", "3.6.5", 1},
      {"3.6.10", "3.6.9", 1},
      {"3.6", "3.6.0", 0},
      {"3.6", "3.6.1", -1},
      {"3.06.5", "3.6.5", 0},
      {" 3.6.5\r", "3.6.5", 0},
      {"99999999999999999999999.1", "99999999999999999999998.9", 1},
      {"3.6.5", "", std::nullopt},
      {"3.6.5", "tre", std::nullopt},
      {"3.6.5", "3.6.x", std::nullopt},
      {"3.6.5", "3..5", std::nullopt},
      {"3.6.5", "3.6.", std::nullopt},
      {"3.6.5", "-3.6.5", std::nullopt},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::string(caso.a) + " vs " + caso.b);
    // Only the second argument is ever unreadable here; the first is always a valid version.
    EXPECT_EQ(ConfrontaVersioni(caso.a, caso.b), caso.atteso);
  }
}

// --- The reply's fields.

TEST(CampiRispostaVersione, FourFieldsLessTheFinalLineEnd) {
  struct Caso {
    const char* risposta;
    CampiVersione atteso;
  };
  // A CRLF ending loses both characters and a bare LF one. Fields after the fourth are dropped.
  // With only two fields, the second also fills codice and avviso.
  const std::vector<Caso> casi = {
      {"3.6.0#3.6.5#N#Nessuna comunicazione\r\n", {"3.6.0", "3.6.5", "N", "Nessuna comunicazione"}},
      {"3.6.0#3.6.5#M#Avviso\n", {"3.6.0", "3.6.5", "M", "Avviso"}},
      // Without a line end the last character goes all the same.
      {"3.6.0#3.6.5#A#Avviso!", {"3.6.0", "3.6.5", "A", "Avviso"}},
      // Missing positions repeat the last field.
      {"3.6.0#3.6.5\r\n", {"3.6.0", "3.6.5", "3.6.5", "3.6.5"}},
      {"3.6.0#3.6.5#S#Riga uno#resto\r\n", {"3.6.0", "3.6.5", "S", "Riga uno"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.risposta);
    const CampiVersione c = LeggiCampiVersione(caso.risposta);
    EXPECT_EQ(c.minima, caso.atteso.minima);
    EXPECT_EQ(c.ultima, caso.atteso.ultima);
    EXPECT_EQ(c.codice, caso.atteso.codice);
    EXPECT_EQ(c.avviso, caso.atteso.avviso);
  }
}

// --- Classification.

TEST(ClassificaVersione, EachCheckWithItsMarkerAndHtmlTest) {
  using E = EsitoVersione;
  struct Caso {
    const char* nome;
    std::string risposta;
    std::optional<bool> completata;
    long codice;
    E avvio, comando;
  };
  // A reply whose four fields read well, used wherever the outcome should turn on something other
  // than the text.
  const std::string buona = "3.6.0#3.6.5#N#x\r\n";
  // Where the start-up and the commands part ways: a '<h' anywhere makes a page at start-up only.
  // 'ERRORE' without a colon is refused at start-up only. Code 12045 is ErroreServer at start-up
  // but CertificatoRifiutato for the commands. An empty reply is Vuota even with an error code,
  // and a reply that never completed counts as a server error.
  const std::vector<Caso> casi = {
      {"empty", "", true, 0, E::Vuota, E::Vuota},
      {"empty after a connection error", "", false, 12029, E::Vuota, E::Vuota},
      {"good", buona, true, 0, E::Riuscita, E::Riuscita},
      // Nor does a page: the procedure shows it when its fields cannot be read.
      {"html page", "<html><body>500</body></html>", true, 0, E::PaginaHtml, E::Riuscita},
      // The commands have no HTML test for success: "<h" without a marker passes.
      {"'<h' in a good reply", "3.6.0#3.6.5#M#vedi <http://x>\r\n", true, 0, E::PaginaHtml,
       E::Riuscita},
      {"ERRORE with colon", "ERRORE: servizio non disponibile\r\n", true, 0, E::ErroreServer,
       E::ErroreServer},
      {"lower-case errore:", "errore: no\r\n", true, 0, E::ErroreServer, E::ErroreServer},
      // Without the colon only the start-up check refuses it (silently).
      {"ERRORE without colon", "ERRORE interno\r\n", true, 0, E::ErroreServer, E::Riuscita},
      {"marker and page", "ERRORE: <h1>x</h1>", true, 0, E::PaginaHtml, E::PaginaHtml},
      {"never completed", buona, std::nullopt, 0, E::ErroreServer, E::ErroreServer},
      {"connection error", buona, false, 12029, E::ConnessioneFallita, E::ConnessioneFallita},
      {"certificate refused", buona, false, 12045, E::ErroreServer, E::CertificatoRifiutato},
      {"page after a connection error", "<html>", false, 12029, E::PaginaHtml,
       E::ConnessioneFallita},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    StatoRichiesta r;
    r.risposta = caso.risposta;
    r.completata = caso.completata;
    r.codiceErrore = caso.codice;
    // The menu check is expected to classify exactly as the command does, so both share the
    // comando column.
    EXPECT_EQ(ClassificaRispostaVersione(r, ControlloDiVersione::Avvio), caso.avvio);
    EXPECT_EQ(ClassificaRispostaVersione(r, ControlloDiVersione::Comando), caso.comando);
    EXPECT_EQ(ClassificaRispostaVersione(r, ControlloDiVersione::Menu), caso.comando);
  }
}

// --- Verdicts.

const std::string NonAutorizzata =
    "La presente versione dell'applicativo ( 3.6.5 ) non è autorizzata a trasmettere.\r\n"
    "Scaricare da Internet la nuova versione: ";
const std::string NonPiuRecente =
    "La presente versione dell'applicativo ( 3.6.5 ) non è la più recente.\r\n"
    "Si consiglia di scaricare da Internet la nuova versione: ";
const std::string NonGestitoAvvio =
    "Il presente applicativo ( 3.6.5 ) non è più gestito dalla Regione.\r\n"
    "Per ulteriori informazioni contattare il servizio di assistenza Brenvo.";

// Drops icon, title and pointer so the cases can compare texts alone.
std::vector<std::string> testi(const std::vector<MessaggioVersione>& messaggi) {
  std::vector<std::string> t;
  for (const auto& m : messaggi) t.push_back(m.testo);
  return t;
}

TEST(VerdettoAvvio, CodesFirstThenTheVersionAgainstLowestAndLatest) {
  struct Caso {
    const char* nome;
    CampiVersione campi;
    bool prosegui;
    std::vector<std::string> messaggi;
  };
  // Traced with 3.6.5 as the program's own version. Against 3.6.0 and 3.6.6 it is readable, not
  // below the lowest and below the latest, so it goes on with the not-latest message. Equal to the
  // lowest still passes. S and A skip the comparison; M shows the notice, then compares.
  // Lower-case 's' and 'X' are no code, so the comparison decides, and 9.0.0 ends the program.
  const std::vector<Caso> casi = {
      {"equal to the latest", {"3.6.0", "3.6.5", "N", ""}, true, {}},
      {"above the latest", {"3.6.0", "3.6.4", "N", ""}, true, {}},
      {"between lowest and latest", {"3.6.0", "3.6.6", "X", ""}, true, {NonPiuRecente +
       "3.6.6\r\nLa trasmissione avverrà comunque."}},
      {"equal to the lowest", {"3.6.5", "3.6.6", "", ""}, true, {NonPiuRecente +
       "3.6.6\r\nLa trasmissione avverrà comunque."}},
      {"below the lowest", {"3.6.6", "3.7.0", "N", ""}, false, {NonAutorizzata + "3.7.0"}},
      // The mend: as text 3.6.5 would pass a lowest of 3.10.0.
      {"below a lowest of 3.10.0", {"3.10.0", "3.10.2", "N", ""}, false,
       {NonAutorizzata + "3.10.2"}},
      {"S never compares", {"9.0.0", "9.0.0", "S", "avviso"}, true, {NonGestitoAvvio}},
      {"A never compares", {"9.0.0", "9.0.0", "A", "Attenzione"}, true, {"Attenzione"}},
      {"M shows, then may end", {"9.0.0", "9.0.1", "M", "Nota"}, false,
       {"Nota", NonAutorizzata + "9.0.1"}},
      {"M with a current version", {"3.6.0", "3.6.5", "M", "Nota"}, true, {"Nota"}},
      {"lower-case code is no code", {"9.0.0", "9.0.0", "s", ""}, false,
       {NonAutorizzata + "9.0.0"}},
      // A version it cannot read never ends the program.
      {"unreadable lowest", {"nuova", "3.6.5", "N", ""}, true, {}},
      {"unreadable latest", {"3.6.0", "", "M", "Nota"}, true, {"Nota"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // The program's own version is passed in, so the messages quote 3.6.5.
    const VerdettoAvvio v = DecidiAvvio(caso.campi, "3.6.5");
    EXPECT_EQ(v.prosegui, caso.prosegui);
    EXPECT_EQ(testi(v.messaggi), caso.messaggi);
  }
}

TEST(VerdettoAvvio, IconsTitlesAndPointer) {
  // The expected icon, title and Puntatore for each code. The M case also checks its refusal,
  // which follows the notice.
  const auto s = DecidiAvvio({"1", "1", "S", ""}, "3.6.5").messaggi.at(0);
  EXPECT_EQ(s.icona, Icon::Exclamation);
  EXPECT_EQ(s.titolo, "Controllo Versione");
  EXPECT_EQ(s.puntatore, Puntatore::Prima);
  const auto a = DecidiAvvio({"1", "1", "A", "n"}, "3.6.5").messaggi.at(0);
  EXPECT_EQ(a.icona, Icon::Critical);
  EXPECT_EQ(a.titolo, "Trasmissione");
  EXPECT_EQ(a.puntatore, Puntatore::Dopo);
  const auto m = DecidiAvvio({"9", "9", "M", "n"}, "3.6.5").messaggi;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].icona, Icon::Information);
  EXPECT_EQ(m[0].titolo, "Trasmissione");
  EXPECT_EQ(m[1].icona, Icon::Critical);
  EXPECT_EQ(m[1].titolo, "Controllo Versione");
  EXPECT_EQ(m[1].puntatore, Puntatore::Prima);
  // The not-latest message alone, with an empty code.
  const auto r = DecidiAvvio({"1", "9", "", ""}, "3.6.5").messaggi.at(0);
  EXPECT_EQ(r.icona, Icon::Exclamation);
  EXPECT_EQ(r.titolo, "Controllo Versione");
}

const std::string NonAggiornata =
    "La presente versione dell'applicativo ( 3.6.5 ) non è aggiornata.\r\n"
    "Scaricare da Internet la nuova versione: ";
const std::string Aggiornata =
    "La presente versione dell'applicativo ( 3.6.5 ) è aggiornata alla versione piu' recente.";
// Quotes the latest version in parentheses and says this one stays usable.
std::string PiuRecente(const std::string& ultima) {
  return "E' disponibile una versione piu' recente dell'applicativo (" + ultima +
         ").\r\nLa presente versione dell'applicativo ( 3.6.5 ) è comunque utilizzabile.";
}

TEST(VerdettoControlloVersione, VerdictThenTheCodeForTheCommandOnly) {
  struct Caso {
    const char* nome;
    CampiVersione campi;
    std::vector<std::string> comando, menu;
  };
  // Traced against 3.6.5. A lowest of 3.7.0 gives NonAggiornata quoting the latest. A latest of
  // 3.6.6, or of 3.6.4 below it, gives PiuRecente quoting it, since only equality gives
  // Aggiornata. The codes add a second message for the command only; the menu shows the verdict
  // alone. M adds its notice without changing the verdict.
  const std::vector<Caso> casi = {
      {"equal", {"3.6.0", "3.6.5", "N", ""}, {Aggiornata}, {Aggiornata}},
      {"below the lowest", {"3.7.0", "3.7.1", "N", ""}, {NonAggiornata + "3.7.1"},
       {NonAggiornata + "3.7.1"}},
      {"below a lowest of 3.10.0", {"3.10.0", "3.10.1", "N", ""}, {NonAggiornata + "3.10.1"},
       {NonAggiornata + "3.10.1"}},
      {"between", {"3.6.0", "3.6.6", "N", ""}, {PiuRecente("3.6.6")}, {PiuRecente("3.6.6")}},
      {"above the latest", {"3.6.0", "3.6.4", "N", ""}, {PiuRecente("3.6.4")},
       {PiuRecente("3.6.4")}},
      {"code S",
       {"3.6.0", "3.6.5", "S", "x"},
       {Aggiornata,
        "Il presente applicativo ( 3.6.5 ) non è più gestito dalla Regione.\r\n"
        "per ulteriori informazioni contattare il servizio di assistenza Brenvo."},
       {Aggiornata}},
      {"code A", {"3.6.0", "3.6.5", "A", "Allerta"}, {Aggiornata, "Allerta"}, {Aggiornata}},
      {"code M", {"3.7.0", "3.7.0", "M", "Nota"}, {NonAggiornata + "3.7.0", "Nota"},
       {NonAggiornata + "3.7.0"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const auto comando = DecidiControlloVersione(caso.campi, "3.6.5", ControlloDiVersione::Comando);
    const auto menu = DecidiControlloVersione(caso.campi, "3.6.5", ControlloDiVersione::Menu);
    ASSERT_TRUE(comando && menu);
    EXPECT_EQ(testi(*comando), caso.comando);
    EXPECT_EQ(testi(*menu), caso.menu);
  }
  // An unreadable lowest gives no verdict at all, an empty optional, rather than a message.
  EXPECT_FALSE(DecidiControlloVersione({"x", "3.6.5", "N", ""}, "3.6.5",
                                       ControlloDiVersione::Comando));

  // The verdict and the code's message carry different icons and titles; with A and a newer
  // latest, both are Critical.
  const auto codici = *DecidiControlloVersione({"3.6.0", "3.6.5", "S", ""}, "3.6.5",
                                               ControlloDiVersione::Comando);
  EXPECT_EQ(codici[0].icona, Icon::Information);
  EXPECT_EQ(codici[1].icona, Icon::Exclamation);
  EXPECT_EQ(codici[1].titolo, "Controllo Versione Vordan.");
  const auto avviso = *DecidiControlloVersione({"3.6.0", "3.6.6", "A", "n"}, "3.6.5",
                                               ControlloDiVersione::Comando);
  EXPECT_EQ(avviso[0].icona, Icon::Critical);
  EXPECT_EQ(avviso[1].icona, Icon::Critical);
  EXPECT_EQ(avviso[1].titolo, "Informazioni aggiuntive Vordan.");
}

// A notice or a latest version of megabytes in the reply: every message that quotes it
// shows it cut, its own words whole.
TEST(VerdettoControlloVersione, ANoticeOrALatestVersionOfMegabytesIsShownCut) {
  // Each large form of notice must appear cut in the A message at start-up and in the command's M
  // notice, with nothing before or after it.
  for (const auto& [forma, avviso] : TestiEsterniGrandi("Avviso: ")) {
    SCOPED_TRACE(forma);
    const auto avvio = DecidiAvvio({"9.0.0", "9.0.0", "A", avviso}, "3.6.5").messaggi;
    ASSERT_EQ(avvio.size(), 1u);
    AttesoTestoEsternoTagliato(avvio[0].testo, "", avviso, "");
    const auto comando = *DecidiControlloVersione({"3.6.0", "3.6.5", "M", avviso}, "3.6.5",
                                                  ControlloDiVersione::Comando);
    ASSERT_EQ(comando.size(), 2u);
    AttesoTestoEsternoTagliato(comando[1].testo, "", avviso, "");
  }

  // A version is one word of digits and dots, as long as the server makes it.
  const std::string ultima = "3.7." + std::string(2u << 20, '1');
  // Builds the command's verdict with this latest and the given lowest.
  const auto comando = [&ultima](const char* minima) {
    return *DecidiControlloVersione({minima, ultima, "N", ""}, "3.6.5",
                                    ControlloDiVersione::Comando);
  };
  // Every verdict that quotes the latest version must show it cut, between its own prefix and
  // suffix left whole.
  const struct {
    const char* nome;
    std::vector<MessaggioVersione> messaggi;
    std::string prima, dopo;
  } casi[] = {
      {"start, below the lowest", DecidiAvvio({"3.7.0", ultima, "N", ""}, "3.6.5").messaggi,
       NonAutorizzata, ""},
      {"start, below the latest", DecidiAvvio({"3.6.0", ultima, "N", ""}, "3.6.5").messaggi,
       NonPiuRecente, "\r\nLa trasmissione avverrà comunque."},
      {"command, below the lowest", comando("3.7.0"), NonAggiornata, ""},
      {"command, below the latest", comando("3.6.0"),
       "E' disponibile una versione piu' recente dell'applicativo (",
       ").\r\nLa presente versione dell'applicativo ( 3.6.5 ) è comunque utilizzabile."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(c.messaggi.size(), 1u);
    AttesoTestoEsternoTagliato(c.messaggi[0].testo, c.prima, ultima, c.dopo);
  }
}

// --- The procedures over a scripted control.

// Tells the handler the outcome as soon as the request goes out.
class ControlloVersioneScritto final : public transfer::TransferControl {
 public:
  // What the next request returns; getChunk consumes it.
  std::string risposta;
  // Zero means the request completes; any other value reports Error and becomes the response code.
  long codice = 0;
  std::string url, corpo;
  long timeout = -1;
  // Both timeout and durata start at -1, so a check can tell whether the procedure set them.
  long durata = -1;

  // Records the URL and body and requires POST. The handler hears the outcome synchronously,
  // inside execute, so the procedures see it before any waiting.
  void execute(const std::string& u, const std::string& metodo, const std::string& b,
               const std::string&) override {
    url = u;
    corpo = b;
    EXPECT_EQ(metodo, "POST");
    handler_(codice == 0 ? transfer::ResponseCompleted : transfer::Error);
  }
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return codice; }
  std::string responseInfo() const override { return codice ? "Errore" : ""; }
  // The whole reply comes on the first read and an empty string afterwards, so a reader looping
  // until an empty chunk stops after one.
  std::string getChunk(std::size_t) override { return std::exchange(risposta, ""); }
  void setStateChanged(std::function<void(int)> h) override { handler_ = std::move(h); }
  void setRequestTimeout(long s) override { timeout = s; }
  void setRequestDeadline(long s) override { durata = s; }

 private:
  // Set through setStateChanged; execute calls it, so the procedures must register it first.
  std::function<void(int)> handler_;
};

class ProcedureVersione : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    // The VERSIONE key under CONNESSIONE gives the service URL the procedures read.
    writeBytes(cartella / "Vordan.INI",
               "[CONNESSIONE]\r\nVERSIONE=http://srv.example.it/fp/versione.jsp\r\n");
    fileINI().setNomeFile("Vordan.INI");
    stato().gIndirizzoServer = "http://srv.example.it";
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  // Shared across the cases of a test; responses and codes are reassigned before each run.
  ControlloVersioneScritto controllo;
  StatoRichiesta richiesta;
};

TEST_F(ProcedureVersione, TheStartUpCheckSendsTheFixedBodyAndEndsOnlyBelowTheLowest) {
  controllo.risposta = "3.7.0#3.7.1#N#\r\n";
  // A leftover reply in richiesta must not decide anything: the control's lowest of 3.7.0 ends the
  // start-up.
  richiesta.risposta = "di prima";
  EXPECT_FALSE(ControlloVerAvvio(controllo, richiesta));
  EXPECT_EQ(controllo.url, "http://srv.example.it/fp/versione.jsp");
  EXPECT_EQ(controllo.corpo, "applicativo=Vordan&anno=2001");
  EXPECT_EQ(controllo.timeout, TempoLimitePredefinito);
  EXPECT_EQ(controllo.durata, TempoMassimoPredefinito);
  EXPECT_EQ(stato().gPercorsoServizio, "fp/versione.jsp");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, NonAutorizzata + "3.7.1");
  // The hourglass shown during the request is gone once the check returns.
  EXPECT_FALSE(rt.hourglass());

  // The command and the menu wait under the same limit.
  for (auto quale : {ControlloDiVersione::Comando, ControlloDiVersione::Menu}) {
    // A fresh control, since the shared one has already handed out its reply.
    ControlloVersioneScritto altro;
    altro.risposta = "3.6.0#3.6.5#N#\r\n";
    quale == ControlloDiVersione::Comando ? ControlloVersione(altro, richiesta)
                                          : ControlloVersioneMenu(altro, richiesta);
    EXPECT_EQ(altro.timeout, TempoLimitePredefinito);
    EXPECT_EQ(altro.durata, TempoMassimoPredefinito);
    EXPECT_EQ(altro.corpo, "applicativo=Vordan&anno=2001");
  }
}

TEST_F(ProcedureVersione, FailedRepliesAreReportedAndNeverEndTheProgram) {
  struct Caso {
    const char* nome;
    std::string risposta;
    long codice;
    std::vector<std::string> titoliAvvio, titoliComando;
  };
  // The start-up check stays silent on error text and on an unreadable version, where the command
  // shows 'Errore restituito dal Server'. A page gets the title 'ERRORE' in both. A connection
  // error gives two messages, the transfer error and the check's own.
  const std::vector<Caso> casi = {
      // The handler reports the transfer error; the empty reply gets the check's message.
      {"connection error", "", 12029, {"Errore di trasmissione", "Vordan - Controllo Versione"},
       {"Errore di trasmissione", "Vordan - Controllo Versione"}},
      {"empty reply", "", 0, {"Vordan - Controllo Versione"}, {"Vordan - Controllo Versione"}},
      {"html page", "<html>guasto</html>", 0, {"ERRORE"}, {"ERRORE"}},
      {"error text", "ERRORE: servizio fermo\r\n", 0, {}, {"Errore restituito dal Server"}},
      {"unreadable version", "nuova#3.6.5#N#\r\n", 0, {}, {"Errore restituito dal Server"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    controllo.risposta = caso.risposta;
    controllo.codice = caso.codice;
    // The start-up check goes on after every kind of failed reply.
    EXPECT_TRUE(ControlloVerAvvio(controllo, richiesta));
    EXPECT_EQ(titoli(), caso.titoliAvvio);
    rt.clearRecord();
    // Set again because getChunk emptied it during the start-up check.
    controllo.risposta = caso.risposta;
    ControlloVersione(controllo, richiesta);
    EXPECT_EQ(titoli(), caso.titoliComando);
    EXPECT_FALSE(rt.hourglass());
  }
  // One of the failed replies writes ErrServer.html into the program folder.
  EXPECT_TRUE(std::filesystem::exists(cartella / "ErrServer.html"));
}

TEST_F(ProcedureVersione, TheEmptyReplyMessageOfTheStartUpPointsToTheCommandAndThePatchPage) {
  // Only the error code is set and the reply stays empty, so the transfer error comes first and
  // the check's own message second.
  controllo.codice = 12029;
  EXPECT_TRUE(ControlloVerAvvio(controllo, richiesta));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
  const std::string& testo = rt.messages[1].text;
  EXPECT_EQ(testo.rfind("Si è verificato un errore durante la verifica della Versione "
                        "utilizzata.\r\nNon è stato possibile",
                        0),
            0u);
  EXPECT_NE(testo.find("\r\nutilizzando la funzione 'Verifica Versione' presente nel menù "
                       "principale\r\n"),
            std::string::npos);
  const std::string indirizzo = testo.substr(testo.rfind("\r\n") + 2);
  EXPECT_EQ(indirizzo.rfind("http://", 0), 0u);
  EXPECT_EQ(indirizzo.substr(indirizzo.find('/', 7)), "/fp/procedure/TM5800/sw-vd-patch.jsp");
}

// --- End to end against the stand-in server.

class VersioneDalServer : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    rt.runEventLoop = true;  // the requests really wait for the local server
  }
  // Puts the fixture option before any extra arguments and starts the server. VERSIONE is then
  // pointed at the service path under that server's address.
  void avvia(const std::string& fixture, std::vector<std::string> altri = {}) {
    altri.insert(altri.begin(), {"--fixture", fixture});
    server.emplace(altri);
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nVERSIONE=" + server->indirizzo() +
                                            "/fp/procedure/TM5800/versione.jsp\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
  // Another name for rt, the scripted run time the messages and forms are recorded in.
  forms::ScriptedRunTime& ciclo = rt;
  std::optional<standin::prova::ServerInProva> server;
};

TEST_F(VersioneDalServer, TheDemoVersionPassesTheStartUpAndIsCurrentForTheCommand) {
  avvia(STANDIN_FIXTURE_DEMO);
  // The overload with no arguments makes a real request to the local server.
  EXPECT_TRUE(ControlloVerAvvio());
  EXPECT_TRUE(ciclo.messages.empty());
  // The start-up's wait was shown, and went when the reply came.
  EXPECT_EQ(ciclo.modelessForms, std::vector<std::string>{"frmAttesaVersione"});
  EXPECT_TRUE(ciclo.activeForms().empty());

  // The demo fixture's version equals the program's own, so the command reports it as current.
  ControlloVersione();
  ASSERT_EQ(ciclo.messages.size(), 1u);
  EXPECT_EQ(ciclo.messages[0].text, Aggiornata);
  EXPECT_EQ(ciclo.messages[0].icon, Icon::Information);
}

TEST_F(VersioneDalServer, AHigherLowestVersionEndsTheProgramAtStartUp) {
  // A fixture folder of the test's own, whose versione.txt supplies the reply.
  const auto fixture = cartella / "fixture";
  std::filesystem::create_directories(fixture);
  // 3.10.0 is above 3.6.5 as a number: compared as text it would have passed.
  writeBytes(fixture / "versione.txt", "3.10.0#3.10.2#M#Nuova versione disponibile\r\n");
  avvia(fixture.string());
  EXPECT_FALSE(ControlloVerAvvio());
  // M shows its notice first, titled 'Trasmissione', then the refusal follows, because 3.6.5 is
  // below 3.10.0.
  ASSERT_EQ(ciclo.messages.size(), 2u);
  EXPECT_EQ(ciclo.messages[0].text, "Nuova versione disponibile");
  EXPECT_EQ(ciclo.messages[0].title, "Trasmissione");
  EXPECT_EQ(ciclo.messages[1].text, NonAutorizzata + "3.10.2");
  EXPECT_EQ(ciclo.messages[1].icon, Icon::Critical);
  EXPECT_EQ(ciclo.messages[1].title, "Controllo Versione");
}

// A silent version service held the start-up for the whole time limit with nothing on
// screen and no way out. A window says what the start-up waits for; its Annulla, or its
// close button, gives the check up at once, and the start-up goes on as after a failed
// check.
TEST_F(VersioneDalServer, TheStartUpShowsItsWaitAndTheUserMayGiveTheCheckUp) {
  enum class Uscita { Annulla, Esc, Chiusura };
  // Each of the three ways of leaving the wait window must end the check the same way.
  for (const Uscita uscita : {Uscita::Annulla, Uscita::Esc, Uscita::Chiusura}) {
    SCOPED_TRACE(uscita == Uscita::Annulla ? "Annulla" : uscita == Uscita::Esc ? "Esc" : "the close button");
    ciclo.clearRecord();
    ServerMuto muto;
    // The INI points VERSIONE at the server that never answers, so only the user can end the wait.
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nVERSIONE=" + muto.url() + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
    std::string attesa;
    // Runs when the request reaches the silent server, while the start-up is waiting; the topmost
    // active form must then be the wait window.
    muto.quandoArriva([&] {
      ASSERT_FALSE(ciclo.activeForms().empty());
      forms::Form& finestra = *ciclo.activeForms().back();
      ASSERT_EQ(finestra.objectName(), "frmAttesaVersione");
      attesa = forms::textOf(finestra.control<QLabel>("lblAttesa"));
      if (uscita == Uscita::Annulla) {
        prova::clicca(finestra, "cmdAnnulla");
      } else if (uscita == Uscita::Esc) {
        // Escape is sent to the Annulla button itself, which must give the check up like a click.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(finestra.control<QPushButton>("cmdAnnulla"), &esc);
      } else {
        finestra.close();
      }
    });
    QElapsedTimer orologio;
    orologio.start();
    EXPECT_TRUE(ControlloVerAvvio());
    // Five seconds bound the whole cancelled check.
    EXPECT_LT(orologio.elapsed(), 5000) << "the check waited on";
    // Exactly one request arrives: giving up does not retry.
    EXPECT_EQ(muto.arrivate(), 1);
    EXPECT_EQ(attesa,
              "Verifica della versione dell'applicativo presso il server della Regione in "
              "corso, attendere prego ...");
    EXPECT_EQ(ciclo.modelessForms, std::vector<std::string>{"frmAttesaVersione"});
    EXPECT_TRUE(ciclo.activeForms().empty()) << "the window went with the wait";
    // As after a failed check: the transfer error, then the check's own message.
    ASSERT_EQ(ciclo.messages.size(), 2u);
    // Annulled transfers report 12017 with the text 'Operazione annullata'.
    EXPECT_EQ(ciclo.messages[0].text,
              "Si è verificato un errore in trasmissione, 12017 : Operazione annullata");
    EXPECT_EQ(ciclo.messages[1].text, MessaggioRispostaVuota(ControlloDiVersione::Avvio).testo);
    EXPECT_FALSE(ciclo.hourglass());
  }
}

TEST_F(VersioneDalServer, AServerThatAnswersAnErrorLetsTheStartUpGoOn) {
  // The extra option makes the server answer with an error. The start-up stays silent and goes on,
  // while the command reports it under the server-error title.
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "errore"});
  EXPECT_TRUE(ControlloVerAvvio());
  EXPECT_TRUE(ciclo.messages.empty());
  ControlloVersione();
  ASSERT_EQ(ciclo.messages.size(), 1u);
  EXPECT_EQ(ciclo.messages[0].title, "Errore restituito dal Server");
}

}  // namespace
}  // namespace vordan::testing
