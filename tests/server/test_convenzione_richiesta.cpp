// The request convention's plain steps: service addresses, bodies, the test-server prompt,
// the classification of a reply and the HTML error page, the identity token.
#include <gtest/gtest.h>

#include <deque>

#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/indirizzo_servizio.h"
#include "server/lettore_pagina.h"
#include "server/morna.h"
#include "server/server_prova.h"

namespace vordan::testing {
namespace {

using forms::Icon;

class Convenzione : public ProgrammaDiProva {
 protected:
  void scriviINI(std::string_view byte) {
    writeBytes(cartella / "Vordan.INI", byte);
    fileINI().setNomeFile("Vordan.INI");
  }
};

TEST(PercorsoServizio, IsWhatFollowsTheFirstSlashFromTheEighthCharacter) {
  struct Caso {
    const char* url;
    const char* percorso;
  };
  const Caso casi[] = {
      {"http://host.it/fp/servizio.jsp", "fp/servizio.jsp"},
      // The secure scheme's second slash is the 8th character: the host stays in front.
      {"https://host.it/fp/servizio.jsp", "host.it/fp/servizio.jsp"},
      {"http://host.it", "http://host.it"},
      {"", ""},
      {"abc/d", "abc/d"},
  };
  // Streaming the address after the check labels the case that failed.
  for (const Caso& c : casi) EXPECT_EQ(PercorsoServizio(c.url), c.percorso) << c.url;
}

// Reading a key returns its address and also stores the address and its derived path in the shared
// state. A missing key returns "" and leaves the path empty, so the path from the earlier read
// does not survive.
TEST_F(Convenzione, TheServiceAddressAndItsPathGoIntoTheWorkingState) {
  // The settings are written with CR LF line ends, as the INI reader is given them everywhere in
  // these tests.
  scriviINI("[CONNESSIONE]\r\nOPERATORE=http://h.it/fp/oper.jsp\r\n");
  EXPECT_EQ(LeggiIndirizzoServizio("CONNESSIONE", "OPERATORE"), "http://h.it/fp/oper.jsp");
  EXPECT_EQ(stato().gServizioURL, "http://h.it/fp/oper.jsp");
  EXPECT_EQ(stato().gPercorsoServizio, "fp/oper.jsp");
  EXPECT_EQ(LeggiIndirizzoServizio("CONNESSIONE", "MANCA"), "") << "a missing key reads as \"\"";
  EXPECT_EQ(stato().gPercorsoServizio, "");
}

// Letters, digits and the characters of the third case go out unchanged. Every other byte becomes
// % and two upper-case hex digits: a space is %20 (not +), CR LF is %0D%0A. Text is first turned
// into single Windows-1252 bytes, so each letter gives one escape.
TEST(CorpoRichiesta, OrdinaryValuesGoOutAsBeforeAndOnlyTheUnsafeOnesAreEncoded) {
  struct Caso {
    const char* valore;
    const char* inviato;
  };
  const Caso casi[] = {
      {"A1", "A1"},
      {"mario.rossi@example.it", "mario.rossi@example.it"},
      {"a/b-c_d.e*(f)!~'", "a/b-c_d.e*(f)!~'"},
      {"a&b=c", "a%26b%3Dc"},
      {"1+1%", "1%2B1%25"},
      {"#A#", "%23A%23"},
      {"due parole", "due%20parole"},
      {"riga1\r\nriga2\t", "riga1%0D%0Ariga2%09"},
      {"Società €", "Societ%E0%20%80"},  // the Windows-1252 bytes
      {"", ""},
  };
  for (const Caso& c : casi) EXPECT_EQ(CodificaValore(c.valore), c.inviato) << c.valore;

  // Pairs are joined in the order given, as name=value separated by &. Only the values are
  // encoded: "A&B" becomes A%26B, while '@' in the e-mail stays.
  EXPECT_EQ(CorpoRichiesta({{"gruppo", "12"}, {"codice", "A&B"}, {"email", "x@y.it"},
                            {"tipo", "Vordan"}}),
            "gruppo=12&codice=A%26B&email=x@y.it&tipo=Vordan");
  // An empty value still sends its "name=", so the server sees every key.
  EXPECT_EQ(CorpoRichiesta({{"fr", ""}, {"su", ""}}), "fr=&su=");
}

// The bridge body is the target address, '?', the encoded pairs, and last morna_id with the
// encoded token. So "T 1" arrives as T%201.
TEST(CorpoRichiesta, TheBridgeBodyCarriesTheTargetAddressParametersAndTokenLast) {
  const std::string token = "T 1";
  EXPECT_EQ(CorpoPonte("http://h.it/fp/lista.jsp", {{"gruppo", "12"}, {"codice", "7"}}, &token),
            "http://h.it/fp/lista.jsp?gruppo=12&codice=7&morna_id=T%201");
  // With no token pointer, no morna_id is appended. The '/' in "2004/1" is one of the bytes sent
  // unchanged.
  EXPECT_EQ(CorpoPonte("http://h.it/fp/agg.jsp", {{"gruppo", "12"}, {"codice", "7"},
                                                  {"pratica", "2004/1"}, {"vers", "365"}}),
            "http://h.it/fp/agg.jsp?gruppo=12&codice=7&pratica=2004/1&vers=365");
}

// With an empty command line the choice is 'P' and no input box is queued at all.
TEST_F(Convenzione, WithoutDebugTheProductionServerIsUsedAndNothingAsked) {
  stato().gRigaComando = "";
  EXPECT_EQ(SceltaServerProva(), 'P');
  EXPECT_TRUE(rt.inputs.empty());
}

// Under DEBUG the box is shown again until the answer is a single letter among A, B, C and P in
// either case. The empty answer, "x", "AB" and "d" are refused, and "a" is accepted and returned
// upper-cased.
TEST_F(Convenzione, InDebugTheLetterIsAskedUntilItIsOneOfTheFour) {
  stato().gRigaComando = "DEBUG";
  // Queued answers are taken one per box, in order.
  for (const char* risposta : {"", "x", "AB", "d", "a"}) rt.queueInput(risposta);
  EXPECT_EQ(SceltaServerProva(), 'A');
  // Four refusals plus the accepted answer make five boxes, each with the same title, empty
  // default and prompt.
  ASSERT_EQ(rt.inputs.size(), 5u);
  EXPECT_EQ(rt.inputs[0].title, "Scelta DB Produzione o test");
  EXPECT_EQ(rt.inputs[0].defaultValue, "");
  EXPECT_EQ(rt.inputs[0].prompt,
            "Da quale DB vuoi scaricare i dati?\r\ndigitare 'A' per test817A\r\ndigitare 'B' per "
            "test817B\r\ndigitare 'C' per test817C\r\ndigitare 'P' per DB di Produzione\r\n"
            "(Accertarsi che il file .ini contenga i rifermenti a i servizi di TEST)");
  // "p" shows the upper-casing holds for the production letter too.
  rt.queueInput("p");
  EXPECT_EQ(SceltaServerProva(), 'P');
}

// Every exact occurrence of the mark, in the path and the query alike, gets the chosen letter in
// place of "test". A mark differing only in case is left untouched.
TEST(ServerProva, EveryTestMarkOfTheAddressNamesTheChosenServer) {
  EXPECT_EQ(IndirizzoServerProva("http://h.it/TM5800test/a.jsp?x=TM5800test", 'B'),
            "http://h.it/TM5800B/a.jsp?x=TM5800B");
  EXPECT_EQ(IndirizzoServerProva("http://h.it/tm5800TEST/a.jsp", 'B'), "http://h.it/tm5800TEST/a.jsp")
      << "exact case only";
}

// The table covers each rule of the classification. An unfinished transfer (false or nullopt)
// fails whatever the text. An HTML hit outranks the error marker. InizioTag matches "<h" or "<H"
// anywhere, while HtmlMaiuscolo needs "<html>" in any case. ERRORE and Errore are case-sensitive,
// ERRORE_Maiuscolo searches the upper-cased text, and ERRORE_DuePunti needs the colon.
TEST(ClassificaRisposta, EachMarkerAndHtmlTestDecidesAsItsRequestSays) {
  using M = MarcatoreErrore;
  using H = TestHtml;
  using E = EsitoRisposta;
  struct Caso {
    const char* nome;
    const char* risposta;
    // true means a completed transfer, false a connection error, nullopt no transfer yet.
    std::optional<bool> completata;
    M marcatore;
    H html;
    E esito;
  };
  const Caso casi[] = {
      {"plain success", "OK#1", true, M::ERRORE, H::InizioTag, E::Riuscita},
      {"marker", "ERRORE: no", true, M::ERRORE, H::InizioTag, E::Fallita},
      {"marker and page: a page", "ERRORE <html>", true, M::ERRORE, H::InizioTag, E::PaginaHtml},
      {"<h in a record line", "#A#<h1#", true, M::ERRORE, H::InizioTag, E::PaginaHtml},
      {"<H upper", "x<HEAD>", true, M::ERRORE, H::InizioTag, E::PaginaHtml},
      {"lower-case errore, case-sensitive marker", "errore", true, M::ERRORE, H::InizioTag, E::Riuscita},
      {"lower-case errore, upper-cased search", "errore", true, M::ERRORE_Maiuscolo, H::InizioTag, E::Fallita},
      {"ERRORE without colon", "ERRORE no", true, M::ERRORE_DuePunti, H::InizioTag, E::Riuscita},
      {"ERRORE:", "x ERRORE: no", true, M::ERRORE_DuePunti, H::InizioTag, E::Fallita},
      {"Errore", "Errore grave", true, M::Errore, H::InizioTag, E::Fallita},
      {"ERRORE vs Errore", "ERRORE", true, M::Errore, H::InizioTag, E::Riuscita},
      {"<h is no page for the CIF test", "<h1>", true, M::ERRORE, H::HtmlMaiuscolo, E::Riuscita},
      {"<html> in any case", "<Html>", true, M::ERRORE, H::HtmlMaiuscolo, E::PaginaHtml},
      {"connection error", "", false, M::ERRORE, H::InizioTag, E::Fallita},
      {"before any transfer", "", std::nullopt, M::ERRORE, H::InizioTag, E::Fallita},
  };
  for (const Caso& c : casi) {
    // A fresh state per case sets only the reply and its completion, so nothing carries over
    // between cases.
    StatoRichiesta s;
    s.risposta = c.risposta;
    s.completata = c.completata;
    EXPECT_EQ(ClassificaRisposta(s, c.marcatore, c.html), c.esito) << c.nome;
  }
}

// The page handler shows a critical message naming the server and the service path from the shared
// state. It then rewrites ErrServer.html with the page in Windows-1252 plus a CR LF, and opens
// that file.
TEST_F(Convenzione, AnHtmlPageIsAnnouncedSavedAndOpened) {
  stato().gIndirizzoServer = "http://servizi.example.it";
  stato().gPercorsoServizio = "fp/lista.jsp";
  // The older, longer content proves the file is truncated and not just overwritten at its start.
  writeBytes(cartella / "ErrServer.html", "vecchia pagina lunga");
  GestisciPaginaErrore("<html>Pagina è</html>");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Si è verificato un errore sul server http://servizi.example.it (servizio: "
            "fp/lista.jsp), cliccando su OK il sistema cercherà di visualizzare ulteriori "
            "informazioni sull'errore. Contattare il servizio assistenza Brenvo riportando "
            "questo messaggio e le informazioni visualizzate");
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  // "è" is stored as its single Windows-1252 byte, and the trailing CR LF is added on saving.
  EXPECT_EQ(readBytes(cartella / "ErrServer.html"), "<html>Pagina \xE8</html>\r\n");
  ASSERT_EQ(rt.shellOpened.size(), 1u);
  EXPECT_EQ(rt.shellOpened[0], (cartella / "ErrServer.html").string());

  // The CIF reads show no message, but save and open all the same.
  rt.clearRecord();
  // The false argument drops only the message: the save and the open still happen.
  GestisciPaginaErrore("<HTML>", false);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(readBytes(cartella / "ErrServer.html"), "<HTML>\r\n");
  EXPECT_EQ(rt.shellOpened.size(), 1u);
}

// Both shared messages use the critical icon. The server-error one quotes the stored service path
// and the reply between blank lines.
TEST_F(Convenzione, TheSharedFailureMessages) {
  stato().gPercorsoServizio = "fp/assistenza.jsp";
  MessaggioConnessioneFallita();
  MessaggioErroreServer("ERRORE: dati mancanti");
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.");
  EXPECT_EQ(rt.messages[0].title, "Errore di connessione");
  EXPECT_EQ(rt.messages[1].text,
            "Operazione non riuscita (servizio: fp/assistenza.jsp). Il server ha restituito il "
            "seguente messaggio di errore: \r\n\r\nERRORE: dati mancanti\r\n\r\nControllare i dati "
            "immessi e ritentare l'operazione, oppure contattare il servizio di assistenza Brenvo "
            "riportando questo messaggio.");
  EXPECT_EQ(rt.messages[1].title, "Errore restituito dal Server");
  for (const auto& m : rt.messages) EXPECT_EQ(m.icon, Icon::Critical);
}

// A server's error text of a megabyte or two held the program while the box laid it out:
// the box shows its first 3,000 characters (whole letters, not bytes) or its first 50
// lines and says how long it was; a shorter text is shown as it came.
TEST_F(Convenzione, AServerTextOfMegabytesIsShownCut) {
  stato().gPercorsoServizio = "fp/assistenza.jsp";
  // The fixed text around the shown part of the reply; only the middle changes from case to case.
  const std::string inizio = "Operazione non riuscita (servizio: fp/assistenza.jsp). Il server ha restituito il "
                             "seguente messaggio di errore: \r\n\r\n";
  const std::string fine = "\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure contattare il "
                           "servizio di assistenza Brenvo riportando questo messaggio.";
  // 1000 × "èab" is 3000 letters but 4000 bytes in UTF-8, so a cut by bytes would end elsewhere
  // than a cut by letters.
  std::string tremila;  // 3,000 letters, "è" two bytes each
  for (int i = 0; i < 1000; ++i) tremila += "èab";
  std::string coda;
  // The tail grows to at least 2 MiB (2u << 20 bytes). It is ASCII, so its letter count equals
  // coda.size(), which is why the expected total below is 3000 + coda.size().
  for (int i = 0; coda.size() < (2u << 20); ++i) coda += "ERRORE: riga " + std::to_string(i) + "; ";
  // "ERRORE" plus 49 "\r\nriga" is 50 short lines, well under 3000 letters, so only the line limit
  // can cut it.
  std::string cinquanta = "ERRORE";  // short lines: the first fifty
  for (int i = 1; i < 50; ++i) cinquanta += "\r\nriga";
  // Exactly 3000 letters is shown whole. One letter more is cut, with the note "3000 of 3001".
  // Adding two lines to the fifty gives 52 and a cut at 50.
  const std::pair<std::string, std::string> casi[] = {
      {tremila, tremila},
      {tremila + "x", tremila + "\r\n[...] (messaggio troncato: mostrati i primi 3000 caratteri di 3001)"},
      {tremila + coda, tremila + "\r\n[...] (messaggio troncato: mostrati i primi 3000 caratteri di " +
                           std::to_string(3000 + coda.size()) + ")"},
      {cinquanta + "\r\nriga\r\nriga",
       cinquanta + "\r\n[...] (messaggio troncato: mostrate le prime 50 righe di 52)"},
  };
  for (const auto& [risposta, mostrata] : casi) {
    rt.clearRecord();
    MessaggioErroreServer(risposta);
    ASSERT_EQ(rt.messages.size(), 1u);
    // Comparing inside EXPECT_TRUE and streaming only the size keeps a failure from printing
    // megabytes.
    EXPECT_TRUE(rt.messages[0].text == inizio + mostrata + fine) << rt.messages[0].text.size();
  }
}

// A browser whose page is busy for a few yields, then shows a text (or no document).
class PaginaScritta final : public PaginaIdentita {
 public:
  explicit PaginaScritta(std::optional<std::string> testo, int occupata = 2)
      : testo_(std::move(testo)), occupata_(occupata) {}
  void navigate(const std::string& indirizzo) override { visitato = indirizzo; }
  // Post-decrement: with the default 2, the answers are true, true, then false for good. The
  // counter is mutable because busy() is const.
  bool busy() const override { return occupata_-- > 0; }
  std::optional<std::string> activeElementText() const override { return testo_; }
  std::string visitato;

