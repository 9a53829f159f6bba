// The last roads against an administration that drips, breaks off, frames its replies
// wrongly or answers with the wrong payload: the operator-data update from the main
// window, the start-up filling of the per-dossier CIF choices, and the support request.
// Each failed request is told in the program's own words, stores nothing half-way, leaves
// the window usable, and the next attempt, the administration mended, goes through.
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "percorso.h"
#include "platform/forms/runtime.h"
#include "principale/main_finestra.h"
#include "rete_difettosa.h"

namespace vordan::percorsi {
namespace {

// --- The operator-data update from the main window.

constexpr const char* kAggiornamentoCompletato = "Aggiornamento per il A-1234 completato.";

class AggiornamentoDaMain : public ReteDifettosa {
 protected:
  // The main window's update command, the connection's notice confirmed; true when it ended
  // the program (a done update).
  bool aggiornaDaMain() {
    rispondi("Attivazione collegamento con Internet.", forms::Answer::OK);
    inFinestra("frmMailAggInst", [](forms::Form& m) {
      prova::scrivi(m, "txtEmail", "segreteria@valmora.it");
      prova::clicca(m, "imgConferma");
    });
    try {
      premiComando("cmdAggInst");
    } catch (const forms::EndProgram&) {
      return true;
    }
    return false;
  }
};

// The failures the harness reports of a click on the main window's command `pulsante`
// now, each as its message, "fatal: " before it for one that ends the step.
std::vector<std::string> fallimentiDelClic(Percorso& percorso, const char* pulsante) {
  ::testing::TestPartResultArray esiti;
  {
    const ::testing::ScopedFakeTestPartResultReporter intercetta(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &esiti);
    percorso.premiComando(pulsante);
  }
  std::vector<std::string> fallimenti;
  for (int i = 0; i < esiti.size(); ++i) {
    const ::testing::TestPartResult& esito = esiti.GetTestPartResult(i);
    fallimenti.push_back((esito.fatally_failed() ? "fatal: " : "") + std::string(esito.message()));
  }
  return fallimenti;
}

// A road can only press what the user can: a command the main window hides (the chart of
// the developer mode) or disables (every one, while the update waits for the
// administration) fails the case, and the click does nothing.
TEST_F(AggiornamentoDaMain, ACommandHiddenOrDisabledCannotBePressed) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  struct Clic {
    const char* pulsante;
    const char* motivo;
    std::vector<std::string> fallimenti;
  };
  std::vector<Clic> clic;
  clic.push_back({"cmdGrafico", "hidden", fallimentiDelClic(*this, "cmdGrafico")});
  difettoso->allArrivo("operatore.jsp", [&] {
    clic.push_back({"cmdQP", "disabled", fallimentiDelClic(*this, "cmdQP")});
  });
  rt.clearRecord();
  EXPECT_TRUE(aggiornaDaMain()) << ::testing::PrintToString(notizie());
  ASSERT_EQ(clic.size(), 2u);
  for (const Clic& c : clic) {
    EXPECT_EQ(c.fallimenti.size(), 1u) << c.pulsante << ": " << ::testing::PrintToString(c.fallimenti);
    if (c.fallimenti.size() != 1u) continue;
    const std::string& detto = c.fallimenti.front();
    EXPECT_EQ(detto.rfind("fatal: ", 0), 0u) << detto;
    EXPECT_NE(detto.find(c.pulsante), std::string::npos) << detto;
    EXPECT_NE(detto.find(c.motivo), std::string::npos) << detto;
  }
  for (const std::string& e : eventi()) EXPECT_NE(e, "[SelMetodoImp]");
}

class AggiornamentoOperatoreDifettoso : public AggiornamentoDaMain,
                                        public ::testing::WithParamInterface<CasoScarico> {
 protected:
  std::string operatoreEComponenti() {
    return ::testing::PrintToString(righe("SELECT * FROM Operatore")) +
           ::testing::PrintToString(righe("SELECT * FROM Componenti ORDER BY 1, 2, 3"));
  }
  bool fileLasciati() {
    for (const char* nome : {"oper.txt", "compo.txt", "$tmpFiles.tx1"})
      if (fs::exists(demo() / nome)) return true;
    return false;
  }
};

// The bundle's reply spoilt: the update is told as not done, the operator and its
// components stay as they were, no file of the bundle is left for a later start to load,
// the commands are usable, and the update again, the administration mended, goes through.
TEST_P(AggiornamentoOperatoreDifettoso, ChangesNothingAndTheNextUpdateGoesThrough) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const std::string prima = operatoreEComponenti();
  ASSERT_NE(valore("SELECT count(*) FROM Componenti"), "0");

