// Three more of the user's roads against an administration that drips, breaks off, frames
// its replies wrongly or answers with the wrong payload: the register's download of the
// office-check outcomes, the first start's operator service and installation number, and
// the reference tables that come with another lead operator's dossier. Each failed
// request is told in the program's own words, stores nothing half-way, leaves the window
// usable, and the next attempt, the administration mended, goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "documenti.h"
#include "percorso.h"
#include "rete_difettosa.h"

namespace vordan::percorsi {
namespace {

// --- The register's download of the office-check outcomes.

constexpr const char* kEsitiCaricati = "Caricamento Effettuato";
constexpr const char* kEsitiNonScaricati =
    "Lo scarico dei dati dei Giustificativi Verificati in Ufficio non è andato a buon fine";

std::string cifre(const std::string& data) {
  std::string c;
  for (char ch : data)
    if (ch != '/') c += ch;
  return c;
}

class EsitiDifettosi : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  // The first own dossier the offices checked.
  static PraticaDemo controllata() {
    for (const PraticaDemo& p : praticheDemo())
      if (!p.capofilaDiverso && !recordFixture(p, "giust_non_ammissibili.txt", "GiustificativiControllati.tx1").empty())
        return p;
    return praticheDemo().front();
  }
  std::string esiti() {
    return valore("SELECT count(*) FROM ElencoGiustif WHERE Verificato = 'S' OR Ammissibile IS NOT NULL");
  }
  void scaricaEsiti() {
    inFinestra("CercaDaMain", [this](forms::Form& registro) { scaricaEsitiNascosto(*this, registro); });
    premiComando("cmdGiustificativi");
  }
};

// The outcomes' reply spoilt: the download is told as not done, no document takes an
// outcome, and the download again, the administration mended, marks every examined one.
TEST_P(EsitiDifettosi, LoadsNoOutcomeAndTheNextDownloadLoadsThemAll) {
  const PraticaDemo p = controllata();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
  const auto controllati = recordFixture(p, "giust_non_ammissibili.txt", "GiustificativiControllati.tx1");
  ASSERT_FALSE(controllati.empty());
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    for (const auto& r : controllati) {
      std::string numero = r[2];
      std::replace(numero.begin(), numero.end(), '\'', ' ');
      ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro,
                                             {.tipo = r[1], .numero = numero, .data = cifre(r[4]), .descrizione = r[3],
                                              .fornitore = r[5], .codFisc = r[6], .imponibile = r[7], .iva = r[8]}));
    }
  });
  premiComando("cmdGiustificativi");
  ASSERT_EQ(esiti(), "0");

  difettoso->guasta("giust_non_ammissibili.jsp", GetParam().difetto);
  rt.clearRecord();
  scaricaEsiti();
  EXPECT_EQ(difettoso->richieste("giust_non_ammissibili.jsp"), 1);
  nessunSuccesso(kEsitiCaricati);
  EXPECT_TRUE(mostrato(kEsitiNonScaricati)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(esiti(), "0") << ::testing::PrintToString(notizie());

  difettoso->ripara();
  rt.clearRecord();
  scaricaEsiti();
  EXPECT_TRUE(mostrato(kEsitiCaricati)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(esiti(), std::to_string(controllati.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, EsitiDifettosi,
    // A bundle may end with an empty line as well as with "EOF": one cut at a line's end,
    // a record lost whole from it, or a length short of the body that cuts at a line's end,
    // cannot be told from a sound reply.
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kStato500SenzaCorpo, kStato500ConPagina,
                      kStato404ConTesto, kPayloadVuoto, kPayloadTroncato, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// --- The first start: the operator service.

class InstallazioneDifettosa : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  std::string operatori() {
    return valore("SELECT count(*) FROM Operatore") + "/" + valore("SELECT count(*) FROM Componenti");
  }
  bool fileOperatore() { return fs::exists(demo() / "oper.txt") || fs::exists(demo() / "compo.txt"); }
};

// The operator's data spoilt: the installation says so, nothing is confirmed nor stored,
// no operator file is left for a later start to load, and in the same window, the
// administration mended, the installation goes through.
TEST_P(InstallazioneDifettosa, StoresNoOperatorAndTheSameWindowInstallsOnceMended) {
  bool confermaDuranteIlGuasto = true;
  std::string dopoGuasto;
  bool fileDopoGuasto = true;
  inFinestra("frmInstOper", [&](forms::Form& f) {
    difettoso->guasta("operatore.jsp", GetParam().difetto);
    prova::scrivi(f, "txtGrOpe", "A");
    prova::scrivi(f, "txtCodOpe", "1234");
    rt.clearRecord();
    prova::clicca(f, "CmdConferma");
    const std::vector<std::string> ev = eventi();
    confermaDuranteIlGuasto = std::find(ev.begin(), ev.end(), "[frmConferma]") != ev.end();
    // After a broken transfer the installation adds a warning with no text.
    messaggiDelGuasto(notizie(), GetParam(), "Installazione base dati: ",
                      "Errore di trasmissione: Si sono verificati degli errori in fase di trasmissione.",
                      "ERRORE: Si è verificato un errore sul server", {"Stato500ConPagina"});
    dopoGuasto = operatori();
    fileDopoGuasto = fileOperatore();

    difettoso->ripara();
    // The address is kept only by an installation that went through: it is asked again.
    inFinestra("frmMailAggInst", [](forms::Form& m) {
      prova::scrivi(m, "txtEmail", "segreteria@valmora.it");
      prova::clicca(m, "imgConferma");
    });
    prova::clicca(f, "CmdConferma");
  });
  istruisciPrimoAvvioDopoOperatore();
  ASSERT_TRUE(avvia()) << ::testing::PrintToString(notizie());
  EXPECT_GE(difettoso->richieste("operatore.jsp"), 2);
  EXPECT_FALSE(confermaDuranteIlGuasto);
  EXPECT_EQ(dopoGuasto, "0/0");
  EXPECT_FALSE(fileDopoGuasto);
  EXPECT_EQ(valore("SELECT GrupOpe || Operatore FROM Operatore"), "A1234");
  EXPECT_EQ(valore("SELECT NumInstall FROM Installazione"), "104527");
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, InstallazioneDifettosa,
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo,
                      kStato500SenzaCorpo, kStato500ConPagina, kStato404ConTesto, kPayloadVuoto, kPayloadTroncato,
                      kPayloadTroncatoAFineRiga, kPayloadPrecedente),
    nomeDelCaso);

// --- The first start: the installation number.

class NumeroDifettoso : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  // A transfer that never completes is a failed connection, offered again; a reply that
  // came whole but holds no number is the server's error.
  static bool connessioneFallita() {
    const Difetto::Tipo t = GetParam().difetto.tipo;
    return t == Difetto::Gocciola || t == Difetto::ChiudiAMeta || t == Difetto::LunghezzaLunga;
  }
  bool detto(const std::string& parte) const {
    for (const std::string& n : notizie())
      if (n.find(parte) != std::string::npos) return true;
    return false;
  }
};

// The installation number's reply spoilt: no number is stored and the program ends, after
// the user gives up retrying a failed connection, or at once on the server's error; the
// next start, the administration mended, asks again and stores the number it gave.
TEST_P(NumeroDifettoso, StoresNoNumberAndTheNextStartStoresTheRightOne) {
  difettoso->guasta("nreg.jsp", GetParam().difetto);
  if (connessioneFallita()) rispondi("Riprovare?", forms::Answer::Cancel);
  istruisciPrimoAvvio();
  EXPECT_FALSE(avvia()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(difettoso->richieste("nreg.jsp"), 1);
  if (connessioneFallita())
    EXPECT_TRUE(detto("ERRORE: L'errore che si è verificato potrebbe essere causato dalla mancanza di autorizzazione"))
        << ::testing::PrintToString(notizie());
  else
    EXPECT_TRUE(detto("Si è verificato un errore sul server sicuro")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione"), "0") << ::testing::PrintToString(notizie());

  difettoso->ripara();
  inFinestra("FrmnReg", [](forms::Form& f) { prova::clicca(f, "CmdnReg"); });
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT NumInstall FROM Installazione"), "104527");
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, NumeroDifettoso,
    // The number comes bare, with no length nor end mark: a reply cut to its first digits,
    // or framed short of them, is a number like any other and cannot be told.
    ::testing::Values(kGocciolaRispostaBreve, kChiudeAMeta, kLunghezzaOltreIlCorpo, kStato500SenzaCorpo, kStato500ConPagina,
                      kStato404ConTesto, kPayloadVuoto, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi

namespace vordan::percorsi {
namespace {

// --- The reference tables that come with the dossier of another lead operator.

class TabelleDifettose : public ReteDifettosa, public ::testing::WithParamInterface<CasoScarico> {
 protected:
  static PraticaDemo altrui() {
    for (const PraticaDemo& p : praticheDemo())
      if (p.capofilaDiverso) return p;
    return praticheDemo().back();
  }
  std::string tabelle() {
    std::string s;
    for (const char* tabella : {"Asse", "Misura", "Azione", "Comuni", "Direttiva", "ModPag", "TipoGiustif",
                                "VociSpesa", "SottoVociSpesa", "VociSpesaDirettiva"})
      s += std::string(tabella) + "=" + valore(std::string("SELECT count(*) FROM ") + tabella) + " ";
    return s;
  }
};

// The download's reply spoilt: the reference tables stay as they were, and the download
// again, the administration mended, fills them.
TEST_P(TabelleDifettose, LeavesTheTablesAsTheyWereAndTheNextDownloadFillsThem) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const PraticaDemo p = altrui();
  ASSERT_TRUE(p.capofilaDiverso);
  const std::string prima = tabelle();
  difettoso->guasta("datipratiche.jsp", GetParam().difetto);
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_EQ(difettoso->richieste("datipratiche.jsp"), 1);
  messaggiDelGuasto(notizie(), GetParam(), "Errore di connessione: Errore di connessione al server.",
                    "Errore di connessione: Errore di connessione al server.",
                    "ERRORE: Si è verificato un errore sul server", {"Stato500ConPagina", "PayloadPrecedente"});
  EXPECT_EQ(tabelle(), prima) << ::testing::PrintToString(notizie());

  difettoso->ripara();
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_TRUE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(notizie());
  EXPECT_NE(tabelle(), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, TabelleDifettose,
    ::testing::Values(CasoScarico{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 20}},
                      kChiudeAMeta, kLunghezzaOltreIlCorpo, kLunghezzaPiuCortaDelCorpo, kStato500SenzaCorpo,
                      kStato500ConPagina, kStato404ConTesto, kPayloadVuoto, kPayloadTroncato,
                      kPayloadTroncatoAFineRiga, kPayloadSenzaUnRecord, kPayloadPrecedente),
    nomeDelCaso);

}  // namespace
}  // namespace vordan::percorsi