 private:
  std::optional<std::string> testo_;
  mutable int occupata_;
};

// The token reader opens the MORNA address and waits while the page is busy. On a case-insensitive
// "RISPOSTA: OK" it takes the field after the first ';' up to the next ';' or the end, with
// surrounding blanks trimmed. No OK gives "" silently, while OK without ';' or no document gives
// "" and an error message.
TEST_F(Convenzione, TheTokenIsTheTrimmedSecondFieldOfAnOkPage) {
  scriviINI("[CONNESSIONE]\r\nMORNA=https://id.example.it/morna\r\n");
  struct Caso {
    const char* nome;
    std::optional<std::string> testo;
    const char* token;
    bool messaggio;
  };
  const Caso casi[] = {
      {"mixed case, blanks", "Risposta: Ok;  AbC 123  ;resto;altro", "AbC 123", false},
      {"only one ;", "RISPOSTA: OK;tok", "tok", false},
      {"no OK", "RISPOSTA: KO;tok;", "", false},
      {"OK without ;", "xx risposta: ok", "", true},
      {"no document", std::nullopt, "", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    PaginaScritta pagina(c.testo);
    EXPECT_EQ(Morna2(pagina), c.token);
    EXPECT_EQ(pagina.visitato, "https://id.example.it/morna");
    // The two busy answers each cost a yield, plus the one made before the first check.
    EXPECT_GE(rt.doEventsCount, 3) << "yields at least once, then while busy";
    ASSERT_EQ(rt.messages.size(), c.messaggio ? 1u : 0u);
    if (c.messaggio) {
      EXPECT_EQ(rt.messages[0].text.rfind("Errore in Modulo.General::Morna2 :", 0), 0u);
      EXPECT_EQ(rt.messages[0].title, "ERRORE");
      EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    }
  }
}

// The reader takes the text of the element whose attribute is exactly autofocus, in any case. For
// an input it takes the value, with entities decoded. Inner tags are stripped. Otherwise it takes
// the body's text, which leaves out the head's title, and with no body the whole text is used.
TEST(LettorePagina, TakesTheAutofocusElementElseTheBody) {
  struct Caso {
    const char* html;
    const char* testo;
  };
  const Caso casi[] = {
      {"<html><body><p>a</p><DIV Class=x AUTOFOCUS>RISPOSTA: OK;<b>t</b>;</DIV></body></html>",
       "RISPOSTA: OK;t;"},
      {"<body><input type=text value=\"RISPOSTA: OK;v 1;\" autofocus></body>", "RISPOSTA: OK;v 1;"},
      {"<body><input autofocus value='a&amp;b'></body>", "a&b"},
      {"<html><head><title>T</title></head><body>RISPOSTA: OK; x ;</body></html>", "RISPOSTA: OK; x ;"},
      {"<p data-autofocusx=1>solo</p>", "solo"},
      {"testo semplice", "testo semplice"},
  };
  for (const Caso& c : casi) EXPECT_EQ(TestoElementoAttivo(c.html), c.testo) << c.html;
}

}  // namespace
}  // namespace vordan::testing
