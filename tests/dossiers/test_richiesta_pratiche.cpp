// The dossier lists' requests without a window: addresses, bodies, list lines, the dossier
// number a line gives, the length prefix, and what a reply means.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "dossiers/richiesta_pratiche.h"
#include "temp_folder.h"
#include "testi_esterni_grandi.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using forms::Icon;

// Fills positions 0, 1, 2 and so on with the given strings in order.
CampiRecord campi(std::vector<std::string> valori) {
  CampiRecord c;
  for (std::size_t i = 0; i < valori.size(); ++i) c[i] = valori[i];
  return c;
}

// The directive is right-aligned in two columns and the parts are joined by " - ", so
// {"9","2010","2010/123"} gives " 9 - 2010 - 2010/123". An empty code gives two spaces. The number
// is read back as the text after the separator that follows the year, whatever the code's width.
TEST(RigaListaPratiche, TheDirectiveIsRightAlignedInTwoAndTheNumberFollowsTheYear) {
  struct Caso {
    std::vector<std::string> campi;
    std::string riga;
    std::string numero;  // what the download reads back from the line
  };
  const std::vector<Caso> casi = {
      {{"9", "2010", "2010/123"}, " 9 - 2010 - 2010/123", "2010/123"},
      {{"13", "2007", "2007/0047"}, "13 - 2007 - 2007/0047", "2007/0047"},
      // A longer code stays whole; the number is read all the same.
      {{"130", "2007", "2007/0047"}, "130 - 2007 - 2007/0047", "2007/0047"},
      {{"9", "07", "2007/0047"}, " 9 - 07 - 2007/0047", "2007/0047"},
      {{"", "2007", "X"}, "   - 2007 - X", "X"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    const std::string riga = RigaListaPratiche(campi(c.campi));
    EXPECT_EQ(riga, c.riga);
    EXPECT_EQ(NumeroPraticaDaRiga(riga), c.numero);
  }
  // A line that ends after the second separator, or that lacks it, gives an empty number.
  EXPECT_EQ(NumeroPraticaDaRiga(" 9 - 2010 - "), "");
  EXPECT_EQ(NumeroPraticaDaRiga("corta"), "");
  EXPECT_EQ(NumeroPraticaDaRiga("130 - 2007"), "");
}

// Everything up to and including the first "#" is dropped: "307200#corsi.txt..." becomes
// "corsi.txt...". Text with no "#" comes back unchanged, "12#" becomes empty, and an empty string
// stays empty.
TEST(PrefissoLunghezza, EverythingUpToTheFirstHashGoes) {
  EXPECT_EQ(TogliPrefissoLunghezza("307200#corsi.txt\r\n#1#\r\n"), "corsi.txt\r\n#1#\r\n");
  // A reply whose first "#" opens a record line loses the text before it and the "#".
  EXPECT_EQ(TogliPrefissoLunghezza("corsi.txt\r\n#1#,#2#"), "1#,#2#");
  EXPECT_EQ(TogliPrefissoLunghezza("nessun cancelletto"), "nessun cancelletto");
  EXPECT_EQ(TogliPrefissoLunghezza("12#"), "");
  EXPECT_EQ(TogliPrefissoLunghezza(""), "");
}

// The same reply is classed for the list and for each download module. "ERRORE" matches only in
// capitals, so "errore" counts as success. Any "<h" makes a page ahead of the marker. An empty
// reply that is unfinished or has no completion state fails.
TEST(ClassificaRispostaPratiche, EachRequestHasItsOwnMarker) {
  struct Caso {
    const char* risposta;
    std::optional<bool> completata;
    EsitoRisposta lista;
    EsitoRisposta proprie;
    EsitoRisposta altroCapofila;
  };
  using E = EsitoRisposta;
  const std::vector<Caso> casi = {
      {"#9#,#2010#,#2010/1#", true, E::Riuscita, E::Riuscita, E::Riuscita},
      // A bare ERRORE inside a record: only the own download lets it through.
      {"corsi.txt\r\n#1#,#ERRORE#", true, E::Fallita, E::Riuscita, E::Fallita},
      {"ERRORE: pratica non trovata", true, E::Fallita, E::Fallita, E::Fallita},
      {"errore", true, E::Riuscita, E::Riuscita, E::Riuscita},
      // A page wins over the marker; "<h" anywhere is a page.
      {"<html>ERRORE: x</html>", true, E::PaginaHtml, E::PaginaHtml, E::PaginaHtml},
      {"#a<hb#", true, E::PaginaHtml, E::PaginaHtml, E::PaginaHtml},
      {"", false, E::Fallita, E::Fallita, E::Fallita},
      {"", std::nullopt, E::Fallita, E::Fallita, E::Fallita},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta);
    StatoRichiesta r;
    r.risposta = c.risposta;
    r.completata = c.completata;
    EXPECT_EQ(ClassificaRispostaLista(r), c.lista);
    EXPECT_EQ(ClassificaRispostaScarico(r, ModuloScarico::Intestatario), c.proprie);
    EXPECT_EQ(ClassificaRispostaScarico(r, ModuloScarico::NonIntestatario), c.altroCapofila);
  }
}

