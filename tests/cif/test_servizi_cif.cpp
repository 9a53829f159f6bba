// The CIF requests end to end against the stand-in server: the exact body each one posts
// and where (bridge, test server, direct), what each kind of reply gives (good, empty, an
// HTML page, an "ERRORE" text, a connection dropped half way), the write and its read-back,
// and the download files. Bodies are written out by hand from the services' layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../dossiers/inet_registrato.h"
#include "../dossiers/mondo_server.h"
#include "cif/servizi_cif.h"
#include "platform/transfer/inet.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using cif::FinestraCif;

// Every transfer control built during a test is an InetRegistrato that appends each posted request
// to `inviate`, so tests can compare addresses and bodies. The operator state fixes year 2001 and
// dossier 2001/0047, which appear in the expected bodies.
class ServiziCif : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    // The factory captures `this`, so it writes into this fixture's `inviate`. TearDown resets it
    // before the base teardown.
    impostaFabbricaControllo([this] { return std::make_unique<InetRegistrato>(inviate); });
    StatoGlobale& s = stato();
    s.gAnnGest = "2001";
    s.gNumPratica = "2001/0047";
  }
  void TearDown() override {
    // Windows are dropped first, because their controls were made by the factory that records into
    // `inviate`.
    finestre.clear();
    impostaFabbricaControllo({});
    MondoServer::TearDown();
  }

  // Starts the server (with `opzioni`) and points the settings file at it; test servers
  // live under TM5800test.
  void avvia(const std::vector<std::string>& opzioni = {}, const std::string& morna = "morna.jsp") {
    // A failure mode spares the identity page: the token is not what is tried.
    fixtureFile("guasti.txt", "MORNA=nessuno\r\n");
    // avviaServer gives the production base under TM5800. `prova` is the same server's TM5800test
    // folder, used only by the [scaricoTEST] section.
    servizi = avviaServer(opzioni);
    prova = server->indirizzo() + "/fp/procedure/TM5800test/";
    // CONNESSIONE names the bridge and the identity page. Passing another page name in `morna`
    // makes the token fetch fail.
    std::string ini = "[CONNESSIONE]\r\nSERVIZIOPONTE=" + servizi + "servizioponte.jsp\r\nMORNA=" +
                      servizi + morna + "\r\n";
    std::string iniProva = "[scaricoTEST]\r\nSERVIZIOPONTE=" + prova + "servizioponte.jsp\r\n";
    // Each service key gets two entries: "KEY=" in CONNESSIONE and "KEYtest=" in scaricoTEST. Both
    // point at the lower-cased key plus ".jsp", so LEGGIFLAGSCELTACIF becomes
    // leggiflagsceltacif.jsp.
    for (const char* chiave :
         {"LEGGIFLAGSCELTACIF", "SCRIVIFLAGSCELTACIF", "LEGGISCELTACIFPRATICA",
          "SCRIVISCELTACIFPRATICA", "LEGGISCELTACIFCONVENZIONI", "PRATICHEVARIAZIONECIF",
          "ELENCOPRATICHECIF40", "ANNOGESTIONEMAX", "DATAINIMIN", "PRATICHEA40ANNOMAX",
          "PRATICHENONA40ANNOPREC", "SCRIVISCELTACIFCONVENZIONI"}) {
      std::string minuscolo(chiave);
      // The cast to unsigned char keeps std::tolower defined for chars with the high bit set.
      for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ini += std::string(chiave) + "=" + servizi + minuscolo + ".jsp\r\n";
      iniProva += std::string(chiave) + "test=" + prova + minuscolo + ".jsp\r\n";
    }
    scriviINI(ini + iniProva);
  }
  // Replies are fixture files under the operator's folder A_1234, which matches
  // gruppo=A&codice=1234 in the bodies. Per-dossier replies carry the dossier in the file name,
  // with "/" written as "-".
  void risposta(const std::string& file, const std::string& testo) const {
    fixtureFile("operatori/A_1234/cif/" + file, testo);
  }

  // A window's objects, kept alive for the test.
  struct Finestra {
    // FinestraRichiesta binds these members by reference, so each Finestra must outlive the
    // request built from it. Keeping each one behind a unique_ptr in `finestre` keeps its address
    // fixed when the vector grows.
    std::unique_ptr<transfer::TransferControl> Inet = NuovoControlloTrasferimento();
    std::unique_ptr<PaginaIdentita> WebBrowser1 = NuovaPaginaIdentita();
    StatoRichiesta risposta;
  };
  // Builds a fresh Finestra and returns a request for the window kind `quale` bound to its
  // control, identity page and reply state.
  cif::FinestraRichiesta finestra(FinestraCif quale) {
    finestre.push_back(std::make_unique<Finestra>());
    Finestra& f = *finestre.back();
    return {quale, *f.Inet, *f.WebBrowser1, f.risposta};
  }

  // The bodies posted to `indirizzo`, each with its token replaced by "<T>" once checked.
  std::vector<std::string> corpiA(const std::string& indirizzo) const {
    std::vector<std::string> corpi;
    for (const RichiestaPostata& r : inviate) {
      // Matches the exact address, so bridge posts, test-bridge posts and direct posts to a
      // service page are kept apart.
      if (r.indirizzo != indirizzo) continue;
      std::string corpo = r.corpo;
      // Ten is the length of "&morna_id=". The token is masked only when exactly ten characters
      // follow it, so an empty token stays visible as a bare "&morna_id=".
      const auto token = corpo.find("&morna_id=");
      if (token != std::string::npos && corpo.size() - token - 10 == 10)
        corpo = corpo.substr(0, token) + "&morna_id=<T>";
      corpi.push_back(corpo);
    }
    return corpi;
  }
  // Only bodies sent through the production bridge. Direct posts and the test bridge are left out.
  std::vector<std::string> alPonte() const { return corpiA(servizi + "servizioponte.jsp"); }
  std::vector<std::string> testiMessaggi() const {
    std::vector<std::string> testi;
    // Title and text are joined with "|", so a whole message compares as one string.
    for (const auto& m : rt.messages) testi.push_back(m.title + "|" + m.text);
    return testi;
  }

  // Production base address, ending in "/fp/procedure/TM5800/".
  std::string servizi;
  std::string prova;
  // Filled by every InetRegistrato built through the factory. Tests clear it before each step they
  // check.
  std::vector<RichiestaPostata> inviate;
  std::vector<std::unique_ptr<Finestra>> finestre;
};

