// The register's download of the office-check outcomes waits on the message loop, with the
// register's commands in the user's reach: its exit while the administration says nothing
// gives the download up at once (the window stays for the download's end, as every
// requesting window does), and a second click on the download while the first waits starts
// no second one.
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "core/stato_globale.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

class AnnullamentiRegistro : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    const PraticaDemo pratica = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(pratica));
    ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
    ini = demo() / "Vordan.INI";
    impostazioni = testing::readBytes(ini);
    // The administration takes the request and never answers; a download nobody gives up
    // ends at the time limit, a few seconds away.
    const std::string ponteMuto =
        "SERVIZIOPONTE=http://127.0.0.1:" + std::to_string(muto.serverPort()) + "/ponte.jsp";
    testing::writeBytes(
        ini, std::regex_replace(std::regex_replace(impostazioni, std::regex("SERVIZIOPONTE=[^\r\n]*"), ponteMuto),
                                std::regex("\\[CONNESSIONE\\]"), "[CONNESSIONE]\r\nTempoLimiteRichiesta=4"));
    QObject::connect(&muto, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = muto.nextPendingConnection()) s->setParent(&muto);
      ++richieste;
    });
    rt.clearRecord();
  }
  std::string verificati() {
    return valore("SELECT count(*) FROM ElencoGiustif WHERE Verificato = 'S'");
  }
  // The download again, the administration answering: it runs to its end.
  void scaricoSuccessivo() {
    testing::writeBytes(ini, impostazioni);
    rt.clearRecord();
    inFinestra("CercaDaMain", [this](forms::Form& f) { scaricaEsitiNascosto(*this, f); });
    premiComando("cmdGiustificativi");
    EXPECT_EQ(notizie().size(), 2u) << ::testing::PrintToString(notizie());  // the question, the outcome
    EXPECT_FALSE(mostrato("Lo scarico dei dati")) << ::testing::PrintToString(notizie());
  }
  QTcpServer muto;
  int richieste = 0;
  fs::path ini;
  std::string impostazioni;
};

TEST_F(AnnullamentiRegistro, TheExitWhileTheChecksDownloadWaitsGivesItUp) {
  const std::string prima = verificati();
  bool aperta = false;
  bool usata = false;
  inFinestra("CercaDaMain", [&](forms::Form& f) {
    QObject::connect(&muto, &QTcpServer::newConnection, &f, [&] {
      if (std::exchange(usata, true)) return;
      prova::clicca(f, "cmdEsci2");
    });
    scaricaEsitiNascosto(*this, f);
    aperta = f.isLoaded();
    prova::clicca(f, "cmdEsci2");
  });
  premiComando("cmdGiustificativi");

  EXPECT_TRUE(usata);
  EXPECT_TRUE(aperta);
  EXPECT_EQ(richieste, 1);
  // Given up, not timed out.
  const std::vector<std::string> messaggi = notizie();
  EXPECT_TRUE(std::none_of(messaggi.begin(), messaggi.end(),
                           [](const std::string& m) { return m.find("12002") != std::string::npos; }))
      << ::testing::PrintToString(messaggi);
  EXPECT_FALSE(mostrato("Caricamento Effettuato")) << ::testing::PrintToString(messaggi);
  EXPECT_EQ(verificati(), prima);
  ASSERT_NO_FATAL_FAILURE(scaricoSuccessivo());
}

TEST_F(AnnullamentiRegistro, ASecondClickWhileTheChecksDownloadWaitsStartsNoSecondOne) {
  bool usata = false;
  inFinestra("CercaDaMain", [&](forms::Form& f) {
    QObject::connect(&muto, &QTcpServer::newConnection, &f, [&] {
      if (std::exchange(usata, true)) return;
      scaricaEsitiNascosto(*this, f, false);
    });
    scaricaEsitiNascosto(*this, f);
  });
  premiComando("cmdGiustificativi");

  EXPECT_TRUE(usata);
  EXPECT_EQ(richieste, 1);
  // One download, one failure told.
  const std::vector<std::string> messaggi = notizie();
  EXPECT_EQ(std::count_if(messaggi.begin(), messaggi.end(),
                          [](const std::string& m) { return m.find("Lo scarico dei dati") != std::string::npos; }),
            1)
      << ::testing::PrintToString(messaggi);
  ASSERT_NO_FATAL_FAILURE(scaricoSuccessivo());
}

}  // namespace
}  // namespace vordan::percorsi