TEST(CorpoPratiche, TheFieldsInTheirOrderWithTheVersionDigits) {
  // The list body is the address, "?", then gruppo, codice and morna_id. The download body adds
  // email and pratica, plus vers=365 before morna_id.
  EXPECT_EQ(CorpoListaPratiche("http://h/fp/listapratiche.jsp", "A", "1234", "55"),
            "http://h/fp/listapratiche.jsp?gruppo=A&codice=1234&morna_id=55");
  EXPECT_EQ(CorpoDatiPratiche("http://h/fp/datipratiche.jsp",
                              {"A", "1234", "x@y.it", "2010/123", "9876543210"}),
            "http://h/fp/datipratiche.jsp?gruppo=A&codice=1234&email=x@y.it&pratica=2010/123"
            "&vers=365&morna_id=9876543210");
  // A test server's own download sends no token, the name all the same.
  const std::string senzaToken = CorpoDatiPratiche("s", {"A", "1", "e", "P", ""});
  // The last ten characters are exactly "&morna_id=", so the name is sent with nothing after it.
  EXPECT_EQ(senzaToken.substr(senzaToken.size() - 10), "&morna_id=");
  // A value that would change the body's meaning goes out encoded.
  EXPECT_EQ(CorpoDatiPratiche("s", {"A", "1", "a&b", "P 1", "t"}),
            "s?gruppo=A&codice=1&email=a%26b&pratica=P%201&vers=365&morna_id=t");
}

class IndirizziPratiche : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    // Production addresses are in CONNESSIONE and APPRENDISTATO, and the test ones in scaricoTEST
    // and APPRENDISTATOtest, so each case shows which section it read.
    testing::writeBytes(
        cartella / "Vordan.INI",
        "[CONNESSIONE]\r\n"
        "LISTAPRATICHE=http://srv/fp/procedure/TM5800/listapratiche.jsp\r\n"
        "DATIPRATICHE=http://srv/fp/procedure/TM5800/datipratiche.jsp\r\n"
        "SERVIZIOPONTE=http://srv/fp/procedure/TM5800/servizioponte.jsp\r\n"
        "[scaricoTEST]\r\n"
        "LISTAPRATICHEtest=http://prova/fp/procedure/TM5800test/listapratiche.jsp\r\n"
        "DATIPRATICHEtest=http://prova/fp/procedure/TM5800test/datipratiche.jsp\r\n"
        "SERVIZIOPONTE=http://prova/fp/procedure/TM5800test/servizioponte.jsp\r\n"
        "[APPRENDISTATO]\r\n"
        "NON_INTEST_LISTAPRATICHE=http://srv/fp/procedure/TM5800/non_intest_listapratiche.jsp\r\n"
        "[APPRENDISTATOtest]\r\n"
        "NON_INTEST_LISTAPRATICHEtest=http://prova/fp/procedure/TM5800test/"
        "non_intest_listapratiche.jsp\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }
};

