// The register window driven as the user drives it: first activation, partner filter,
// searches, new and modify with the editor's hook, delete and where the list stands after.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "comandi_form.h"
#include "core/stato_globale.h"
#include "documents/finestra_cerca_da_main.h"
#include "registro_prova.h"

namespace vordan::documents {
namespace {

using forms::Answer;
using forms::Icon;

class CercaDaMainTest : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    stato().gNumPratica = "P/1";
    progrGiustificativoCorrente().clear();
    prova::tipiGiustificativo(c);
    prova::attivita(c, 11, "P/1");
    impostaApriFatture([this](RichiestaFatture& r) {
      richieste.push_back(r);
      if (editore) editore(r);
    });
  }
  void TearDown() override {
    impostaApriFatture({});
    ProgrammaDiProva::TearDown();
  }
  void apri() {
    finestra.load();
    finestra.runActivate();
  }
  std::vector<std::string> numeri() const {
    std::vector<std::string> n;
    for (const RigaRegistro& r : finestra.righe()) n.push_back(r.progrGiustificativo);
    return n;
  }
  std::string corrente() const {
    const int riga = finestra.rigaCorrente();
    return riga < 0 ? std::string("-") : finestra.righe()[static_cast<std::size_t>(riga)].progrGiustificativo;
  }
  void attendiMessaggio(const std::string& testo, const std::string& titolo, Icon icona) {
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, testo);
    EXPECT_EQ(rt.messages.back().title, titolo);
    EXPECT_EQ(rt.messages.back().icon, icona);
  }
  database::prova::BaseDatiProva base;
  db::Connection& c = base.connessione;
  CercaDaMain finestra{c};
  std::vector<RichiestaFatture> richieste;
  std::function<void(RichiestaFatture&)> editore;
};

TEST_F(CercaDaMainTest, OpensOnTheOperatorsLowestTypeAndItsLastDocument) {
  prova::inserisci(c, {.progr = "000001", .tipo = 3});
  prova::inserisci(c, {.progr = "000002", .tipo = 2});
  prova::inserisci(c, {.progr = "000003", .tipo = 2});
  prova::inserisci(c, {.progr = "000004", .tipo = 1, .grupOpe = "B"});
  progrGiustificativoCorrente() = "000003";
  apri();
  EXPECT_EQ(finestra.control<QComboBox>("cmb_fattura")->currentIndex(), 1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002", "000003"}));
  EXPECT_EQ(corrente(), "000003");
  EXPECT_EQ(finestra.windowTitle().toStdString(), "Giustificativi di spesa");
  EXPECT_EQ(finestra.control<QComboBox>("cmbPartner")->itemText(0).toStdString(), kNessunPartner);
}

TEST_F(CercaDaMainTest, PartnerFilterIsDroppedByAReloadButTheListKeepsItsEntry) {
  c.execute("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (11, 'PRTNRA', 'Alfa')");
  prova::inserisci(c, {.progr = "000001", .partner = "PRTNRA"});
  prova::inserisci(c, {.progr = "000002"});
  apri();
  auto* partner = finestra.control<QComboBox>("cmbPartner");
  partner->setCurrentIndex(1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001"}));
  vordan::prova::clicca(finestra, "optCIF");
  vordan::prova::clicca(finestra, "optTutti");
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(partner->currentIndex(), 1);
  partner->setCurrentIndex(0);  // the empty entry clears the filter
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
}

TEST_F(CercaDaMainTest, SearchesAndTheirMessages) {
  prova::inserisci(c, {.progr = "000001", .numFattura = "F-1", .descrizione = "Affitto 50%"});
  prova::inserisci(c, {.progr = "000002", .numFattura = "F-2", .riferimento = "D'Angelo"});
  apri();
  vordan::prova::clicca(finestra, "cmdCerca2");
  attendiMessaggio("Inserire un parametro di ricerca!", "ERRORE", Icon::Exclamation);

  vordan::prova::scrivi(finestra, "txt_cerca", "d'angelo");
  vordan::prova::clicca(finestra, "cmdCerca2");
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));
  EXPECT_EQ(finestra.campoRicerca(), "Riferimento");

  vordan::prova::scrivi(finestra, "txt_cerca", "50%");  // searched again in the column of the last match
  rt.messages.clear();
  vordan::prova::clicca(finestra, "cmdCercaSucc");
  attendiMessaggio("Nessun'altra corrispondenza trovata.", "Trova Giustificativo successivo", Icon::None);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));

  vordan::prova::scrivi(finestra, "txt_cerca", "zzz");
  vordan::prova::clicca(finestra, "cmdCerca2");
  attendiMessaggio("Nessun giustificativo trovato ", "Trova Giustificativo", Icon::None);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(finestra.campoRicerca(), "");
}

TEST_F(CercaDaMainTest, NewOnALockedDossierDoesNotOpenTheEditor) {
  apri();
  stato().gR1Stampato = true;
  vordan::prova::clicca(finestra, "cmd_Nuovo");
  attendiMessaggio(
      "Per la pratica P/1\r\nè già avvenuta la Richiesta del Revisore.\r\nNon è possibile inserire nuovi "
      "giustificativi e o quote parte.",
      rt.messages.back().title, Icon::None);
  EXPECT_TRUE(richieste.empty());
}

TEST_F(CercaDaMainTest, SavedDocumentIsShownWithItsType) {
  prova::inserisci(c, {.progr = "000001", .tipo = 1});
  apri();
  editore = [this](RichiestaFatture& r) {
    prova::inserisci(c, {.progr = "000002", .tipo = 2});
    progrGiustificativoCorrente() = "000002";
    r.esito = "FATTURE";
    r.tipoGiustifSalvato = finestra.control<QComboBox>("cmb_fattura")->itemText(1).toStdString();
    finestra.runActivate();  // the run time activates the register when the editor closes
  };
  vordan::prova::clicca(finestra, "cmd_Nuovo");
  ASSERT_EQ(richieste.size(), 1u);
  EXPECT_TRUE(richieste[0].nuovo);
  EXPECT_EQ(richieste[0].chiamante, "CERCADAMAIN");
  EXPECT_EQ(richieste[0].tipoGiustif.substr(0, 4), "1 - ");
  EXPECT_EQ(finestra.control<QComboBox>("cmb_fattura")->currentIndex(), 1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));
  EXPECT_EQ(corrente(), "000002");
}

TEST_F(CercaDaMainTest, ModifyNeedsASelectionAndWarnsOfLocks) {
  apri();
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  attendiMessaggio(
      "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da modificare. ",
      "Modifica Giustificativo", Icon::Critical);

  prova::inserisci(c, {.progr = "000001", .annualita = "2011"});
  finestra.runActivate();
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  attendiMessaggio("Attenzione: selezionare un giustificativo dall'elenco.", "Modifica Giustificativo",
                   Icon::Critical);

  finestra.selezionaRiga(0);
  stato().gRevisoreRichiesto = true;
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  EXPECT_EQ(rt.messages.back().text,
            "Per la pratica è già avvenuta la richiesta del Revisore.\r\nSarà possibile unicamente "
            "inserire/modificare la data di quietanza.");
  ASSERT_EQ(richieste.size(), 1u);
  EXPECT_FALSE(richieste[0].nuovo);
  EXPECT_EQ(richieste[0].progrGiustificativo, "000001");
  EXPECT_EQ(richieste[0].annualitaCif, "2011");
  finestra.runActivate();  // a cancelled editor: the register stands on the document again
  EXPECT_EQ(corrente(), "000001");
}

TEST_F(CercaDaMainTest, DeleteStandsOnTheNeighbourAndEmptiesTheList) {
  for (const char* n : {"000001", "000002", "000003"}) prova::inserisci(c, {.progr = n});
  prova::inserisci(c, {.progr = "000002", .grupOpe = "B"});  // the same number, another operator
  apri();
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Attenzione: selezionare dall'elenco il giustificativo da cancellare.", "Cancella Giustificativo",
                   Icon::Critical);

  finestra.selezionaRiga(1);
  rt.queueAnswer(Answer::No);
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Confermi cancellazione giustificativo ?", "Giustificativi", Icon::None);
  EXPECT_EQ(numeri().size(), 3u);

  vordan::prova::clicca(finestra, "Cmd_Cancella");  // Yes: the one before it
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000003"}));
  EXPECT_EQ(corrente(), "000001");
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ElencoGiustif WHERE GrupOpe = 'B'").number(), 1);

  vordan::prova::clicca(finestra, "Cmd_Cancella");  // the first: the one after it
  EXPECT_EQ(corrente(), "000003");
  vordan::prova::clicca(finestra, "Cmd_Cancella");  // the only one
  EXPECT_TRUE(numeri().empty());
  EXPECT_TRUE(finestra.control<QTableView>("grdGiustif")->isHidden());
  EXPECT_FALSE(finestra.control<QLabel>("lblNessunGiust")->isHidden());
  EXPECT_FALSE(finestra.control<QLineEdit>("txt_cerca")->isEnabled());
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio(
      "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da cancellare. ",
      "Cancella Giustificativo", Icon::Critical);
}

TEST_F(CercaDaMainTest, DeleteOfADocumentGoneMeanwhileSaysSoAndRereads) {
  prova::inserisci(c, {.progr = "000001"});
  prova::inserisci(c, {.progr = "000002"});
  apri();
  finestra.selezionaRiga(1);
  c.execute("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");  // another workstation
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Il giustificativo selezionato non è più presente: è stato cancellato da un'altra postazione.",
                   "Cancella Giustificativo", Icon::Critical);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001"}));
  EXPECT_EQ(corrente(), "000001");
}

}  // namespace
}  // namespace vordan::documents