  const int richiesteAllInstallazione = difettoso->richieste("operatore.jsp");
  difettoso->guasta("operatore.jsp", GetParam().difetto);
  rt.clearRecord();
  EXPECT_FALSE(aggiornaDaMain()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(difettoso->richieste("operatore.jsp"), richiesteAllInstallazione + 1);
  nessunSuccesso(kAggiornamentoCompletato);
  EXPECT_EQ(operatoreEComponenti(), prima);
  EXPECT_FALSE(fileLasciati());
  EXPECT_TRUE(principale().control<QWidget>("cmdAggInst")->isEnabled());

  difettoso->ripara();
  rt.clearRecord();
  EXPECT_TRUE(aggiornaDaMain()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(mostrato(kAggiornamentoCompletato)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(operatoreEComponenti(), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AggiornamentoOperatoreDifettoso,
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo,
                      kStato500SenzaCorpo, kStato500ConPagina, kStato404ConTesto, kPayloadVuoto, kPayloadTroncato,
                      kPayloadTroncatoAFineRiga, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// --- The support request.

constexpr const char* kAssistenzaRicevuta = "Richiesta di assistenza ricevuta";

class AssistenzaDifettosa : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  void invia(forms::Form& f) {
    prova::scrivi(f, "txtMittente", "segreteria@valmora.it");
    prova::scrivi(f, "txtNumTel", "0461 555 012");
    prova::scrivi(f, "TxtRif", "Ilaria Fenzo");
    prova::digita(f, "TxtProb", "La stampa non parte.\nNessun messaggio.");
    prova::clicca(f, "InviaMail");
  }
};

// The request's reply spoilt: no receipt is told, and in the same window, the
// administration mended, the request goes through.
TEST_P(AssistenzaDifettosa, ToldAsNotSentAndTheSameWindowSendsOnceMended) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  std::vector<std::string> dopoGuasto;
  inFinestra("frmEmail", [&](forms::Form& f) {
    difettoso->guasta("assistenza.jsp", GetParam().difetto);
    rt.clearRecord();
    invia(f);
    dopoGuasto = notizie();
    nessunSuccessoNeMessaggioVuoto(kAssistenzaRicevuta);

    difettoso->ripara();
    rt.clearRecord();
    invia(f);
    prova::clicca(f, "cmdEsci");
  });
  premiComando("cmdMailHelp");
  EXPECT_EQ(difettoso->richieste("assistenza.jsp"), 2) << ::testing::PrintToString(dopoGuasto);
  EXPECT_TRUE(mostrato(kAssistenzaRicevuta)) << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AssistenzaDifettosa,
    // The receipt is free text shown as it comes: an empty one, one cut short, another
    // request's text, or a status of 400 or more with a body free of an error mark, cannot
    // be told from a receipt.
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kStato500ConPagina),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// --- The start-up filling of the per-dossier CIF choices.

constexpr const char* kForfaitCif = "2001/0203";
constexpr const char* kAllineamentoFallito = "L'aggiornamento dei dati non è andato a buon fine.";

class AllineamentoCifDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  static PraticaDemo forfait() {
    for (const PraticaDemo& p : praticheDemo())
      if (p.numPratica == kForfaitCif) return p;
    return praticheDemo().front();
  }
  std::string scelte() {
    return ::testing::PrintToString(righe("SELECT NumPratica, ifnull(ForfaitCIF, '') FROM ConvenzioneSceltaCIFAnnualita")) +
           " ATS=" + valore("SELECT count(*) FROM PraticheATS");
  }
};

// The list of the central choices spoilt when the flat-rate dossier first comes: the
// program ends with its own words, no choice nor dossier without one is kept, and the next
// start, the administration mended, takes the archive's choice.
TEST_P(AllineamentoCifDifettoso, KeepsNoChoiceAndTheNextStartTakesTheArchivesOne) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  difettoso->guasta("leggisceltacifconvenzioni.jsp", GetParam().difetto);
  rt.clearRecord();
  bool finito = false;
  try {
    scarica(forfait());
    finito = !secondoAvvio();
  } catch (const forms::EndProgram&) {
    finito = true;
  }
  EXPECT_TRUE(finito) << ::testing::PrintToString(notizie());
  EXPECT_GE(difettoso->richieste("leggisceltacifconvenzioni.jsp"), 1);
  EXPECT_TRUE(mostrato(kAllineamentoFallito)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(scelte(), "{} ATS=0") << ::testing::PrintToString(notizie());

  difettoso->ripara();
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore(std::string("SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica = '") +
                   kForfaitCif + "'"),
            "S")
      << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AllineamentoCifDifettoso,
    // The list needs no end mark and may hold no dossier: an empty body (with a status of
    // 500 too, a complete reply) or a list short of a whole record reads as an archive that
    // holds fewer choices, and cannot be told from one.
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo,
                      kStato500ConPagina, kStato404ConTesto, kPayloadTroncato, kPayloadTroncatoAFineRiga,
                      kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi
