// The register's transfer handler driven through a transfer's states: what the status label
// shows, the error reported and kept, the reply gathered to its empty piece, and the
// one-step bar standing full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../server/controllo_scritto.h"
#include "cartella_temporanea.h"
#include "core/stato_globale.h"
#include "documents/servizi_registro.h"

namespace vordan::documents {
namespace {

using forms::Icon;

// The fixture collects every label text the handler shows into etichetta and every bar step it
// reports into barra, so each test can read back what a window would have displayed.
class TrasferimentoRegistroTest : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    // The 12045 case below expects the host of this address, SERVIZI.EXAMPLE.IT, in its advice
    // text.
    stato().gIndirizzoServer = "https://SERVIZI.EXAMPLE.IT";
    registro.mostraStato = [this](const std::string& t) { etichetta.push_back(t); };
    registro.mostraAvanzamento = [this](int v, int m) { barra.emplace_back(v, m); };
    // The window binds its control to the handler; so does the test.
    controllo.setStateChanged([this](int s) { registro.CambioStato(s); });
  }

  testing::ControlloScritto controllo;
  // Members are built in declaration order, so controllo exists before registro takes it;
  // declaring registro first would hand it an unbuilt control.
  TrasferimentoRegistro registro{controllo};
  std::vector<std::string> etichetta;
  // Each pair is the bar's value and its maximum, in the order passed to mostraAvanzamento.
  std::vector<std::pair<int, int>> barra;
};

TEST_F(TrasferimentoRegistroTest, StatesOneToTenOnlyChangeTheStatusLabel) {
  struct Caso {
    int stato;
    const char* testo;  // nullptr: the label is left alone
  };
  // States 1–4, 5–8 and 9–10 share one text each, while 0 and 13 leave the label as it was.
  const Caso casi[] = {
      {0, nullptr},
      {1, "Connessione al Server ... "},
      {2, "Connessione al Server ... "},
      {3, "Connessione al Server ... "},
      {4, "Connessione al Server ... "},
      {5, "... Downloading in corso ... "},
      {6, "... Downloading in corso ... "},
      {7, "... Downloading in corso ... "},
      {8, "... Downloading in corso ... "},
      {9, "Disconnessione dal Server ... "},
      {10, "Disconnessione dal Server ... "},
      {13, nullptr},
  };
  // A reply set beforehand shows that none of these states touches it.
  registro.stato().risposta = "resta";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stato);
    // Cleared for each case, so the expectation sees only what that one state showed.
    etichetta.clear();
    controllo.cambia(c.stato);
    if (c.testo)
      EXPECT_EQ(etichetta, std::vector<std::string>{c.testo});
    else
      EXPECT_TRUE(etichetta.empty());
  }
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(barra.empty());
  EXPECT_EQ(registro.stato().risposta, "resta");
  EXPECT_FALSE(registro.stato().completata.has_value());
  EXPECT_FALSE(registro.stato().fineDati);
  // richiesteDimensioni records the size of every read the handler asks of the control.
  EXPECT_TRUE(controllo.richiesteDimensioni.empty()) << "nothing is read before state 12";
}

TEST_F(TrasferimentoRegistroTest, AnErrorIsReportedWithTheRegistersAdviceAndKeptForTheRequester) {
  const std::string certificato =
      "\r\n\r\nE' necessario installare il certificato di autorizzazione per l'accesso al server "
      "sicuro SERVIZI.EXAMPLE.IT.\r\nPer procedere alla reinstallazione, cercare nel sistema il "
      "file CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il file è assente dal "
      "sistema, contattare il servizio assistenza";
  struct Caso {
    long codice;
    std::string coda;  // what follows "code : text"
  };
  const Caso casi[] = {
      {12045, certificato},
      {12007, "\r\nProvare a cambiare le impostazioni del server Proxy da PROPRIETA' di INTERNET "
              "EXPLORER"},
      {12029, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    rt.clearRecord();
    etichetta.clear();
    // What a completed earlier request left behind.
    registro.stato() = StatoRichiesta{"resta", true, 0, true};
    controllo.codice = c.codice;
    controllo.info = "Testo del controllo";
    // State 11 is the error state: it sends one message box and no label text.
    controllo.cambia(11);
    ASSERT_EQ(rt.messages.size(), 1u);
    // For 12029 the expected text is just "Si è verificato un errore in trasmissione, 12029 :
    // Testo del controllo", with an empty tail.
    EXPECT_EQ(rt.messages[0].text, "Si è verificato un errore in trasmissione, " +
                                       std::to_string(c.codice) + " : Testo del controllo" + c.coda);
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    // completata must hold false, not be left empty.
    EXPECT_EQ(registro.stato().completata, false);
    EXPECT_FALSE(registro.stato().riuscita());
    EXPECT_EQ(registro.stato().codiceErrore, c.codice);
    EXPECT_EQ(registro.stato().risposta, "resta") << "an error leaves the reply alone";
    EXPECT_TRUE(etichetta.empty());
  }
  EXPECT_TRUE(barra.empty());
  EXPECT_TRUE(controllo.richiesteDimensioni.empty()) << "an error reads no reply";
}

TEST_F(TrasferimentoRegistroTest, TheReplyIsGatheredToItsEmptyPieceWithTheBarStandingFull) {
  struct Caso {
    const char* nome;
    std::vector<std::string> pezzi;
    std::string attesa;
  };
  // The first piece, "3072#" followed by 1019 x's, is 1024 characters long, the same as lungo.
  const std::string lungo(1024, 'x');
  const Caso casi[] = {
      // A leading length asks for a bar of three steps elsewhere; the register's has one.
      {"three pieces", {"3072#" + lungo.substr(5), lungo, "coda"}, "3072#" + lungo.substr(5) + lungo + "coda"},
      {"one piece", {"0#OK"}, "0#OK"},
      {"empty", {}, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    testing::ControlloScritto ctl;
    ctl.pezzi = c.pezzi;
    ctl.codice = 12029;  // a code left by an earlier error is not the reply's
    TrasferimentoRegistro r(ctl);
    std::vector<std::pair<int, int>> passi;
    r.mostraAvanzamento = [&](int v, int m) { passi.emplace_back(v, m); };
    ctl.setStateChanged([&](int s) { r.CambioStato(s); });
    // The state starts with code 12029 and not completed; state 12 must leave code 0 and completed
    // true whatever the control's own code says.
    r.stato() = StatoRichiesta{"", false, 12029, false};
    const int yieldPrima = rt.doEventsCount;

    // State 12 alone makes the handler read the reply.
    ctl.cambia(12);

    EXPECT_EQ(r.stato().risposta, c.attesa);
    EXPECT_EQ(r.stato().completata, true);
    EXPECT_EQ(r.stato().codiceErrore, 0);
    EXPECT_TRUE(r.stato().fineDati);
    // Every read asks for 1024 characters, the last one answering "".
    EXPECT_EQ(ctl.richiesteDimensioni, std::vector<std::size_t>(std::max<std::size_t>(c.pezzi.size(), 1) + 1, 1024));
    // The run time's doEvents count must grow by exactly the number of reads.
    EXPECT_EQ(rt.doEventsCount - yieldPrima, static_cast<int>(ctl.richiesteDimensioni.size()))
        << "one yield after every piece";
    ASSERT_FALSE(passi.empty());
    // However long the reply, every step reported is 1 of 1.
    for (const auto& passo : passi) EXPECT_EQ(passo, std::make_pair(1, 1));
    EXPECT_TRUE(rt.messages.empty());
  }
}

}  // namespace
}  // namespace vordan::documents