// Every read against good replies: the body to the bridge, byte for byte, and the value.
TEST_F(ServiziCif, EachReadPostsItsBodyToTheBridgeAndDerivesItsValue) {
  avvia();
  risposta("LEGGIFLAGSCELTACIF.txt", "S\r\n");
  risposta("LEGGISCELTACIFPRATICA_2001-0112.txt", "X\r\n");
  // The leading CR LF is stripped before the code is read, and Main reads this dossier's "F" as
  // "S".
  risposta("LEGGISCELTACIFPRATICA_2001-0203.txt", "\r\nF");
  risposta("ELENCOPRATICHECIF40.txt", "Via libera\r\n#9#,#2001#,#2001/0047#\r\n");
  // After the line ends are removed this is "2001xx", and the year is its first four characters,
  // "2001".
  risposta("ANNOGESTIONEMAX.txt", "20\r\n01xx");
  risposta("DATAINIMIN.txt", "01/9/01\r\n");
  // The line ends are removed and the dossiers are joined with no separator, giving
  // "2001/00472001/0112".
  risposta("PRATICHEA40ANNOMAX.txt", "2001/0047\r\n2001/0112\r\n");
  risposta("PRATICHENONA40ANNOPREC.txt", "2000/0001\r\n");

  struct Caso {
    FinestraCif finestra;
    std::function<std::string(cif::FinestraRichiesta&)> chiama;
    std::string corpo;  // after the bridge's target address
    std::string atteso;
  };
  const std::string fine = "&morna_id=<T>";
  // Selezion's flag read sends no pratica. The same "X" reply gives "" in Main but "X" in
  // Selezion. The date "01/09/2010" goes out as "01-sep-2010" in datamin.
  const std::vector<Caso> casi{
      {FinestraCif::Main, cif::LeggiFlagSceltaCIFCentrale,
       "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047", "S"},
      {FinestraCif::Selezion, cif::LeggiFlagSceltaCIFCentrale,
       "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001", "S"},
      {FinestraCif::TipoScaricoPratica, cif::LeggiFlagSceltaCIFCentrale,
       "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047", "S"},
      {FinestraCif::Main, [](auto& f) { return cif::LeggiSceltaCIFPratica(f, "2001/0112"); },
       "leggisceltacifpratica.jsp?gruppo=A&codice=1234&pratica=2001/0112", ""},
      {FinestraCif::Selezion, [](auto& f) { return cif::LeggiSceltaCIFPratica(f, "2001/0112"); },
       "leggisceltacifpratica.jsp?gruppo=A&codice=1234&pratica=2001/0112", "X"},
      // The CR LF pairs go before the code is read.
      {FinestraCif::Main, [](auto& f) { return cif::LeggiSceltaCIFPratica(f, "2001/0203"); },
       "leggisceltacifpratica.jsp?gruppo=A&codice=1234&pratica=2001/0203", "S"},
      {FinestraCif::Selezion, cif::LeggiElencoPraticheSceltaCIFstato40,
       "elencopratichecif40.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047",
       "Via libera\r\n#9#,#2001#,#2001/0047#\r\n"},
      {FinestraCif::Selezion, cif::LeggiAnnoGestioneMax,
       "annogestionemax.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047", "2001"},
      // Shorter than ten characters: the whole reply.
      {FinestraCif::Selezion, [](auto& f) { return cif::LeggiDataInizioMinima(f, "2002"); },
       "datainimin.jsp?gruppo=A&codice=1234&anno=2002", "01/9/01"},
      {FinestraCif::Selezion, [](auto& f) { return cif::LeggiPraticheA40AnnoMax(f, "2002"); },
       "pratichea40annomax.jsp?gruppo=A&codice=1234&anno=2002", "2001/00472001/0112"},
      {FinestraCif::Selezion,
       [](auto& f) { return cif::LeggiPraticheNonA40AnnoPrec(f, "2000", "01/09/2010"); },
       "pratichenona40annoprec.jsp?gruppo=A&codice=1234&anno=2000&datamin=01-sep-2010",
       "2000/0001"},
  };
  // Each case clears the record and takes a new window, so exactly one bridge body must appear:
  // the service address, its query and the masked token. The global state must keep the bridge
  // URL, the bridge path without the server address, and the last raw body posted.
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.corpo);
    inviate.clear();
    cif::FinestraRichiesta f = finestra(caso.finestra);
    EXPECT_EQ(caso.chiama(f), caso.atteso);
    EXPECT_EQ(alPonte(), std::vector<std::string>{servizi + caso.corpo + fine});
    EXPECT_EQ(stato().gServizioURL, servizi + "servizioponte.jsp");
    EXPECT_EQ(stato().gPercorsoServizio, "fp/procedure/TM5800/servizioponte.jsp");
    EXPECT_EQ(stato().gCorpoRichiesta, inviate.back().corpo);
    // A good read leaves the hourglass shown for its caller.
    EXPECT_TRUE(rt.hourglass());
  }
  // On failure, the captured messages are printed as title|text.
  EXPECT_TRUE(rt.messages.empty()) << ::testing::PrintToString(testiMessaggi());
}

