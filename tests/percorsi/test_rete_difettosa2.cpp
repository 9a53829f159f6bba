// More of the user's roads against an administration that drips, breaks off, frames its
// replies wrongly or answers with the wrong payload: the operator's first CIF choice and the
// upload of a transmission file. Each
// failed request is told in the program's own words, stores nothing, leaves the window
// usable, and the next attempt, the administration mended, goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "percorso.h"
#include "rete_difettosa.h"

namespace vordan::percorsi {
namespace {

// --- The first CIF choice from the download menu.

constexpr const char* kSceltaNonVerificabile = "Operazione di verifica sugli archivi centrali non effettuabile, ritentare";

class PrimaSceltaCifDifettosa : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  std::string sceltaLocale() { return valore("SELECT ifnull(ForfaitCIF, '') FROM Operatore"); }
};

// The central flag read for the first choice, its reply spoilt: the check is told as not
// done, no choice is stored, and in the same menu, the administration mended, the choice
// the archive holds ("S") is taken.
TEST_P(PrimaSceltaCifDifettosa, StoresNoChoiceAndTheMenuTakesItOnceMended) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_EQ(sceltaLocale(), "");
  std::vector<std::string> dopoGuasto;
  inFinestra("TipoScaricoPratica", [this, &dopoGuasto](forms::Form& f) {
    difettoso->guasta("leggiflagsceltacif.jsp", GetParam().difetto);
    rt.clearRecord();
    prova::clicca(f, "cmdSceltaGestioneCIF");
    dopoGuasto = notizie();
    nessunSuccesso("Scelta registrata.");
    EXPECT_EQ(sceltaLocale(), "") << ::testing::PrintToString(dopoGuasto);

    difettoso->ripara();
    rt.clearRecord();
    prova::clicca(f, "cmdSceltaGestioneCIF");
  });
  premiComando("cmdRilascio");
  EXPECT_GE(difettoso->richieste("leggiflagsceltacif.jsp"), 2);
  EXPECT_TRUE(std::any_of(dopoGuasto.begin(), dopoGuasto.end(), [](const std::string& m) {
    return m.find(kSceltaNonVerificabile) != std::string::npos;
  })) << ::testing::PrintToString(dopoGuasto);
  EXPECT_EQ(sceltaLocale(), "S") << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, PrimaSceltaCifDifettosa,
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo,
                      kStato500SenzaCorpo, kStato500ConPagina, kPayloadVuoto, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// --- The upload of the working dossier's transmission file.

constexpr const char* kInvioRiuscito = "Operazione ultimata con successo.";

class InvioDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  void invia() {
    inFinestra("frmInet", [](forms::Form& f) {
      digita(f, "txFrom", "segreteria@valmora.it");
      prova::clicca(f, "Cmd_Send");
    });
    apriInvioSenzaComando();
  }
  std::string diario() { return valore("SELECT count(*) FROM DiarioTrasmissioni"); }
};

// The upload's reply spoilt: no success is told, nothing is written in the diary, and the
// upload again, the administration mended, is told as done and written in the diary.
TEST_P(InvioDifettoso, ToldAsNotDoneWritesNoDiaryAndTheNextUploadWorks) {
  const PraticaDemo p = praticheDemo().front();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
  const std::string prima = diario();
  difettoso->guasta("allegati_fp_upload", GetParam().difetto);
  rt.clearRecord();
  invia();
  EXPECT_EQ(difettoso->richieste("allegati_fp_upload"), 1);
  nessunSuccesso(kInvioRiuscito);
  EXPECT_EQ(diario(), prima);

  difettoso->ripara();
  rt.clearRecord();
  invia();
  EXPECT_TRUE(mostrato(kInvioRiuscito)) << ::testing::PrintToString(notizie());
  EXPECT_NE(diario(), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, InvioDifettoso,
    // A length short of the body frames a shorter reply that still holds the server's words
    // of success: the program cannot tell it from a sound one.
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kStato500SenzaCorpo, kStato500ConPagina, kStato404ConTesto, kPayloadVuoto,
                      kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi
