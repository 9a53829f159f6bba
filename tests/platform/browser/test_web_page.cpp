// The embedded page: it runs the page's scripts, reads the focused element, and answers
// nothing where there is nothing to read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <regex>

#include "../../tools/standin/server_in_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "pagina_web.h"
#include "platform/browser/engine_setup.h"
#include "platform/browser/web_page.h"
#include "server/morna.h"

namespace vordan::testing {
namespace {

using standin::prova::ServerInProva;

constexpr auto kPaginaIdentita = "/fp/procedure/TM5800/morna.jsp";

// Waits, running the event loop, until the page has loaded or failed to.
void attendiCaricamento(const browser::WebPage& pagina) {
  QElapsedTimer trascorso;
  trascorso.start();
  while (pagina.busy() && trascorso.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class PaginaWeb : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    rt.runEventLoop = true;  // the token's wait really yields to the engine
    collegaPaginaWeb();
  }
  void TearDown() override {
    impostaFabbricaPagina(nullptr);
    ProgrammaDiProva::TearDown();
  }
  void impostaMorna(const std::string& url) {
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nMORNA=" + url + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
};

TEST_F(PaginaWeb, TheProgramReadsTheTokenOfTheIdentityPageInTheBrowser) {
  ServerInProva server({"--fixture", STANDIN_FIXTURE_DEMO});
  impostaMorna(server.indirizzo() + kPaginaIdentita);

  const auto pagina = NuovaPaginaIdentita();
  const std::string token = Morna2(*pagina);

  EXPECT_TRUE(std::regex_match(token, std::regex("[0-9]{10}"))) << token;
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(pagina->busy());

  // Unbound, the windows get the plain page reader, which reads a fresh token too.
  impostaFabbricaPagina(nullptr);
  const std::string altro = Morna2(*NuovaPaginaIdentita());
  EXPECT_TRUE(std::regex_match(altro, std::regex("[0-9]{10}"))) << altro;
  EXPECT_NE(altro, token);
  EXPECT_TRUE(rt.messages.empty());
}

TEST(WebPage, ReadsTheFocusedElementAfterThePageScriptsHaveRun) {
  // An input's value, written and focused by the page's own script: only a page that runs
  // scripts sees it; a text outside the focus is not read.
  browser::WebPage pagina;
  EXPECT_EQ(pagina.activeElementText(), std::nullopt);  // no document yet
  pagina.navigate(
      "data:text/html;charset=utf-8,<body><p>Attendere</p><input id=t value=vecchio>"
      "<script>t.value='Risposta: ok; Città 7 ;'; t.focus()</script></body>");
  EXPECT_TRUE(pagina.busy());
  attendiCaricamento(pagina);
  EXPECT_EQ(pagina.activeElementText(), "Risposta: ok; Città 7 ;");

  // Nothing focused: the body is the active element, its rendered text the answer.
  pagina.navigate("data:text/html;charset=utf-8,<body><div>uno</div><div>due</div></body>");
  attendiCaricamento(pagina);
  EXPECT_EQ(pagina.activeElementText(), "uno\ndue");
}

TEST_F(PaginaWeb, ADocumentWithNoActiveElementAnswersNothing) {
  // A drawing has no body, so with nothing focused it has no active element, even though
  // its text holds what a token page would.
  const std::string indirizzo =
      "data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg'><text>RISPOSTA: OK;123;</text></svg>";
  browser::WebPage pagina;
  pagina.navigate(indirizzo);
  attendiCaricamento(pagina);
  EXPECT_EQ(pagina.activeElementText(), std::nullopt);

  impostaMorna(indirizzo);
  EXPECT_EQ(Morna2(*NuovaPaginaIdentita()), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore in Modulo.General::Morna2 :91 - ", 0), 0u)
      << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
}

TEST(WebPage, APageThatDoesNotLoadEndsBusyAndAnswersNothing) {
  ServerInProva server({"--fixture", STANDIN_FIXTURE_DEMO});
  const std::string indirizzo = server.indirizzo() + kPaginaIdentita;
  browser::WebPage pagina;
  pagina.navigate(indirizzo);
  attendiCaricamento(pagina);
  ASSERT_TRUE(pagina.activeElementText().has_value());  // the page is there while it runs

  server.ferma();  // the port is closed now
  pagina.navigate(indirizzo);
  attendiCaricamento(pagina);
  EXPECT_FALSE(pagina.busy());
  // Neither the page loaded before nor an error page of the engine's own is read.
  EXPECT_EQ(pagina.activeElementText(), std::nullopt);
}

TEST(EngineSetup, TheSandboxGoesOffOnlyForRootOrWithoutADisplay) {
  struct Caso {
    bool root;
    const char* piattaforma;
    bool spenta;
  };
  for (const Caso& c : {Caso{true, "xcb", true}, Caso{false, "offscreen", true},
                        Caso{false, "minimal", true}, Caso{false, "xcb", false},
                        Caso{false, "wayland", false}, Caso{false, nullptr, false}})
    EXPECT_EQ(browser::sandboxUnavailable(c.root, c.piattaforma), c.spenta)
        << c.root << " " << (c.piattaforma ? c.piattaforma : "(none)");
}

}  // namespace
}  // namespace vordan::testing