// Codes are compared exactly. Lower-case "s", an empty reply and "F" are all failed flag reads.
// LetturaCifFallita must be true exactly when the read gave "Errore".
TEST_F(ServiziCif, CodesOtherThanTheExpectedOnesAreAFailedReadNeverAChoice) {
  avvia();
  struct Caso {
    std::string testo;
    FinestraCif finestra;
    std::string flag;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"N\r\n", FinestraCif::Main, "N"},
           {"\r\nX", FinestraCif::Main, "X"},
           // This window's copy reads the first character as it comes.
           {"\r\nX", FinestraCif::TipoScaricoPratica, "Errore"},
           {"s", FinestraCif::Main, "Errore"},
           {"", FinestraCif::Main, "Errore"},
           {"F", FinestraCif::Main, "Errore"},
           // Only "<HTML>" marks an error page here; another tag is just text.
           {"S<br>", FinestraCif::Main, "S"},
           // "errore" in any case anywhere is a failure, whatever the code in front.
           {"S - errore di lettura", FinestraCif::Main, "Errore"},
       }) {
    SCOPED_TRACE(caso.testo);
    risposta("LEGGIFLAGSCELTACIF.txt", caso.testo);
    cif::FinestraRichiesta f = finestra(caso.finestra);
    const std::string letto = cif::LeggiFlagSceltaCIFCentrale(f);
    EXPECT_EQ(letto, caso.flag);
    EXPECT_EQ(cif::LetturaCifFallita(letto), caso.flag == "Errore");
  }
}

// The write posts and then reads the flag back through the bridge, and succeeds only when the
// read-back does. The hourglass is hidden whichever way it ends.
TEST_F(ServiziCif, TheWrittenFlagIsReadBackAndOnlyAReadableArchiveConfirmsIt) {
  avvia();
  risposta("SCRIVIFLAGSCELTACIF.txt", "OK\r\n");
  risposta("LEGGIFLAGSCELTACIF.txt", "S\r\n");
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  EXPECT_TRUE(cif::ScriviFlagSceltaCIF(main, "S"));
  EXPECT_EQ(alPonte(),
            (std::vector<std::string>{
                servizi + "scriviflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047"
                          "&flagScelta=S&morna_id=<T>",
                servizi + "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047"
                          "&morna_id=<T>"}));
  EXPECT_FALSE(rt.hourglass());

  // The read-back fails: the flag is not taken for written (the archive said nothing).
  fs::remove(fixture() / "operatori/A_1234/cif/LEGGIFLAGSCELTACIF.txt");
  inviate.clear();
  rt.clearRecord();
  EXPECT_FALSE(cif::ScriviFlagSceltaCIF(main, "N"));
  EXPECT_EQ(alPonte().size(), 2u);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Errore restituito dal Server");
  EXPECT_FALSE(rt.hourglass());
}

