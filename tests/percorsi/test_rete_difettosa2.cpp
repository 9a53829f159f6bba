// More of the user's roads against an administration that drips, breaks off, frames its
// replies wrongly or answers with the wrong payload: the operator's first CIF choice. Each
// failed request is told in the program's own words, stores no choice, leaves the window
// usable, and the next attempt, the administration mended, goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "percorso.h"
#include "principale/main_comandi.h"
#include "server_difettoso.h"
#include "transmission/frm_inet.h"

namespace vordan::percorsi::rete2 {
namespace {

struct CasoRete {
  const char* nome;
  Difetto difetto;
};

void PrintTo(const CasoRete& c, std::ostream* os) { *os << c.nome; }
std::string nomeDelCaso(const ::testing::TestParamInfo<CasoRete>& info) { return info.param.nome; }

class ReteDifettosa2 : public Percorso, public ::testing::WithParamInterface<CasoRete> {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    difettoso.emplace(server->indirizzo());
    // Every address at the faulty administration; limits of a few seconds, so that a
    // dripping reply ends well inside the test's time.
    const fs::path ini = demo() / "Vordan.INI";
    std::string testo = testing::readBytes(ini);
    testo = std::regex_replace(testo, std::regex(server->indirizzo()), difettoso->indirizzo());
    testo = std::regex_replace(testo, std::regex("\\[CONNESSIONE\\]"),
                               "[CONNESSIONE]\r\nTempoLimiteRichiesta=3\r\nTempoMassimoRichiesta=4");
    testing::writeBytes(ini, testo);
  }
  void TearDown() override {
    difettoso.reset();
    Percorso::TearDown();
  }

  // No message holds an empty server error, nor any of `successi`; at least one was shown.
  void nessunSuccessoNeMessaggioVuoto(const std::vector<std::string>& messaggi,
                                      const std::vector<std::string>& successi) {
    EXPECT_FALSE(messaggi.empty());
    for (const std::string& m : messaggi) {
      for (const std::string& s : successi) EXPECT_EQ(m.find(s), std::string::npos) << m;
      // The server's words quoted in a message are never nothing.
      const std::string citato = "il seguente messaggio di errore:";
      const auto da = m.find(citato);
      if (da == std::string::npos) continue;
      const auto fine = m.find("Controllare i dati immessi", da);
      EXPECT_NE(m.substr(da + citato.size(), fine == std::string::npos ? std::string::npos : fine - da - citato.size())
                    .find_first_not_of(" \r\n"),
                std::string::npos)
          << m;
    }
  }

  std::optional<ServerDifettoso> difettoso;
};

// The faults each reply below is tried with.
const CasoRete kGocciola{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 50}};
const CasoRete kChiudeAMeta{"ChiudeAMeta", {.tipo = Difetto::ChiudiAMeta}};
const CasoRete kLunghezzaOltreIlCorpo{"LunghezzaOltreIlCorpo", {.tipo = Difetto::LunghezzaLunga}};
const CasoRete kLunghezzaPiuCortaDelCorpo{"LunghezzaPiuCortaDelCorpo", {.tipo = Difetto::LunghezzaCorta}};
const CasoRete kStato500SenzaCorpo{"Stato500SenzaCorpo", {.tipo = Difetto::Stato, .stato = 500}};
const CasoRete kStato500ConPagina{"Stato500ConPagina", {.tipo = Difetto::Stato, .stato = 500, .corpo = "<html><body>Internal error</body></html>"}};
const CasoRete kStato404ConTesto{"Stato404ConTesto", {.tipo = Difetto::Stato, .stato = 404, .corpo = "Not Found"}};
const CasoRete kPayloadVuoto{"PayloadVuoto", {.tipo = Difetto::Payload, .trasforma = [](const std::string&) { return std::string(); }}};
const CasoRete kPayloadPrecedente{"PayloadPrecedente", {.tipo = Difetto::Precedente}};

// --- The first CIF choice from the download menu.

constexpr const char* kSceltaNonVerificabile = "Operazione di verifica sugli archivi centrali non effettuabile, ritentare";

class PrimaSceltaCifDifettosa : public ReteDifettosa2 {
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
    EXPECT_EQ(sceltaLocale(), "") << ::testing::PrintToString(dopoGuasto);

    difettoso->ripara();
    rt.clearRecord();
    prova::clicca(f, "cmdSceltaGestioneCIF");
  });
  comandi::cmdRilascio();
  EXPECT_GE(difettoso->richieste("leggiflagsceltacif.jsp"), 2);
  nessunSuccessoNeMessaggioVuoto(dopoGuasto, {"Scelta registrata."});
  EXPECT_TRUE(std::any_of(dopoGuasto.begin(), dopoGuasto.end(), [](const std::string& m) {
    return m.find(kSceltaNonVerificabile) != std::string::npos;
  })) << ::testing::PrintToString(dopoGuasto);
  EXPECT_EQ(sceltaLocale(), "S") << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, PrimaSceltaCifDifettosa,
    ::testing::Values(kGocciola, kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo,
                      kStato500SenzaCorpo, kStato500ConPagina, kPayloadVuoto, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi::rete2

namespace vordan::percorsi::rete2 {
namespace {

// --- The upload of the working dossier's transmission file.

constexpr const char* kInvioRiuscito = "Operazione ultimata con successo.";

class InvioDifettoso : public ReteDifettosa2 {
 protected:
  void invia() {
    inFinestra("frmInet", [](forms::Form& f) {
      digita(f, "txFrom", "segreteria@valmora.it");
      prova::clicca(f, "Cmd_Send");
    });
    transmission::MostraInvioDati();
  }
  std::string diario() { return valore("SELECT count(*) FROM DiarioTrasmissioni"); }
};

// The upload's reply spoilt: no success is told, nothing is written in the diary, the
// server's words are never an empty quote, and the upload again, the administration
// mended, is told as done and written in the diary.
TEST_P(InvioDifettoso, ToldAsNotDoneWritesNoDiaryAndTheNextUploadWorks) {
  const PraticaDemo p = praticheDemo().front();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
  const std::string prima = diario();
  difettoso->guasta("allegati_fp_upload", GetParam().difetto);
  rt.clearRecord();
  invia();
  EXPECT_EQ(difettoso->richieste("allegati_fp_upload"), 1);
  nessunSuccessoNeMessaggioVuoto(notizie(), {kInvioRiuscito});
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
    ::testing::Values(kGocciola, kChiudeAMeta, kLunghezzaOltreIlCorpo, kStato500SenzaCorpo, kStato500ConPagina, kStato404ConTesto, kPayloadVuoto,
                      kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi::rete2