// 'P' reads the production sections. 'B' and 'C' read the test sections, with "TM5800test" in the
// service address turned into "TM5800" plus the letter. The own list and the download take the
// test bridge; the other lead's list keeps the production bridge. Each call also sets gServizioURL
// and gPercorsoServizio in the state.
TEST_F(IndirizziPratiche, EachListAndServerReadsItsOwnSections) {
  struct Caso {
    const char* nome;
    std::function<IndirizziRichiesta()> leggi;
    std::string servizio;
    std::string ponte;
    std::string percorso;  // as the messages name the service
  };
  const std::vector<Caso> casi = {
      {"own list, production", [] { return IndirizziLista(ModuloScarico::Intestatario, 'P'); },
       "http://srv/fp/procedure/TM5800/listapratiche.jsp",
       "http://srv/fp/procedure/TM5800/servizioponte.jsp", "fp/procedure/TM5800/listapratiche.jsp"},
      {"own list, server B", [] { return IndirizziLista(ModuloScarico::Intestatario, 'B'); },
       "http://prova/fp/procedure/TM5800B/listapratiche.jsp",
       "http://prova/fp/procedure/TM5800test/servizioponte.jsp",
       "fp/procedure/TM5800test/listapratiche.jsp"},
      {"other lead, production",
       [] { return IndirizziLista(ModuloScarico::NonIntestatario, 'P'); },
       "http://srv/fp/procedure/TM5800/non_intest_listapratiche.jsp",
       "http://srv/fp/procedure/TM5800/servizioponte.jsp",
       "fp/procedure/TM5800/non_intest_listapratiche.jsp"},
      // Its bridge stays the production one; its path names the replaced address.
      {"other lead, server B",
       [] { return IndirizziLista(ModuloScarico::NonIntestatario, 'B'); },
       "http://prova/fp/procedure/TM5800B/non_intest_listapratiche.jsp",
       "http://srv/fp/procedure/TM5800/servizioponte.jsp",
       "fp/procedure/TM5800B/non_intest_listapratiche.jsp"},
      {"download, production", [] { return IndirizziScarico('P'); },
       "http://srv/fp/procedure/TM5800/datipratiche.jsp",
       "http://srv/fp/procedure/TM5800/servizioponte.jsp", "fp/procedure/TM5800/datipratiche.jsp"},
      {"download, server C", [] { return IndirizziScarico('C'); },
       "http://prova/fp/procedure/TM5800C/datipratiche.jsp",
       "http://prova/fp/procedure/TM5800test/servizioponte.jsp",
       "fp/procedure/TM5800test/datipratiche.jsp"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const IndirizziRichiesta letti = c.leggi();
    EXPECT_EQ(letti.servizio, c.servizio);
    EXPECT_EQ(letti.ponte, c.ponte);
    // The state is checked after each call, so the last call's addresses are the ones kept.
    EXPECT_EQ(stato().gServizioURL, c.servizio);
    EXPECT_EQ(stato().gPercorsoServizio, c.percorso);
  }
}

using ListaPratiche = testing::ProgrammaDiProva;

// The records pass through tmpFiles.txt, whose earlier content is replaced and which is gone
// afterwards. Blank lines and EOF give no list line. A line with no "#" still gives a list line,
// its first character dropped and its missing fields empty, and an unclosed last field is kept.
TEST_F(ListaPratiche, RecordLinesBecomeListLinesThroughAWorkFileThatGoes) {
  testing::writeBytes(cartella / "tmpFiles.txt", "un elenco di prima\r\n");
  const std::vector<std::string> righe = RigheListaPratiche(
      cartella.path(),
      "\r\n#9#,#2010#,#2010/123#\r\nEOF\r\n#13#,#2007#,#2007/0047#,#altro#\r\n\r\n"
      "non un record\r\n#4#,#2008#,#senza chiusura\r\nEOF");
  EXPECT_EQ(righe, (std::vector<std::string>{" 9 - 2010 - 2010/123", "13 - 2007 - 2007/0047",
                                             // parsed all the same: whatever its fields give
                                             "on un record -  - ", " 4 - 2008 - senza chiusura"}));
  EXPECT_FALSE(fs::exists(cartella / "tmpFiles.txt"));
  // A reply holding only EOF gives no lines.
  EXPECT_TRUE(RigheListaPratiche(cartella.path(), "EOF").empty());
}

TEST_F(ListaPratiche, AReplyThatIsNotGoodIsToldByItsKind) {
  stato().gIndirizzoServer = "http://srv";
  stato().gPercorsoServizio = "fp/datipratiche.jsp";
  struct Caso {
    const char* nome;
    std::string risposta;
    std::optional<bool> completata;
    long codice;
    EsitoRisposta esito;
    std::string testo;
    std::string titolo;
  };
  const std::string connessione =
      "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.";
  // A finished reply shows the server's text from "ERRORE" on, titled AGGIORNAMENTO DB. An
  // unfinished transfer shows the fixed connection text whatever its error code. Every case uses
  // the critical icon.
  const std::vector<Caso> casi = {
      {"server's text", "#1#\r\nERRORE: pratica sconosciuta\r\n", true, 0, EsitoRisposta::Fallita,
       "ERRORE: pratica sconosciuta\r\n", "AGGIORNAMENTO DB"},
      {"transfer error", "", false, 12029, EsitoRisposta::Fallita, connessione,
       "Errore di connessione"},
      // The certificate refusal was already told by the handler, with no text to show here.
      {"certificate", "", false, 12045, EsitoRisposta::Fallita, connessione,
       "Errore di connessione"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    StatoRichiesta r;
    r.risposta = c.risposta;
    r.completata = c.completata;
    r.codiceErrore = c.codice;
    SegnalaRispostaNonValida(r, c.esito);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.testo);
    EXPECT_EQ(rt.messages[0].title, c.titolo);
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  }

  rt.clearRecord();
  StatoRichiesta pagina;
  pagina.risposta = "<html>guasto</html>";
  pagina.completata = true;
  // A page is titled ERRORE, written to ErrServer.html with a CRLF added, and opened once through
  // the shell.
  SegnalaRispostaNonValida(pagina, EsitoRisposta::PaginaHtml);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(testing::readBytes(cartella / "ErrServer.html"), "<html>guasto</html>\r\n");
  EXPECT_EQ(rt.shellOpened.size(), 1u);
}

// The server's text of megabytes, from its marker on: the box comes at once with the text
// cut.
TEST_F(ListaPratiche, AServerTextOfMegabytesIsShownCutAndAtOnce) {
  StatoRichiesta r;
  r.completata = true;
  // The helper feeds texts of growing size after the marker. The "#1#" record line in front puts
  // the marker after a record, as in the "server's text" case, and every box must keep the
  // AGGIORNAMENTO DB title.
  testing::OgniTestoGrandeTagliato(
      rt, "ERRORE: ", [&r](const std::string& testo) { r.risposta = "#1#\r\n" + testo; },
      [&] {
        SegnalaRispostaNonValida(r, EsitoRisposta::Fallita);
        for (const auto& m : rt.messages) EXPECT_EQ(m.title, "AGGIORNAMENTO DB");
      });
}

}  // namespace
}  // namespace vordan::dossiers