// The write posts to its service and then reads the same dossier back, so two bodies go to the
// bridge. It is confirmed when the read-back gives "F", and not when it gives "X".
TEST_F(ServiziCif, TheDossierChoiceIsWrittenThenReadBackWithTheSameDossier) {
  avvia();
  risposta("SCRIVISCELTACIFPRATICA.txt", "OK");
  risposta("LEGGISCELTACIFPRATICA_2001-0203.txt", "F");
  risposta("LEGGISCELTACIFPRATICA_2001-0112.txt", "X");
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  EXPECT_TRUE(cif::ScriviSceltaCIFPratica(main, "2001/0203", "F"));
  EXPECT_EQ(alPonte(),
            (std::vector<std::string>{
                servizi + "scrivisceltacifpratica.jsp?gruppo=A&codice=1234&anno=2001"
                          "&pratica=2001/0203&flagScelta=F&morna_id=<T>",
                servizi + "leggisceltacifpratica.jsp?gruppo=A&codice=1234&pratica=2001/0203"
                          "&morna_id=<T>"}));
  // "X" read back: nothing recorded centrally.
  EXPECT_FALSE(cif::ScriviSceltaCIFPratica(main, "2001/0112", "R"));
  // An English error text fails this write only.
  risposta("SCRIVISCELTACIFPRATICA.txt", "Error: locked");
  inviate.clear();
  EXPECT_FALSE(cif::ScriviSceltaCIFPratica(main, "2001/0203", "F"));
  // A failed write is not followed by a read-back, so only one body goes out.
  EXPECT_EQ(alPonte().size(), 1u);
  EXPECT_FALSE(rt.hourglass());
}

// The settings name an identity page that does not exist, so no token can be had. Both writes stop
// before posting and each shows the authentication message.
TEST_F(ServiziCif, WithoutATokenWritesSendNothingWhileReadsStillPost) {
  avvia({}, "nessuna_pagina.jsp");
  risposta("LEGGIFLAGSCELTACIF.txt", "X");
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  EXPECT_FALSE(cif::ScriviFlagSceltaCIF(main, "S"));
  EXPECT_FALSE(cif::ScriviSceltaCIFPratica(main, "2001/0047", "F"));
  EXPECT_TRUE(alPonte().empty());
  ASSERT_EQ(rt.messages.size(), 2u);
  for (const auto& m : rt.messages) {
    EXPECT_EQ(m.title, "Lista pratiche");
    EXPECT_EQ(m.text, "Autenticazione non riuscita");
    EXPECT_EQ(m.icon, forms::Icon::Critical);
  }
  EXPECT_FALSE(rt.hourglass());

  // The read goes out with an empty token, and the bridge refuses it.
  rt.clearRecord();
  // The mask in corpiA needs ten characters after the key, so the empty token stays visible in the
  // expected body.
  EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(main), "Errore");
  EXPECT_EQ(corpiA(servizi + "servizioponte.jsp"),
            std::vector<std::string>{servizi +
                                     "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001"
                                     "&pratica=2001/0047&morna_id="});
}

// The reply classes, for a read and for a write: the messages, the error page, the result.
TEST_F(ServiziCif, HtmlErroreAndDroppedRepliesFailWithTheirMessages) {
  // The reply files are set up first. Each block then starts the server in a different `--guasto`
  // mode after clearing the record and `inviate`.
  risposta("LEGGIFLAGSCELTACIF.txt", "S");
  risposta("SCRIVIFLAGSCELTACIF.txt", "OK");
  const std::string servizio = "fp/procedure/TM5800/servizioponte.jsp";
  const std::string operazioneNonRiuscita =
      "Errore restituito dal Server|Operazione non riuscita (servizio: " + servizio +
      "). Il server ha restituito il seguente messaggio di errore: \r\n\r\n";
  const std::string coda =
      "\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure contattare il "
      "servizio di assistenza Brenvo riportando questo messaggio.";

  {
    SCOPED_TRACE("html");
    // In html mode the read saves the page as ErrServer.html in the working folder and opens it
    // without a message. The write shows an ERRORE message naming the server and service. The two
    // bodies are the read and the write.
    avvia({"--guasto", "html"});
    cif::FinestraRichiesta main = finestra(FinestraCif::Main);
    EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(main), "Errore");
    EXPECT_TRUE(rt.messages.empty());  // a read opens the page without a word
    ASSERT_EQ(rt.shellOpened.size(), 1u);
    const fs::path pagina = cartella / "ErrServer.html";
    EXPECT_EQ(rt.shellOpened[0], pagina.string());
    EXPECT_EQ(readBytes(pagina).rfind("<html>", 0), 0u);
    EXPECT_FALSE(cif::ScriviFlagSceltaCIF(main, "S"));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "ERRORE");
    EXPECT_EQ(rt.messages[0].text,
              "Si è verificato un errore sul server " + server->indirizzo() + " (servizio: " +
                  servizio +
                  "), cliccando su OK il sistema cercherà di visualizzare ulteriori informazioni "
                  "sull'errore. Contattare il servizio assistenza Brenvo riportando questo "
                  "messaggio e le informazioni visualizzate");
    EXPECT_EQ(alPonte().size(), 2u);  // no read-back after a failed write
  }
  {
    SCOPED_TRACE("errore");
    rt.clearRecord();
    inviate.clear();
    // In errore mode the read and the write each show the same message: the fixed head, the
    // server's ERRORE line, then the fixed tail.
    avvia({"--guasto", "errore"});
    cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
    EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(selezion), "Errore");
    EXPECT_FALSE(cif::ScriviFlagSceltaCIF(selezion, "N"));
    const std::string testo =
        operazioneNonRiuscita + "ERRORE: errore interno del servizio, riprovare più tardi\r\n" + coda;
    EXPECT_EQ(testiMessaggi(), (std::vector<std::string>{testo, testo}));
    EXPECT_EQ(alPonte().size(), 2u);
  }
  {
    SCOPED_TRACE("chiudi");
    rt.clearRecord();
    inviate.clear();
    // The connection drops during the write. The transfer layer reports first, then the operation
    // message follows with nothing between head and tail.
    avvia({"--guasto", "chiudi"});
    cif::FinestraRichiesta main = finestra(FinestraCif::Main);
    EXPECT_FALSE(cif::ScriviFlagSceltaCIF(main, "S"));
    // The transfer's own message, then the operation's with an empty server text.
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[1].title + "|" + rt.messages[1].text, operazioneNonRiuscita + coda);
    EXPECT_EQ(alPonte().size(), 1u);  // nothing read back
    EXPECT_FALSE(rt.hourglass());
  }
}

// Each download saves the reply in the working folder with one CR LF added, so a reply already
// ending in CR LF ends with two. It replaces the earlier "vecchio" content and then calls the
// loader. The verification download posts the same service as the convention read but writes
// VerificaCifPratiche.txt. The variation download sends datamin and annocif as given.
TEST_F(ServiziCif, DownloadsWriteTheReplyAndOneLineEndThenLoadIt) {
  avvia();
  risposta("LEGGISCELTACIFCONVENZIONI.txt", "#9#,#2001#,#2001/0047#,#F#\r\n");
  risposta("PRATICHEVARIAZIONECIF.txt", "#21#,#2001#,#2001/0203#,#R#");
  std::vector<std::string> caricati;
  // Makes a loader that records its file name and checks that the file is already on disk when it
  // is called.
  auto caricatore = [&](const char* file) {
    return [&caricati, this, file] {
      caricati.push_back(file);
      EXPECT_TRUE(fs::exists(cartella / file));
      return true;
    };
  };
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  writeBytes(cartella / "SceltaCifPratiche.txt", "vecchio\r\n");
  EXPECT_TRUE(cif::LeggiSceltaCIFConvenzioni(main, caricatore("SceltaCifPratiche.txt")));
  EXPECT_TRUE(cif::ScaricaVerificaCifPratiche(selezion, caricatore("VerificaCifPratiche.txt")));
  EXPECT_TRUE(cif::ScaricaVariazioneCifPratiche(selezion, "01/09/2001", "2001",
                                                caricatore("VariazioneCifPratiche.txt")));
  EXPECT_EQ(caricati, (std::vector<std::string>{"SceltaCifPratiche.txt", "VerificaCifPratiche.txt",
                                                "VariazioneCifPratiche.txt"}));
  EXPECT_EQ(readBytes(cartella / "SceltaCifPratiche.txt"), "#9#,#2001#,#2001/0047#,#F#\r\n\r\n");
  EXPECT_EQ(readBytes(cartella / "VariazioneCifPratiche.txt"), "#21#,#2001#,#2001/0203#,#R#\r\n");
  EXPECT_EQ(alPonte(),
            (std::vector<std::string>{
                servizi + "leggisceltacifconvenzioni.jsp?gruppo=A&codice=1234&morna_id=<T>",
                servizi + "leggisceltacifconvenzioni.jsp?gruppo=A&codice=1234&morna_id=<T>",
                servizi + "pratichevariazionecif.jsp?gruppo=A&codice=1234&datamin=01/09/2001"
                          "&annocif=2001&morna_id=<T>"}));
  EXPECT_FALSE(rt.hourglass());

  // The loader's answer is the request's.
  EXPECT_FALSE(cif::ScaricaVerificaCifPratiche(selezion, [] { return false; }));
}

// A downloaded reply's work file has a name of the program's: a link there to the settings or
// the database gives way to the reply, and the file it led to keeps every byte.
TEST_F(ServiziCif, ADownloadAtALinkLeavesTheFileItLeadsToAsItWas) {
  const fs::path impostazioni = cartella / "Vordan.INI";
  const fs::path baseDati = cartella / "Quinterell.mdb";
  // The explicit length 16 keeps the trailing NUL that the literal alone would drop from the
  // std::string.
  writeBytes(baseDati, std::string("SQLite format 3\0", 16));
  avvia();
  risposta("LEGGISCELTACIFCONVENZIONI.txt", "#9#,#2001#,#2001/0047#,#F#\r\n");
  const std::string primaImpostazioni = readBytes(impostazioni);
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  const fs::path lavoro = cartella / "SceltaCifPratiche.txt";
  // For each target, a link is made at the work file's path. After the download the work file must
  // be a regular file holding the reply. It is removed so the next round can create the link
  // again.
  for (const fs::path& meta : {impostazioni, baseDati}) {
    SCOPED_TRACE(meta.string());
    fs::create_symlink(meta, lavoro);
    EXPECT_TRUE(cif::LeggiSceltaCIFConvenzioni(main, [] { return true; }));
    EXPECT_EQ(readBytes(impostazioni), primaImpostazioni);
    EXPECT_EQ(readBytes(baseDati), std::string("SQLite format 3\0", 16));
    EXPECT_FALSE(fs::is_symlink(lavoro));
    EXPECT_EQ(readBytes(lavoro), "#9#,#2001#,#2001/0047#,#F#\r\n\r\n");
    fs::remove(lavoro);
  }
}

// In errore mode no work file is written and the loader is never called. The old content stays,
// and the variation file is never created.
TEST_F(ServiziCif, AFailedDownloadWritesNothingAndLoadsNothing) {
  avvia({"--guasto", "errore"});
  writeBytes(cartella / "SceltaCifPratiche.txt", "vecchio\r\n");
  bool caricato = false;
  auto carica = [&] { return caricato = true; };
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  EXPECT_FALSE(cif::LeggiSceltaCIFConvenzioni(main, carica));
  EXPECT_EQ(rt.messages.size(), 1u);
  // The change's download fails without a message of its own.
  EXPECT_FALSE(cif::ScaricaVariazioneCifPratiche(selezion, "01/09/2001", "2001", carica));
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_FALSE(caricato);
  EXPECT_EQ(readBytes(cartella / "SceltaCifPratiche.txt"), "vecchio\r\n");
  EXPECT_FALSE(fs::exists(cartella / "VariazioneCifPratiche.txt"));
  EXPECT_FALSE(rt.hourglass());
}

