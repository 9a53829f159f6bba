// More of the user's roads against an administration that drips, breaks off, frames its
// replies wrongly or answers with the wrong payload: the change of the operator's CIF mode
// in the dossier-choice window, whose list of the dossiers concerned is written to a file
// and loaded before anything is written centrally. A spoilt list is told in the program's
// own words, changes nothing in the central archive nor locally, and the change again, the
// administration mended, goes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "percorso.h"
#include "rete_difettosa.h"

namespace vordan::percorsi {
namespace {

constexpr const char* kForfait = PraticaForfaitDemo;
constexpr const char* kScaricoNonRiuscito =
    "Lo scarico dei dati necessari per la verifica della possibilità della variazione non è "
    "andato a buo fine.";
constexpr const char* kVariazioneRegistrata =
    "La registrazione presso gli archivi centrali della scelta della modalità di gestione dei "
    "Costi Indiretti di Funzionamento\r\nè stata effettuata con successo.";

// Nothing blocks the change: no dossier of the latest year rendered, none of the year
// before left unrendered.
Difetto nessunaPratica() {
  return {.tipo = Difetto::Payload, .trasforma = [](const std::string&) { return std::string("nessuna pratica"); }};
}

class CambioScelta : public ReteDifettosa {
 protected:
  // The operator works the flat-rate dossier, and the archive lets the change start.
  void SetUp() override {
    ReteDifettosa::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
    for (const PraticaDemo& p : praticheDemo())
      if (p.numPratica == kForfait) forfait = p;
    ASSERT_NO_FATAL_FAILURE(scarica(forfait));
    ASSERT_NO_FATAL_FAILURE(scegli(forfait));
    ASSERT_EQ(stato().gSceltaForfaitOperatore, "S") << ::testing::PrintToString(notizie());
  }
  void sbloccaVariazione() {
    difettoso->guasta("pratichea40annomax.jsp", nessunaPratica());
    difettoso->guasta("pratichenona40annoprec.jsp", nessunaPratica());
  }
  // The head-office shares chosen in the list and confirmed.
  void chiediQuoteSede() {
    inFinestra("Selezion", [](forms::Form& f) {
      scegliVoce(f, "CmbSceltaGestioneCIF", "Tramite Quote Parte");
      prova::clicca(f, "cmdConfer");
    });
    rispondi(DomandaVariazioneCif, forms::Answer::Yes);
    premiComando("cmdSelezion");
  }
  // The local choices: the operator's, the dossiers' and the change's scratch copy.
  std::string scelte() {
    std::string s = valore("SELECT ifnull(ForfaitCIF, '') FROM Operatore");
    for (const char* tabella : {"ConvenzioneSceltaCIFAnnualita", "VariazioneSceltaCIFAnnualita"})
      for (const auto& riga : righe(std::string("SELECT NumPratica, ifnull(ForfaitCIF, '') FROM ") + tabella + " ORDER BY 1"))
        s += std::string(" ") + tabella + ":" + ::testing::PrintToString(riga);
    return s;
  }

  // The administration mended, answering the new choice once written: the change is
  // registered and applied.
  void cambiaConArchivioSano() {
    difettoso->ripara();
    sbloccaVariazione();
    difettoso->guasta("leggisceltacifpratica.jsp",
                      {.tipo = Difetto::Payload, .trasforma = [](const std::string&) { return std::string("R"); }});
    rt.clearRecord();
    chiediQuoteSede();
    EXPECT_EQ(difettoso->richieste("scrivisceltacifconvenzioni.jsp"), 1);
    EXPECT_TRUE(mostrato(kVariazioneRegistrata)) << ::testing::PrintToString(notizie());
    EXPECT_EQ(valore("SELECT ForfaitCIF FROM Operatore"), "N");
    EXPECT_EQ(valore(std::string("SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica = '") +
                     kForfait + "'"),
              "N");
  }

  PraticaDemo forfait;
};

class CambioSceltaDifettoso : public CambioScelta, public ::testing::WithParamInterface<CasoScarico> {};
class CambioSceltaAnnullato : public CambioScelta {};

// The list of the dossiers the change concerns, its reply spoilt: the change stops with the
// download's message before the central write, every local choice stays, and the change
// again, the administration mended (and answering the new choice once written), is
// registered and applied.
TEST_P(CambioSceltaDifettoso, WritesNothingAndTheNextChangeIsRegistered) {
  const std::string prima = scelte();
  sbloccaVariazione();
  difettoso->guasta("pratichevariazionecif.jsp", GetParam().difetto);
  rt.clearRecord();
  chiediQuoteSede();
  EXPECT_EQ(difettoso->richieste("pratichevariazionecif.jsp"), 1);
  EXPECT_EQ(difettoso->richieste("scrivisceltacifconvenzioni.jsp"), 0) << ::testing::PrintToString(notizie());
  nessunSuccesso("Scelta registrata.");
  EXPECT_TRUE(mostrato(kScaricoNonRiuscito)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(scelte(), prima);
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "S");

  ASSERT_NO_FATAL_FAILURE(cambiaConArchivioSano());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, CambioSceltaDifettoso,
    ::testing::Values(
        kGocciolaRispostaBreve,
        kChiudeAMeta,
        kLunghezzaOltreIlCorpo,
        kLunghezzaPiuCortaDelCorpo,
        kStato500SenzaCorpo,
        kStato500ConPagina,
        kStato404ConTesto,
        kPayloadVuoto,
        kPayloadTroncato,
        kPayloadTroncatoAFineRiga,
        kPayloadPrecedente),
    nomeDelCaso);

// The list dripping, the user presses Annulla while it comes: the change ends with one
// message, nothing is written, and the change again, the administration mended, is
// registered.
TEST_F(CambioSceltaAnnullato, AnnullaWhileTheListDripsWritesNothingAndTheNextChangeWorks) {
  const std::string prima = scelte();
  sbloccaVariazione();
  difettoso->guasta("pratichevariazionecif.jsp", {.tipo = Difetto::Gocciola, .msPerByte = 50});
  inFinestra("Selezion", [this](forms::Form& f) {
    difettoso->allArrivo("pratichevariazionecif.jsp", [&f] { prova::clicca(f, "cmdAnnul"); });
    scegliVoce(f, "CmbSceltaGestioneCIF", "Tramite Quote Parte");
    rt.clearRecord();
    prova::clicca(f, "cmdConfer");
  });
  rispondi(DomandaVariazioneCif, forms::Answer::Yes);
  premiComando("cmdSelezion");
  const std::vector<std::string> messaggi = notizie();
  ASSERT_FALSE(messaggi.empty());
  EXPECT_EQ(std::vector<std::string>(messaggi.begin() + 1, messaggi.end()),
            std::vector<std::string>{"Variazione della modalità di gestione dei CIF: Operazione annullata."});
  EXPECT_EQ(difettoso->richieste("scrivisceltacifconvenzioni.jsp"), 0);
  EXPECT_EQ(scelte(), prima);

  difettoso->ripara();
  difettoso->allArrivo("pratichevariazionecif.jsp", [] {});
  ASSERT_NO_FATAL_FAILURE(cambiaConArchivioSano());
}

}  // namespace
}  // namespace vordan::percorsi
