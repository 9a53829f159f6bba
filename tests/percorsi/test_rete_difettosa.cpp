// The user's roads against an administration that drips, breaks off, frames its replies
// wrongly or answers with the wrong payload: each failed request is told in the program's
// own words, leaves nothing stored half-way and the window usable, and the next attempt,
// the administration mended, goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "percorso.h"
#include "rete_difettosa.h"

namespace vordan::percorsi {
namespace {

class ScaricoDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  // What the dossier download leaves of `p` and of the reference tables.
  std::string lasciato(const PraticaDemo& p) {
    std::string s = valore("SELECT count(*) FROM Corsi WHERE NumPratica = '" + p.numPratica + "'");
    for (const char* tabella : {"Asse", "Misura", "Azione", "Comuni", "Direttiva", "ModPag", "TipoGiustif",
                                "VociSpesa", "SottoVociSpesa", "VociSpesaDirettiva"})
      s += std::string(" ") + tabella + "=" + valore(std::string("SELECT count(*) FROM ") + tabella);
    return s;
  }
};

// The own dossier's download, its reply spoilt: the dossier is not taken as loaded, the
// reference tables that come with it stay as they were, and the download again, the
// administration mended, loads it whole.
TEST_P(ScaricoDifettoso, LeavesNothingHalfLoadedAndTheNextDownloadWorks) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const PraticaDemo p = praticheDemo().front();
  const std::string prima = lasciato(p);
  difettoso->guasta("datipratiche.jsp", GetParam().difetto);
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_EQ(difettoso->richieste("datipratiche.jsp"), 1);
  nessunSuccessoNeMessaggioVuoto("Pratica acquisita correttamente.");
  EXPECT_EQ(lasciato(p), prima) << ::testing::PrintToString(notizie());

  difettoso->ripara();
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_TRUE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM Corsi WHERE NumPratica = '" + p.numPratica + "'"),
            std::to_string(recordFixture(p, "datipratiche.txt", "corsi.txt").size()));
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, ScaricoDifettoso,
    ::testing::Values(
        CasoScarico{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 20}},
        kChiudeAMeta,
        kLunghezzaOltreIlCorpo,
        kLunghezzaPiuCortaDelCorpo,
        kStato500SenzaCorpo,
        kStato500ConPagina,
        kStato404ConTesto,
        CasoScarico{"Stato302", {.tipo = Difetto::Stato, .stato = 302}},
        kPayloadVuoto,
        kPayloadTroncato,
        kPayloadTroncatoAFineRiga,
        kPayloadSenzaUnRecord,
        kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// The first start with the version service or the operator's data spoilt: the start-up
// says so in its own words and no empty server error; the version check's failure lets the
// start go on.
class AvvioDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {};

TEST_P(AvvioDifettoso, TheVersionCheckFailsInWordsAndTheStartGoesOn) {
  difettoso->guasta("versione.jsp", GetParam().difetto);
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  EXPECT_GE(difettoso->richieste("versione.jsp"), 1);
  EXPECT_TRUE(mostrato("Si è verificato un errore durante la verifica della Versione utilizzata."))
      << ::testing::PrintToString(notizie());
  for (const std::string& m : notizie()) {
    const auto vuoto = m.find("Errore restituito dal Server");
    EXPECT_TRUE(vuoto == std::string::npos || m.find_first_not_of(" :\r\n", vuoto + 28) != std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AvvioDifettoso,
    ::testing::Values(
        CasoScarico{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 400}},
        kChiudeAMeta,
        kStato500SenzaCorpo,
        kPayloadVuoto),
    nomeDelCaso);

// A reply that still holds both versions, cut after them, followed by megabytes or
// dripping to its end just inside the time allowed, gives its verdict, and the start goes on.
class VersioneLeggibile : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {};

TEST_P(VersioneLeggibile, TheVersionCheckReadsWhatCame) {
  difettoso->guasta("versione.jsp", GetParam().difetto);
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  EXPECT_TRUE(mostrato("La presente versione dell'applicativo ( 3.6.5 )")) << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, VersioneLeggibile,
    ::testing::Values(
        kPayloadTroncato,
        // Some 125 bytes with their head, 22 ms apart: under 3 of the 4 seconds allowed.
        CasoScarico{"GocciolaSottoIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 22}},
        CasoScarico{"PayloadEnorme", {.tipo = Difetto::Payload, .trasforma = [](const std::string& s) { return s + std::string(3u << 20, 'x'); }}}),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

const PraticaDemo& praticaConCommittenti() {
  static const PraticaDemo pratica = [] {
    for (const PraticaDemo& p : praticheDemo())
      if (!recordFixture(p, "daticommittenti.txt", "AziendeCorsi.txt").empty()) return p;
    throw std::logic_error("no demo dossier with client companies");
  }();
  return pratica;
}

// The client companies that come with a dossier, their reply spoilt: the dossier says they
// are missing, none is stored nor marked as downloaded, and the download again, the
// administration mended, brings them all.
class CommittentiDifettosi : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  std::string aziende(const PraticaDemo& p) {
    return valore("SELECT count(*) FROM AziendeCorsi WHERE NumPratica = '" + p.numPratica + "'") + "/" +
           valore("SELECT count(*) FROM ScaricoAziendeCorsi WHERE NumPratica = '" + p.numPratica + "'");
  }
};

TEST_P(CommittentiDifettosi, StoresNoneAndTheNextDownloadBringsThemAll) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const PraticaDemo& p = praticaConCommittenti();
  difettoso->guasta("daticommittenti.jsp", GetParam().difetto);
  rt.clearRecord();
  istruisciScarico(p);
  // The previous reply in their place makes the dossier one of an earlier version: the
  // program offers the list again for its update, which the user leaves with Esci.
  if (std::string(GetParam().nome) == "PayloadPrecedente") {
    istruisciPosta();
    inFinestra("FrmListPrat", [](forms::Form& f) { prova::clicca(f, "Command1"); });
  }
  premiComando("cmdRilascio");
  EXPECT_EQ(difettoso->richieste("daticommittenti.jsp"), 1);
  nessunSuccessoNeMessaggioVuoto("Pratica acquisita correttamente.");
  EXPECT_TRUE(mostrato("Si è verificato un errore durante lo scarico dei dati relativi alla Formazione Diretta."))
      << ::testing::PrintToString(notizie());
  EXPECT_EQ(aziende(p), "0/0");

  difettoso->ripara();
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_TRUE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(aziende(p), std::to_string(recordFixture(p, "daticommittenti.txt", "AziendeCorsi.txt").size()) + "/1");
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, CommittentiDifettosi,
    ::testing::Values(
        CasoScarico{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 40}},
        kChiudeAMeta,
        kLunghezzaPiuCortaDelCorpo,
        kStato500ConPagina,
        kStato404ConTesto,
        kPayloadVuoto,
        kPayloadTroncato,
        kPayloadTroncatoAFineRiga,
        kPayloadSenzaUnRecord,
        kPayloadPrecedente),
    nomeDelCaso);

// The refresh of the course data, its reply spoilt: no success is told, the codes already
// there stay, and the refresh again, the administration mended, fills every activity.
class AggiornamentoDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  void aggiorna() {
    rispondi("Procedere con l'aggiornamento?", forms::Answer::Yes);
    inFinestra("TipoScaricoPratica", [](forms::Form& f) { prova::clicca(f, "CmdCompletaDatiCorso"); });
    inFinestra("FrmListPratAggiorna", [](forms::Form& f) { prova::clicca(f, "CmdScar"); });
    premiComando("cmdRilascio");
  }
  Righe codici() { return righe("SELECT IdAttivita, CodPercorso, TipoRapporto FROM Corsi ORDER BY 1"); }
};

TEST_P(AggiornamentoDifettoso, ToldAsNotDoneLeavesTheCodesAndTheNextRefreshWorks) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const PraticaDemo p = praticheDemo().front();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  const Righe prima = codici();
  difettoso->guasta("aggiornadaticorsi.jsp", GetParam().difetto);
  rt.clearRecord();
  aggiorna();
  EXPECT_EQ(difettoso->richieste("aggiornadaticorsi.jsp"), 1);
  nessunSuccessoNeMessaggioVuoto("L'aggiornamento è stato effettuato");
  EXPECT_EQ(codici(), prima);

  difettoso->ripara();
  rt.clearRecord();
  aggiorna();
  EXPECT_TRUE(mostrato("L'aggiornamento è stato effettuato per tutte le attività che lo richiedevano."))
      << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AggiornamentoDifettoso,
    ::testing::Values(
        CasoScarico{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 20}},
        kChiudeAMeta,
        kLunghezzaPiuCortaDelCorpo,
        kStato500SenzaCorpo,
        kStato404ConTesto,
        kPayloadVuoto,
        kPayloadTroncato,
        kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi
