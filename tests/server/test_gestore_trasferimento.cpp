// The state-change handler family: the error message of each variant, the reply read to
// its end, and the windows' indicators.
#include <gtest/gtest.h>

#include "cartella_temporanea.h"
#include "controllo_scritto.h"
#include "server/gestore_trasferimento.h"

namespace vordan::testing {
namespace {

using forms::Icon;

// Gives tests that build one GestoreTrasferimento directly a shared ControlloScritto and
// StatoRichiesta.
class Gestore : public ProgrammaDiProva {
 protected:
  ControlloScritto controllo;
  StatoRichiesta richiesta;
};

// The certificate advice with the host in lower case, taken from gIndirizzoServer without its
// scheme. The uppercase copy below is expected from the variants that show the host in capitals.
const std::string ConsiglioCertificato =
    "\r\n\r\nE' necessario installare il certificato di autorizzazione per l'accesso al server "
    "sicuro servizi.example.it.\r\nPer procedere alla reinstallazione, cercare nel sistema il "
    "file CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il file è assente dal "
    "sistema, contattare il servizio assistenza";

const std::string ConsiglioCertificatoMaiuscolo =
    "\r\n\r\nE' necessario installare il certificato di autorizzazione per l'accesso al server "
    "sicuro SERVIZI.EXAMPLE.IT.\r\nPer procedere alla reinstallazione, cercare nel sistema il "
    "file CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il file è assente dal "
    "sistema, contattare il servizio assistenza";

// Each case builds a new handler from a variant and an error code; state 11 reports the error. The
// text is "Si è verificato un errore in trasmissione, <code> : Testo" followed by the variant's
// tail. For example, Main with 12029 has no tail, so the text ends "12029 : Testo".
TEST_F(Gestore, AnErrorIsReportedWithTheAdviceOfItsVariantAndRecorded) {
  stato().gIndirizzoServer = "https://servizi.example.it";
  // Main's advice comes from the variant itself. Only its leading blank line and one phrase are
  // checked, not the whole text.
  const std::string consiglioMain = VarianteInstOperMain().consiglioNomeServer;
  ASSERT_EQ(consiglioMain.substr(0, 4), "\r\n\r\n");
  ASSERT_NE(consiglioMain.find("menù PROGRAMMI di Windows, indicare gruppo"), std::string::npos);
  struct Caso {
    const char* nome;
    VarianteGestore variante;
    long codice;
    std::string coda;  // what follows "code : text"
  };
  const Caso casi[] = {
      {"Main, 12007", VarianteInstOperMain(), 12007, consiglioMain},
      {"Main, 12045", VarianteInstOperMain(), 12045, ConsiglioCertificato},
      {"Main, 12029", VarianteInstOperMain(), 12029, ""},
      {"download, 12007", VarianteListaPratiche(), 12007,
       "\r\nProvare a cambiare le impostazioni del server Proxy tramite il tasto 'Impostazioni'."
       "\r\nSe dovesse continuare a non funzionare, provare ad annullare l'operazione, riavviare "
       "l'applicativo richiamandolo dal menù PROGRAMMI di Windows."},
      {"download, 12045: the server in capitals", VarianteListaPratiche(), 12045,
       ConsiglioCertificatoMaiuscolo},
      {"register, 12045: the server in capitals", VarianteCercaDaMain(), 12045,
       ConsiglioCertificatoMaiuscolo},
      {"Selezion, 12045", VarianteSelezion(), 12045, ConsiglioCertificato},
      {"Selezion, 12007", VarianteSelezion(), 12007,
       "\r\nProvare a cambiare le impostazioni del server Proxy da PROPRIETA' di INTERNET EXPLORER"},
      {"frmEmail, 12007", VarianteEmail(), 12007, ""},
      {"frmEmail, 12045", VarianteEmail(), 12045, ConsiglioCertificato},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    // Starts as an already-finished request holding the reply "resta", so the checks show that an
    // error changes the flag and the code but not the reply.
    StatoRichiesta r{"resta", true, 0, false};
    ControlloScritto ctl;
    ctl.codice = c.codice;
    ctl.info = "Testo";
    GestoreTrasferimento g(ctl, r, c.variante);
    // collega ties the handler to ctl, so ctl.cambia(11) reaches it without calling CambioStato
    // directly.
    g.collega();
    ctl.cambia(11);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Si è verificato un errore in trasmissione, " + std::to_string(c.codice) +
                  " : Testo" + c.coda);
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(r.completata, false);
    EXPECT_EQ(r.codiceErrore, c.codice);
    EXPECT_EQ(r.risposta, "resta") << "an error leaves the buffer alone";
  }
}

// VarianteNReg uses its own shorter text and the title "Errore". It still marks the request as not
// completed, but leaves codiceErrore at 0.
TEST_F(Gestore, TheInstallationNumberDialogHasItsOwnMessageAndKeepsNoCode) {
  controllo.codice = 12007;
  controllo.info = "Nome non risolto";
  richiesta.completata = true;
  GestoreTrasferimento g(controllo, richiesta, VarianteNReg());
  g.CambioStato(11);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Si è verificato un errore: 12007 : Nome non risolto");
  EXPECT_EQ(rt.messages[0].title, "Errore");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(richiesta.completata, false);
  EXPECT_EQ(richiesta.codiceErrore, 0);
}

// State 12 asks for 1024 bytes at a time until a piece comes back empty. The three pieces plus the
// empty read make four requests and four yields. The code 12029 set beforehand is cleared to 0 by
// the success.
TEST_F(Gestore, ACompleteReplyIsReadInPiecesOf1024UntilTheEmptyOne) {
  controllo.pezzi = {"uno", "due", "tre"};
  richiesta.codiceErrore = 12029;
  GestoreTrasferimento g(controllo, richiesta, VarianteInstOperMain());
  g.CambioStato(12);
  EXPECT_EQ(richiesta.risposta, "unoduetre");
  EXPECT_EQ(richiesta.completata, true);
  EXPECT_EQ(richiesta.codiceErrore, 0);
  EXPECT_TRUE(richiesta.fineDati);
  EXPECT_EQ(controllo.richiesteDimensioni, (std::vector<std::size_t>{1024, 1024, 1024, 1024}));
  EXPECT_EQ(rt.doEventsCount, 4) << "one yield after every piece";
  EXPECT_TRUE(rt.messages.empty());
}

// completata is an optional: it is unset before any transfer, and riuscita() is false then. An
// empty reply still sets it to true.
TEST_F(Gestore, AnEmptyReplyStillCountsAsComplete) {
  richiesta.risposta = "";
  GestoreTrasferimento g(controllo, richiesta, VarianteEmail());
  EXPECT_FALSE(richiesta.completata.has_value()) << "neither true nor false before a transfer";
  EXPECT_FALSE(richiesta.riuscita());
  g.CambioStato(12);
  EXPECT_EQ(richiesta.risposta, "");
  EXPECT_EQ(richiesta.completata, true);
}

// For ListaPratiche, states 1 and 4 show the connecting label, 5 and 8 the downloading label, and
// 9 and 10 the disconnecting label. The request's state is not touched.
TEST_F(Gestore, StatesOneToTenMoveOnlyTheIndicatorsOfTheWindow) {
  GestoreTrasferimento g(controllo, richiesta, VarianteListaPratiche());
  std::vector<std::string> etichetta;
  g.mostraStato = [&](const std::string& t) { etichetta.push_back(t); };
  for (int s : {1, 4, 5, 8, 9, 10}) g.CambioStato(s);
  EXPECT_EQ(etichetta, (std::vector<std::string>{
                           "Connessione al Server ... ", "Connessione al Server ... ",
                           "... Downloading in corso ... ", "... Downloading in corso ... ",
                           "Disconnessione dal Server ... ", "Disconnessione dal Server ... "}));
  EXPECT_FALSE(richiesta.completata.has_value());

  // Main has no label: nothing is shown.
  GestoreTrasferimento main(controllo, richiesta, VarianteInstOperMain());
  // Main has no label handler of its own, so mostraStato is never called, even for state 3.
  bool mostrato = false;
  main.mostraStato = [&](const std::string&) { mostrato = true; };
  main.CambioStato(3);
  EXPECT_FALSE(mostrato);
}

TEST_F(Gestore, TheInstallationNumberPanelAdvancesByEightUpTo73ThenNineAtTheEnd) {
  // Each of states 1 to 10 adds 8 to the panel only while the value is still at or below 73.
  GestoreTrasferimento g(controllo, richiesta, VarianteNReg());
  for (int s = 1; s <= 10; ++s) g.CambioStato(s);
  // 0, 8, ..., 72 are at or below 73; 80 is not: ten events give 80.
  EXPECT_EQ(g.percentuale(), 80);
  // The end state adds 9 on top of the 80 reached, giving 89.
  g.CambioStato(12);
  EXPECT_EQ(g.percentuale(), 89);
}

// A first piece of the form "<n>#..." announces the length n; otherwise the length is taken as
// 1024. The maximum of the bar is n divided by 1024. The bar starts at (1, maximum) and ends at
// (maximum, maximum). With 2560 there are four pieces, but the value stops at 2, so it never
// passes the maximum.
TEST_F(Gestore, TheDownloadBarTakesItsMaximumFromTheAnnouncedLength) {
  struct Caso {
    std::vector<std::string> pezzi;
    int massimo;
  };
  const Caso casi[] = {
      {{"2560#abc", "x", "y", "z"}, 2},   // 2.5 rounds to the even 2
      {{"3584#abc", "x"}, 4},             // 3.5 rounds to 4
      {{"senza lunghezza", "x"}, 1},      // no "#": 1024
  };
  for (const Caso& c : casi) {
    // Each case uses a new request and control, so no pieces or reply carry over.
    StatoRichiesta r;
    ControlloScritto ctl;
    ctl.pezzi = c.pezzi;
    GestoreTrasferimento g(ctl, r, VarianteListaPratiche());
    std::vector<std::pair<int, int>> barra;
    g.mostraAvanzamento = [&](int v, int m) { barra.emplace_back(v, m); };
    g.CambioStato(12);
    ASSERT_FALSE(barra.empty());
    EXPECT_EQ(barra.front(), std::make_pair(1, c.massimo)) << c.pezzi[0];
    EXPECT_EQ(barra.back(), std::make_pair(c.massimo, c.massimo)) << c.pezzi[0];
    for (const auto& [v, m] : barra) EXPECT_LE(v, m);
  }
}

}  // namespace
}  // namespace vordan::testing