// This write posts straight to its own service, not to the bridge, with no token, and leaves
// gPercorsoServizio at that service's path. The body maps "S" to "F" and "N" to "R" and puts the
// group last.
TEST_F(ServiziCif, TheConventionChoiceIsPostedDirectlyWithoutToken) {
  avvia();
  risposta("SCRIVISCELTACIFCONVENZIONI.txt", "OK");
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  EXPECT_TRUE(cif::ScriviSceltaCIFConvenzioni(selezion, "01/09/2001", "2001", "S"));
  EXPECT_TRUE(cif::ScriviSceltaCIFConvenzioni(selezion, "01/09/2001", "2001", "N"));
  const std::string base = "?vuoto=vuoto&codice=1234&anno=2001&datamin=01/09/2001&scelta=";
  EXPECT_EQ(corpiA(servizi + "scrivisceltacifconvenzioni.jsp"),
            (std::vector<std::string>{base + "F&gruppo=A", base + "R&gruppo=A"}));
  EXPECT_TRUE(alPonte().empty());
  EXPECT_EQ(stato().gPercorsoServizio, "fp/procedure/TM5800/scrivisceltacifconvenzioni.jsp");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(rt.hourglass());

  // "ERRORE:" in any case fails; a dropped connection is a connection error.
  risposta("SCRIVISCELTACIFCONVENZIONI.txt", "errore: pratica bloccata");
  EXPECT_FALSE(cif::ScriviSceltaCIFConvenzioni(selezion, "01/09/2001", "2001", "S"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Errore restituito dal Server");
}

// After the transfer message, this write shows a connection error naming the server and service,
// instead of the server-error message the bridge writes show.
TEST_F(ServiziCif, TheConventionChoiceReportsADroppedConnectionAsAConnectionError) {
  avvia({"--guasto", "chiudi"});
  risposta("SCRIVISCELTACIFCONVENZIONI.txt", "OK, scelta registrata per tutte le pratiche");
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  EXPECT_FALSE(cif::ScriviSceltaCIFConvenzioni(selezion, "01/09/2001", "2001", "S"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
  EXPECT_EQ(rt.messages[1].title, "Errore di connessione");
  EXPECT_EQ(rt.messages[1].text,
            "Errore di connessione al server (server: " + server->indirizzo() +
                ", servizio: fp/procedure/TM5800/scrivisceltacifconvenzioni.jsp). Riprovare in un "
                "secondo momento, oppure contattare il servizio di assistenza Brenvo riportando "
                "questo messaggio.");
}

// The developer's test servers: the prompt under "DEBUG", the direct posts under "TEST".
TEST_F(ServiziCif, UnderDebugTheServerPromptSendsToTheChosenTestServer) {
  avvia();
  risposta("LEGGIFLAGSCELTACIF.txt", "N");
  risposta("SCRIVIFLAGSCELTACIF.txt", "OK");
  // Under "DEBUG" each request prompts for a letter. The letter picks TM5800 plus that letter
  // under the server address, and the request goes through the test bridge of [scaricoTEST].
  stato().gRigaComando = "DEBUG";
  const std::string ponteProva = prova + "servizioponte.jsp";
  const std::string bersaglioB = server->indirizzo() + "/fp/procedure/TM5800B/";

  // An empty answer asks again; "b" is taken as "B".
  rt.queueInput("");
  rt.queueInput("b");
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(main), "N");
  // Both queued answers are used: the empty one and then "b".
  EXPECT_EQ(rt.inputs.size(), 2u);
  EXPECT_EQ(corpiA(ponteProva),
            std::vector<std::string>{bersaglioB +
                                     "leggiflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001"
                                     "&pratica=2001/0047&morna_id=<T>"});

  // Main's write keeps the test address as read; its read-back asks again.
  inviate.clear();
  rt.queueInput("A");
  rt.queueInput("P");
  EXPECT_TRUE(cif::ScriviFlagSceltaCIF(main, "S"));
  EXPECT_EQ(corpiA(ponteProva),
            std::vector<std::string>{prova +
                                     "scriviflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001"
                                     "&pratica=2001/0047&flagScelta=S&morna_id=<T>"});
  // With "A" for the write and "P" for the read-back, only the read-back reaches the production
  // bridge.
  EXPECT_EQ(alPonte().size(), 1u);

  // Selezion's copy takes the bridge of CONNESSIONE to reach the test server.
  inviate.clear();
  rt.queueInput("C");
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  // No reply file exists under TM5800C, so the read gives "Errore".
  EXPECT_EQ(cif::LeggiDataInizioMinima(selezion, "2001"), "Errore");  // no file: ERRORE
  EXPECT_EQ(alPonte(), std::vector<std::string>{server->indirizzo() +
                                                "/fp/procedure/TM5800C/datainimin.jsp?gruppo=A"
                                                "&codice=1234&anno=2001&morna_id=<T>"});
}

TEST_F(ServiziCif, UnderTestTheDossierChoiceWindowReadsDirectlyFromTheTestServer) {
  avvia();
  risposta("LEGGIFLAGSCELTACIF.txt", "S");
  risposta("LEGGISCELTACIFPRATICA.txt", "R");
  risposta("SCRIVIFLAGSCELTACIF.txt", "OK");
  // The lower-case "test" is enough to switch to the direct test-server reads. gPercorsoServizio
  // is set first, so the check further on can show these reads leave it alone.
  stato().gRigaComando = "test";
  stato().gPercorsoServizio = "prima";

  cif::FinestraRichiesta menu = finestra(FinestraCif::TipoScaricoPratica);
  EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(menu), "S");
  cif::FinestraRichiesta selezion = finestra(FinestraCif::Selezion);
  EXPECT_EQ(cif::LeggiSceltaCIFPratica(selezion, "2001/0112"), "N");
  // The flag read posts to the test page with a leading "?" and no token. The dossier read posts
  // without "?" but with a token, and reads the reply "R" as "N".
  EXPECT_EQ(corpiA(prova + "leggiflagsceltacif.jsp"),
            std::vector<std::string>{"?gruppo=A&codice=1234&anno=2001&pratica=2001/0047"});
  EXPECT_EQ(corpiA(prova + "leggisceltacifpratica.jsp"),
            std::vector<std::string>{"gruppo=A&codice=1234&pratica=2001/0112&morna_id=<T>"});
  EXPECT_EQ(stato().gPercorsoServizio, "prima");  // the direct posts leave it
  EXPECT_EQ(testiMessaggi(), (std::vector<std::string>{"Pratovel 2001|Stai scaricando da TEST",
                                                       "Pratovel 2001|Stai scaricando da TEST"}));

  // Selezion's write only warns under "TEST", and writes to production.
  rt.clearRecord();
  inviate.clear();
  // Under "TEST" the write still goes through the production bridge, after the warning.
  EXPECT_TRUE(cif::ScriviFlagSceltaCIF(selezion, "S"));
  ASSERT_GE(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Fai molta attenzione alla scelta del DB su cui stai per scrivere. (tavola su "
            "DB_OPERATORE_RENDICONTO).");
  EXPECT_EQ(alPonte().front(),
            servizi + "scriviflagsceltacif.jsp?gruppo=A&codice=1234&anno=2001&pratica=2001/0047"
                      "&flagScelta=S&morna_id=<T>");

  // Under "DEBUG", Yes sends it to TEST817A directly with the test token.
  rt.clearRecord();
  inviate.clear();
  stato().gRigaComando = "DEBUG";
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Yes);
  rt.queueInput("P");  // the read-back's own prompt
  // With OK to the warning, Yes to the test target, and "P" for the read-back, the write is posted
  // directly to the test page with the "?vuoto=vuoto" prefix.
  EXPECT_TRUE(cif::ScriviFlagSceltaCIF(selezion, "N"));
  EXPECT_EQ(corpiA(prova + "scriviflagsceltacif.jsp"),
            std::vector<std::string>{"?vuoto=vuoto&gruppo=A&codice=1234&anno=2001"
                                     "&pratica=2001/0047&flagScelta=N&morna_id=<T>"});
}

// The demo fixture answers every CIF request for the demo operator's three dossiers.
TEST_F(ServiziCif, TheDemoFixtureAnswersTheCifRequests) {
  // The demo fixture answers in place of reply files. gIndirizzoServer is set so that paths and
  // messages use this server. Only the four services called here get settings keys.
  servizi = [&] {
    server.emplace(std::vector<std::string>{"--fixture", STANDIN_FIXTURE_DEMO});
    stato().gIndirizzoServer = server->indirizzo();
    return server->indirizzo() + "/fp/procedure/TM5800/";
  }();
  std::string ini = "[CONNESSIONE]\r\nSERVIZIOPONTE=" + servizi + "servizioponte.jsp\r\nMORNA=" +
                    servizi + "morna.jsp\r\n";
  for (const char* chiave : {"LEGGIFLAGSCELTACIF", "LEGGISCELTACIFPRATICA",
                             "LEGGISCELTACIFCONVENZIONI", "ELENCOPRATICHECIF40"}) {
    std::string minuscolo(chiave);
    for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ini += std::string(chiave) + "=" + servizi + minuscolo + ".jsp\r\n";
  }
  scriviINI(ini);
  cif::FinestraRichiesta main = finestra(FinestraCif::Main);
  // The operator chose the flat rate, and so did 2001/0203, the one dossier whose directive
  // asks for the choice; the others have none.
  EXPECT_EQ(cif::LeggiFlagSceltaCIFCentrale(main), "S");
  for (const char* pratica : {"2001/0047", "2001/0112"})
    EXPECT_EQ(cif::LeggiSceltaCIFPratica(main, pratica), "") << pratica;
  EXPECT_EQ(cif::LeggiSceltaCIFPratica(main, "2001/0203"), "S");
  std::string file;
  EXPECT_TRUE(cif::LeggiSceltaCIFConvenzioni(main, [&] {
    file = readBytes(cartella / "SceltaCifPratiche.txt");
    return true;
  }));
  // The convention file marks 2001/0203 with "F", which the dossier read above gives as "S".
  EXPECT_NE(file.find("#2001/0203#,#F#"), std::string::npos);
  // The demo fixture's list of stage-40 dossiers comes back empty.
  EXPECT_EQ(cif::LeggiElencoPraticheSceltaCIFstato40(main), "");
  EXPECT_TRUE(rt.messages.empty()) << ::testing::PrintToString(testiMessaggi());
}

}  // namespace
}  // namespace vordan::testing
