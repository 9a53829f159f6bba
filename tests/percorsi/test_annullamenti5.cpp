// Every cancel is a road of its own, in the windows of the first run, the settings and the
// small dialogs: a window given up by its close box, Annulla or No writes nothing, tells
// no success, and the next attempt (in the same run or at the next start of the program)
// works; a first run given up half way starts again cleanly at the next start.
#include <QCheckBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/cartella_programma.h"
#include "core/impostazioni_utente.h"
#include "core/opzioni_evidenziazione.h"
#include "core/stato_globale.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

class AnnullamentiPrimoAvvio : public Percorso {
 protected:
  // The program ended half way is started again on the same folder and goes through the
  // whole first run; asserts that it reaches the main frame.
  void primoAvvioDaCapo() {
    esci();
    resetStato();
    impostaCartellaProgramma(demo());
    rt.clearRecord();
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
  }
  void cambiaImpostazioni(const std::string& da, const std::string& a) {
    const fs::path ini = demo() / "Vordan.INI";
    testing::writeBytes(ini, std::regex_replace(testing::readBytes(ini), std::regex(da), a));
  }
};

// The downloaded operator left unconfirmed (the confirmation closed by its close box, then
// the selection by its own): the start ends as an incomplete installation, with no operator
// in the database and no downloaded file to be taken for a confirmed one; the next start
// installs the operator from the beginning.
TEST_F(AnnullamentiPrimoAvvio, TheOperatorLeftUnconfirmedIsNotInstalled) {
  inFinestra("frmInstOper", [](forms::Form& f) {
    prova::scrivi(f, "txtGrOpe", "A");
    prova::scrivi(f, "txtCodOpe", "1234");
    prova::clicca(f, "CmdConferma");
    prova::chiudiDallaX(f);
  });
  inFinestra("frmMailAggInst", [](forms::Form& f) {
    prova::scrivi(f, "txtEmail", "segreteria@valmora.it");
    prova::clicca(f, "imgConferma");
  });
  bool confermaMostrata = false;
  inFinestra("frmConferma", [&](forms::Form& f) {
    confermaMostrata = true;
    prova::chiudiDallaX(f);
  });
  istruisciControlloDatiCorsi();  // the database's checks run before the installation is found incomplete
  EXPECT_FALSE(avvia()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(rt.inputs.empty()) << "the installation went on to ask the regime";
  EXPECT_TRUE(confermaMostrata);
  EXPECT_TRUE(mostrato("ATTENZIONE: la base dati è incompleta.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM Operatore"), "0");
  EXPECT_EQ(valore("SELECT count(*) FROM Componenti"), "0");
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione"), "0");
  EXPECT_FALSE(fs::exists(demo() / "oper.txt"));

  ASSERT_NO_FATAL_FAILURE(primoAvvioDaCapo());
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, RegimeContabile FROM Operatore"),
            (Righe{{"A", "1234", "F"}}));
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione WHERE NumInstall IS NOT NULL"), "1");
}

// The installation settings of a first run given up by their close box, after a save the
// checks refused (no database chosen): the start stops for want of the database, and the
// next start asks for the settings again instead of stopping on the same half-written ones.
TEST_F(AnnullamentiPrimoAvvio, SettingsGivenUpAfterARefusedSaveAreAskedAgainAtTheNextStart) {
  cambiaImpostazioni("\nTipo=StandAlone\r", "\nTipo=\r");
  int mostrate = 0;
  inFinestra("Frm_Impostazioni", [&](forms::Form& f) {
    ++mostrate;
    prova::clicca(f, "opt_InRete");
    prova::clicca(f, "Cmd_Ok");
    prova::chiudiDallaX(f);
  });
  EXPECT_FALSE(avvia()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(mostrate, 1);
  EXPECT_TRUE(mostrato("Selezionare una base dati.")) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(mostrato("File base dati non presente.")) << ::testing::PrintToString(notizie());

  inFinestra("Frm_Impostazioni", [&](forms::Form& f) {
    ++mostrate;
    scriptato().queueOpenFile((demo() / "Quinterell.mdb").string());
    prova::clicca(f, "cmdSfoglia");
    prova::clicca(f, "Cmd_Ok");
  });
  ASSERT_NO_FATAL_FAILURE(primoAvvioDaCapo());
  EXPECT_EQ(mostrate, 2);
  EXPECT_EQ(stato().gTipoInstallazione, "StandAlone");
  const std::string ini = testing::readBytes(demo() / "Vordan.INI");
  EXPECT_NE(ini.find("\nTipo=StandAlone\r"), std::string::npos);
  EXPECT_NE(ini.find("\nDatabase=" + (demo() / "Quinterell.mdb").string() + "\r"), std::string::npos);
}

// The installation number's window given up (Annulla, which ends the program, or its close
// box): the operator stays installed, and the next start asks for the number again and
// stores it.
class NumeroAnnullato : public AnnullamentiPrimoAvvio, public ::testing::WithParamInterface<bool> {};

TEST_P(NumeroAnnullato, IsAskedAgainAtTheNextStart) {
  const bool chiusura = GetParam();
  inFinestra("FrmnReg", [&](forms::Form& f) {
    if (chiusura) prova::chiudiDallaX(f); else prova::clicca(f, "Command2");
  });
  istruisciPrimoAvvio();  // its own number window, unused, serves the next start
  EXPECT_FALSE(avvia()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore FROM Operatore"), (Righe{{"A", "1234"}}));
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione"), "0");

  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  const auto& finestre = rt.modalForms;
  EXPECT_EQ(std::count(finestre.begin(), finestre.end(), "FrmnReg"), 1) << ::testing::PrintToString(finestre);
  EXPECT_EQ(std::count(finestre.begin(), finestre.end(), "frmInstOper"), 0) << ::testing::PrintToString(finestre);
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione WHERE NumInstall IS NOT NULL"), "1");
}

INSTANTIATE_TEST_SUITE_P(Uscite, NumeroAnnullato, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CloseBox" : "Annulla"; });

// --- The options and the dossier choice from the main window.

class AnnullamentiFinestre : public Percorso {
 protected:
  std::string impostazioni() { return testing::readBytes(demo() / "Vordan.INI"); }
};

// The options changed, then given up by Annulla or by the close box with the save question
// answered No: the stored address and options stay as they were; changed then Salva, they
// are stored, and the window opened again shows them without asking anything.
TEST_F(AnnullamentiFinestre, OptionsGivenUpWriteNothingAndSalvaWritesThem) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const std::string indirizzo = EMailSalvata();
  const bool sottolinea = OpzioniEvidenziazioneSalvate().sottolinea;
  for (const bool chiusura : {false, true}) {
    SCOPED_TRACE(chiusura ? "close box" : "Annulla");
    rt.clearRecord();
    rispondi("Salvare le modifiche effettuate?", forms::Answer::No);
    bool chiusa = false;
    inFinestra("frmOpzioni", [&](forms::Form& f) {
      ASSERT_NO_FATAL_FAILURE(prova::spunta(f, "ckSottolinea", !sottolinea));
      prova::scrivi(f, "txtEmail", "amministrazione@valmora.it");
      if (chiusura) prova::chiudiDallaX(f); else prova::clicca(f, "cmdAnnulla");
      chiusa = !f.isLoaded();
    });
    premiComando("cmdOpzioni");
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(notizie(), std::vector<std::string>{"Salvataggio: Salvare le modifiche effettuate?"});
    EXPECT_EQ(EMailSalvata(), indirizzo);
    EXPECT_EQ(OpzioniEvidenziazioneSalvate().sottolinea, sottolinea);
  }

  rt.clearRecord();
  inFinestra("frmOpzioni", [&](forms::Form& f) {
    ASSERT_NO_FATAL_FAILURE(prova::spunta(f, "ckSottolinea", !sottolinea));
    prova::clicca(f, "cmdSalva");
  });
  premiComando("cmdOpzioni");
  EXPECT_EQ(OpzioniEvidenziazioneSalvate().sottolinea, !sottolinea);
  EXPECT_EQ(EMailSalvata(), indirizzo);
  bool mostrata = sottolinea;
  inFinestra("frmOpzioni", [&](forms::Form& f) {
    mostrata = f.control<QCheckBox>("ckSottolinea")->isChecked();
    prova::clicca(f, "cmdAnnulla");
  });
  premiComando("cmdOpzioni");
  EXPECT_EQ(mostrata, !sottolinea);
  EXPECT_TRUE(notizie().empty()) << ::testing::PrintToString(notizie());
}

// The dossier choice with another dossier picked, then left by Annulla or by its close
// box: the working dossier stays the one before, nothing is written, and the choice made
// afterwards takes.
TEST_F(AnnullamentiFinestre, TheDossierChoiceGivenUpKeepsTheWorkingDossier) {
  // Two dossiers of one directive and year: the other is picked in the same lists.
  std::vector<PraticaDemo> pratiche{praticheDemo().front()};
  for (const PraticaDemo& p : praticheDemo())
    if (p.codDiret == pratiche[0].codDiret && p.annGest == pratiche[0].annGest &&
        p.numPratica != pratiche[0].numPratica)
      pratiche.push_back(p);
  ASSERT_GE(pratiche.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_NO_FATAL_FAILURE(scarica(pratiche[0]));
  ASSERT_NO_FATAL_FAILURE(scarica(pratiche[1]));
  ASSERT_NO_FATAL_FAILURE(scegli(pratiche[0]));
  const std::string ini = impostazioni();
  for (const bool chiusura : {false, true}) {
    SCOPED_TRACE(chiusura ? "close box" : "Annulla");
    rt.clearRecord();
    inFinestra("Selezion", [&](forms::Form& f) {
      scegliVoce(f, "cmbNumPratica", pratiche[1].numPratica);
      if (chiusura) prova::chiudiDallaX(f); else prova::clicca(f, "cmdAnnul");
    });
    premiComando("cmdSelezion");
    EXPECT_EQ(stato().gNumPratica, pratiche[0].numPratica);
    EXPECT_EQ(impostazioni(), ini);
    EXPECT_TRUE(notizie().empty()) << ::testing::PrintToString(notizie());
  }
  ASSERT_NO_FATAL_FAILURE(scegli(pratiche[1]));
  EXPECT_EQ(stato().gNumPratica, pratiche[1].numPratica);
}

}  // namespace
}  // namespace vordan::percorsi
