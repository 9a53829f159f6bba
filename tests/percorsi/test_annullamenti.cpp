// The user giving up half way: the identification before a dossier list left with Annulla or
// Esc brings back the download menu, with no list and no message but Esc's own; Annulla
// while the CIF change waits for the administration ends the change with one message, the
// flat rate kept.
#include <QTcpServer>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

class Annullamenti : public Percorso {
 protected:
  bool evento(const std::string& nome) {
    const std::vector<std::string> visti = eventi();
    return std::find(visti.begin(), visti.end(), nome) != visti.end();
  }
};

TEST_F(Annullamenti, LeavingTheIdentificationBringsBackTheDownloadMenu) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  inFinestra("FrmPwd", [](forms::Form& f) { prova::clicca(f, "cmdEsci"); });
  inFinestra("FrmPwd", [](forms::Form& f) { prova::premiTasto(f, "TxtPwd", Qt::Key_Escape); });
  std::vector<std::string> messaggi;
  bool menuAperto = false;
  inFinestra("TipoScaricoPratica", [&](forms::Form& f) {
    rt.clearRecord();
    prova::clicca(f, "cmdIntestatario");
    prova::clicca(f, "CmdNonIntestatario");
    messaggi = notizie();
    menuAperto = f.isLoaded();
  });
  premiComando("cmdRilascio");

  EXPECT_TRUE(menuAperto);
  EXPECT_EQ(messaggi, (std::vector<std::string>{"FRMPWD: E' impossibile continuare."}));
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmPwd", "FrmListPrat", "FrmPwd",
                                                     "FrmListPratNonIntest"}));
  // Neither list came before the user.
  EXPECT_FALSE(evento("[FrmListPrat]"));
  EXPECT_FALSE(evento("[FrmListPratNonIntest]"));
  EXPECT_EQ(valore("SELECT count(*) FROM Corsi"), "0");
}

// The operator works the flat-rate dossier 2001/0203 and asks for the head-office shares
// instead; the administration takes the request and says nothing, and the user presses
// Annulla.
TEST_F(Annullamenti, AnnullaWhileTheCIFChangeWaitsEndsItWithOneMessage) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  PraticaDemo forfait;
  for (const PraticaDemo& p : praticheDemo())
    if (p.numPratica == PraticaForfaitDemo) forfait = p;
  ASSERT_NO_FATAL_FAILURE(scarica(forfait));
  ASSERT_NO_FATAL_FAILURE(scegli(forfait));
  ASSERT_EQ(stato().gSceltaForfaitOperatore, "S") << ::testing::PrintToString(notizie());
  const Righe scelte = righe("SELECT NumPratica, ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita");

  QTcpServer muto;  // accepts and never answers
  ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
  const fs::path ini = demo() / "Vordan.INI";
  const std::string impostazioni = testing::readBytes(ini);
  const std::string ponteMuto =
      "SERVIZIOPONTE=http://127.0.0.1:" + std::to_string(muto.serverPort()) + "/ponte.jsp";
  testing::writeBytes(ini, std::regex_replace(impostazioni, std::regex("SERVIZIOPONTE=[^\r\n]*"),
                                              ponteMuto));
  bool annullato = false;
  inFinestra("Selezion", [&](forms::Form& f) {
    scegliVoce(f, "CmbSceltaGestioneCIF", "Tramite Quote Parte");
    QObject::connect(&muto, &QTcpServer::newConnection, &f, [&] {
      if (std::exchange(annullato, true)) return;
      prova::clicca(f, "cmdAnnul");
    });
    prova::clicca(f, "cmdConfer");
    testing::writeBytes(ini, impostazioni);  // the administration answers again
  });
  rispondi(DomandaVariazioneCif, forms::Answer::Yes);
  rt.clearRecord();
  premiComando("cmdSelezion");

  EXPECT_TRUE(annullato);
  const std::vector<std::string> messaggi = notizie();
  ASSERT_FALSE(messaggi.empty());
  EXPECT_EQ(messaggi.front().rfind("Variazione della modalità di gestione dei CIF: La scelta", 0),
            0u);
  EXPECT_EQ(std::vector<std::string>(messaggi.begin() + 1, messaggi.end()),
            std::vector<std::string>{
                "Variazione della modalità di gestione dei CIF: Operazione annullata."});
  EXPECT_EQ(valore("SELECT ForfaitCIF FROM Operatore"), "S");
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "S");
  EXPECT_EQ(righe("SELECT NumPratica, ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita"), scelte);
}

}  // namespace
}  // namespace vordan::percorsi
