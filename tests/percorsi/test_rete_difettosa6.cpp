// The version check of the main window's command against an administration that drips,
// breaks off, frames its reply wrongly or answers with the wrong payload: each failed check
// is told in the program's own words, never as an empty server error nor as a verdict on
// versions that did not come; the window stays usable, and the next click, the
// administration mended, gives the version's verdict.
#include <QWidget>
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

constexpr const char* kDomanda = "Confermando l'operazione verrà effettuata la verifica della versione";
// The demo administration's latest version is the program's own.
constexpr const char* kAggiornata = "La presente versione dell'applicativo ( 3.6.5 ) è aggiornata alla versione piu' recente.";

class VerificaVersioneDifettosa : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  void verifica() {
    rispondi(kDomanda, forms::Answer::Yes);
    premiComando("cmdInfo");
  }
  // Any message about the versions, right or wrong.
  bool verdetto() const {
    for (const char* inizio : {"La presente versione dell'applicativo", "E' disponibile una versione"})
      if (mostrato(inizio)) return true;
    return false;
  }
};

TEST_P(VerificaVersioneDifettosa, ToldInWordsAndTheNextClickGivesTheVerdict) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const int richiestePrima = difettoso->richieste("versione.jsp");
  difettoso->guasta("versione.jsp", GetParam().difetto);
  rt.clearRecord();
  verifica();
  EXPECT_EQ(difettoso->richieste("versione.jsp"), richiestePrima + 1);
  nessunSuccessoNeMessaggioVuoto(kAggiornata);
  // The question, then the failure told in words.
  EXPECT_GE(notizie().size(), 2u) << ::testing::PrintToString(notizie());
  EXPECT_FALSE(verdetto()) << ::testing::PrintToString(notizie());
  EXPECT_FALSE(rt.hourglass());
  EXPECT_TRUE(principale().control<QWidget>("cmdInfo")->isEnabled());

  difettoso->ripara();
  rt.clearRecord();
  verifica();
  // The question and the verdict, nothing left over from the failed check.
  EXPECT_EQ(notizie().size(), 2u) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(mostrato(kAggiornata)) << ::testing::PrintToString(notizie());
  EXPECT_FALSE(rt.hourglass());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, VerificaVersioneDifettosa,
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo,
                      kStato500SenzaCorpo, kStato500ConPagina, kStato404ConTesto, kPayloadVuoto,
                      kPayloadTroncatoAFineRiga),
    nomeDelCaso);

// A reply cut after both versions (by the payload or by a length short of the body, which
// frames a whole reply), or without a record line it never had, still holds the versions:
// the verdict is given from them. So does the previous reply this administration gave,
// which was the start's own version check.
class VerificaVersioneLeggibile : public VerificaVersioneDifettosa {};

TEST_P(VerificaVersioneLeggibile, TheVerdictComesFromWhatCame) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  difettoso->guasta("versione.jsp", GetParam().difetto);
  rt.clearRecord();
  verifica();
  EXPECT_TRUE(mostrato(kAggiornata)) << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, VerificaVersioneLeggibile,
    ::testing::Values(kLunghezzaPiuCortaDelCorpo, kPayloadTroncato, kPayloadSenzaUnRecord, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi
