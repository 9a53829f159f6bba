// The operator changes how indirect running costs are handled, on the demo as it comes:
// from the flat rate to the head-office shares in the dossier-choice window, then back.
// Each change passes the archive's checks, is written centrally and kept locally, and the
// archive, asked afterwards, holds the choice the program sent; the demo's archive keeps it
// across a restart of its services, so the next start finds the two choices in line, and a
// dossier downloaded after the change brings the choice registered, not the fixture's.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "avvisi_avvio.h"
#include "comandi_form.h"
#include "core/stato_globale.h"
#include "percorso.h"
#include "pratica_demo.h"

namespace vordan::percorsi {
namespace {

constexpr const char* kForfait = PraticaForfaitDemo;  // the dossier whose directive asks for the choice

const std::string kDomanda =
    "Variazione della modalità di gestione dei CIF: La scelta della modalità di gestione dei "
    "Costi Indiretti di funzionamento è stata variata,\r\n"
    "Confermando l'operazione verranno effettuate le verifiche necessarie sui dati presenti "
    "nell'archivio locale e quelli presenti nella base dati centralizzata.\r\n"
    "Se non verrà rilevata alcuna anomalia il valore della nuova scelta verrà registrato in "
    "entrambi gli archivi e applicato per tutte le pratiche che rientrano nella annualità più "
    "recente\r\n"
    "Procedere con l'aggiornamento?";
const std::string kRegistrata =
    "Modalità gestione CIF - Scelta registrata.: La registrazione presso gli archivi centrali "
    "della scelta della modalità di gestione dei Costi Indiretti di Funzionamento\r\n"
    "è stata effettuata con successo.\r\n"
    "Il criterio appena impostato verrà applicato a tutte le pratiche che prevedono la scelta "
    "della modalità di gestione CIF\r\n"
    "(parte delle direttive appartenenti alla nuova programmazione).";

// The demo installed, the flat-rate dossier downloaded, and `lavoro` (downloaded too) the
// working dossier.
class SceltaCifDaVariare : public Percorso {
 protected:
  void preparaPratica(const char* numero) {
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
    ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo(kForfait)));
    const PraticaDemo lavoro = praticaDemo(numero);
    if (lavoro.numPratica != kForfait) {
      ASSERT_NO_FATAL_FAILURE(scarica(lavoro));
    }
    ASSERT_NO_FATAL_FAILURE(scegli(lavoro));
  }

  // The choice `voce` picked in the window's list and confirmed, the change confirmed.
  void cambiaIn(const std::string& voce) {
    inFinestra("Selezion", [voce](forms::Form& f) {
      ASSERT_NO_FATAL_FAILURE(scegliVoce(f, "CmbSceltaGestioneCIF", voce));
      prova::clicca(f, "cmdConfer");
    });
    rispondi(DomandaVariazioneCif, forms::Answer::Yes);
    rt.clearRecord();
    premiComando("cmdSelezion");
  }

  // The operator's choice and the flat-rate dossier's, as kept locally.
  std::string sceltaLocale() {
    return valore("SELECT ForfaitCIF FROM Operatore") + " " +
           valore(std::string("SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica = '") +
                  kForfait + "'");
  }

  // The operator's flag and the flat-rate dossier's code, as the archive answers them now.
  std::string sceltaCentrale() {
    httplib::Client client("127.0.0.1", server->porta());
    const auto chiedi = [&](const std::string& route, const std::string& parametri) {
      const auto r = client.Post(("/fp/procedure/TM5800/" + route).c_str(),
                                 "gruppo=A&codice=1234" + parametri, "application/x-www-form-urlencoded");
      return r ? r->body : std::string("(no reply)");
    };
    return chiedi("leggiflagsceltacif.jsp", "&anno=2001") + " " +
           chiedi("leggisceltacifpratica.jsp", std::string("&pratica=") + kForfait);
  }
};

// The working dossier is the parameter; the flat-rate dossier is in the database either way.
class VariazioneCif : public SceltaCifDaVariare, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    SceltaCifDaVariare::SetUp();
    ASSERT_NO_FATAL_FAILURE(preparaPratica(GetParam()));
  }
};

TEST_P(VariazioneCif, TheChoiceChangesOneWayAndBackAndTheArchiveKeepsIt) {
  ASSERT_EQ(sceltaLocale(), "S S");
  ASSERT_EQ(sceltaCentrale(), "S F");

  ASSERT_NO_FATAL_FAILURE(cambiaIn("Tramite Quote Parte Sede-Organismo"));
  EXPECT_EQ(notizie(), (std::vector<std::string>{kDomanda, kRegistrata}));
  EXPECT_EQ(sceltaLocale(), "N N");
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
  EXPECT_EQ(sceltaCentrale(), "N R");

  ASSERT_NO_FATAL_FAILURE(cambiaIn("Tramite forfetizzazione CIF."));
  EXPECT_EQ(notizie(), (std::vector<std::string>{kDomanda, kRegistrata}));
  EXPECT_EQ(sceltaLocale(), "S S");
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "S");
  EXPECT_EQ(sceltaCentrale(), "S F");
}

INSTANTIATE_TEST_SUITE_P(Pratica, VariazioneCif, ::testing::Values("2001/0203", "2001/0405"),
                         [](const auto& info) { return praticaDemo(info.param).nome(); });

// The stand-in as the demo runs it, its CIF choice kept in the demo folder, restarted
// between two runs of the program, as every start of the demo restarts it.
class SceltaCifConservata : public SceltaCifDaVariare {
 protected:
  void SetUp() override {
    SceltaCifDaVariare::SetUp();
    ASSERT_NO_FATAL_FAILURE(avviaStandin(argomentiDemo()));
    ASSERT_NO_FATAL_FAILURE(preparaPratica(kForfait));
  }
  std::vector<std::string> argomentiDemo() const {
    return {"--stato", (demo() / "standin-stato.txt").string()};
  }
  // What a start shows when its check finds the two choices in line.
  static std::vector<std::string> avvisiInLinea() {
    std::vector<std::string> avvisi = ControlloDatiCorsi;
    avvisi.insert(avvisi.end(), ControlloSceltaCIF.begin(), ControlloSceltaCIF.end());
    return avvisi;
  }
};

TEST_F(SceltaCifConservata, AChangedChoiceIsFoundInLineAfterTheServicesRestart) {
  ASSERT_NO_FATAL_FAILURE(cambiaIn("Tramite Quote Parte Sede-Organismo"));
  ASSERT_EQ(sceltaCentrale(), "N R");

  ASSERT_NO_FATAL_FAILURE(avviaStandin(argomentiDemo()));
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  // The start checks the choice with the archive and finds it in line: no question, and
  // the working dossier is loaded, not held back until the choice is confirmed again.
  EXPECT_EQ(notizie(), avvisiInLinea());
  EXPECT_EQ(sceltaLocale(), "N N");
  EXPECT_EQ(sceltaCentrale(), "N R");
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
  EXPECT_EQ(stato().gNumPratica, kForfait);
  EXPECT_TRUE(stato().gPraticaCaricata);
}

// After the change, a download brings the choice the archive now holds: the program finds
// it equal to its own, warns of no inconsistency, and the next start finds the two in line.
TEST_F(SceltaCifConservata, ADownloadAfterAChangedChoiceBringsTheChoiceRegistered) {
  ASSERT_NO_FATAL_FAILURE(cambiaIn("Tramite Quote Parte Sede-Organismo"));
  ASSERT_EQ(sceltaCentrale(), "N R");

  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo("2001/0405")));
  EXPECT_EQ(notizie(), std::vector<std::string>{"Rilascio pratiche: Pratica acquisita correttamente."});
  EXPECT_EQ(sceltaLocale(), "N N");

  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(notizie(), avvisiInLinea());
  EXPECT_EQ(sceltaLocale(), "N N");
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
}

}  // namespace
}  // namespace vordan::percorsi
