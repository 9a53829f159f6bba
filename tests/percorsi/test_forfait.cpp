// The flat-rate CIF road: the demo dossier whose directive asks for the CIF choice and whose
// operator chose the flat rate (2001/0203). Direct shares are entered through the activity
// form (which takes no flat-rate share from the user: that one comes with the recognised
// data), its "Calcola 20% Costi Diretti" command raises the flat-rate share to 20% of the
// direct costs, and a later lowering of a direct share brings the flat-rate share down
// with it, once the user agrees.
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "avvisi_avvio.h"
#include "comandi_form.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "quote.h"
#include "shares/salva_quota.h"

namespace vordan::percorsi {
namespace {

PraticaDemo praticaForfait() {
  for (const PraticaDemo& p : praticheDemo())
    if (p.numPratica == "2001/0203") return p;
  ADD_FAILURE() << "2001/0203 is no demo dossier";
  return {};
}

class CifForfait : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
    const PraticaDemo p = praticaForfait();
    ASSERT_NO_FATAL_FAILURE(scarica(p));
    ASSERT_NO_FATAL_FAILURE(scegli(p));
    ASSERT_EQ(stato().gNumPratica, p.numPratica) << ::testing::PrintToString(notizie());
    // The invoice and the payslip, both paid: their shares are direct costs.
    inFinestra("CercaDaMain", [this](forms::Form& registro) {
      const std::vector<DocumentoDigitato> demo = documentiDemo();
      for (std::size_t i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro, demo[i]));
    });
    premiComando("cmdGiustificativi");
    ASSERT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE AnnualitaCif = '9999'"), "2");
    rt.clearRecord();
  }

  // The activity form's New on the document `progr` of type `tipo`, the amount typed.
  void quotaDiretta(forms::Form& r, const std::string& tipo, const std::string& progr,
                    const std::string& euro) {
    scegliDocumentoNelPicker(*this, tipo, progr);
    prova::clicca(r, "Cmd_Inserzione");
    digita(r, "txt_importoEuro", euro);
    prova::clicca(r, "cmd_salva");
  }

  // The activity's flat-rate share as the recognised data bring it (the activity form
  // takes none in the flat-rate view): the whole cap, through the share's save.
  void quotaForfait(long idAttivita, const std::string& euro, const std::string& lire) {
    const StatoGlobale& s = stato();
    const Righe attivita = righe(
        "SELECT ProgrAttivita, AnnoInizio, ProgrAccorp FROM Corsi WHERE IdAttivita = " +
        std::to_string(idAttivita));
    ASSERT_EQ(attivita.size(), 1u);
    shares::DatiQuotaAttivita d;
    d.modoForm = shares::ModoInserzioneCIFForfait;
    d.progrGiustificativo = shares::GiustificativoCIF;
    d.importoEuro = euro;
    d.importoLire = lire;
    d.quotaRimanenteEuro = euro;
    d.idAttivita = idAttivita;
    d.progrAttivita = attivita[0][0];
    d.annoInizio = attivita[0][1];
    d.progrAccorp = attivita[0][2] == "NULL" ? 0 : std::stoi(attivita[0][2]);
    d.codVoce = d.testoVoce = "e";
    d.codSottoVoce = d.testoSottoVoce = "31";
    d.annualitaCIF = shares::AnnualitaForfait;
    d.modoForfait = true;
    d.grupOpe = s.gGrupOpe;
    d.operatore = s.gOperatore;
    d.codDiret = s.gCodDiret;
    d.annGest = s.gAnnGest;
    ASSERT_TRUE(shares::SalvaQuotaAttivita(connessione(), d).fatto())
        << ::testing::PrintToString(notizie());
  }

  // The activity form through the main window's share command, method by activity.
  void nelModulo(const std::function<void(forms::Form&)>& azione) {
    bool aperta = false;
    inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
      inFinestra("Rendicon", [&](forms::Form& r) {
        aperta = true;
        azione(r);
        prova::clicca(r, "cmdEsci");
      });
      prova::clicca(metodo, "cmdConfer");
    });
    premiComando("cmdQP");
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  }

  std::string forfait() {
    return valore(
        "SELECT printf('%.2f', QuotaParteEuro) || ' ' || CAST(QuotaParte AS INTEGER) "
        "FROM GiustifCorsi WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = '0000'");
  }
};

const std::string VistaForfait =
    "Gestione quote parte CIF a 'RICONOSCIUTO'. : La pratica prevede la gestione dei CIF a "
    "forfait.\r\nLe quote parte CIF non possono essere inserite qui\r\n(verranno create in "
    "modo automatico in fase di gestione dei dati di riconosciuto nell'applicativo TM5800).";
const std::string DomandaAumento =
    "Verifica importo massimo CIF: Per l'attività selezionata l'importo massimo della quota "
    "parte relativa ai costi indiretti di funzionamento è pari ad euro 370,01\r\n(quello "
    "inserito è pari ad euro 200,01)\r\nSi desidera aumentare l'importo con il valore "
    "ricalcolato?";
const std::string Aggiornato =
    "Aggiornamento importo quota parte CIF: L'importo della quota parte relativa ai CIF è "
    "stato aggiornato al 20% dei costi diretti.";
const std::string DomandaRiduzione =
    "Verifica Dati: La riduzione dell'importo della quota parte comporta la riduzione "
    "dell'importo dei costi diretti dell'attività.\r\nPer l'attività è presente una quota "
    "parte sui costi indiretti (a gestione forfettaria).\r\nL'importo di questa quota parte "
    "(370,01 euro) supera la disponibilità ricalcolata (pari al 20% dei costi diretti).\r\n"
    "Per poter ridurre l'importo di questa quota parte occorre ridurre l'importo della quota "
    "parte relativa ai costi indiretti.\r\nRispondendo Sì l'importo della quota parte "
    "indiretta verrà aggiornato ad euro 300,01\r\nProseguire?";
// Invoice 1000,03 on the first activity: the cap is 200,006, to 200,01, and the flat-rate
// share takes it. Payslip 850: the cap grows to 370,01 and the command offers it; Yes
// raises the share (lire 1936,27 to the euro, to units). The payslip lowered to 500: the
// cap falls to 300,01, the save asks first and Yes brings the flat-rate share down with
// it. The next start checks the choice with the administration and finds it aligned.
TEST_F(CifForfait, TheCommandRaisesTheShareToTheCapAndALoweredDirectShareBringsItDown) {
  ASSERT_EQ(stato().gSceltaForfaitPratica, "S");
  ASSERT_NO_FATAL_FAILURE(nelModulo([this](forms::Form& r) {
    ASSERT_NO_FATAL_FAILURE(quotaDiretta(r, "1", "000001", "1000,03"));
    // The flat-rate view takes no share from the user.
    rt.clearRecord();
    prova::clicca(r, "optCIFsi");
    prova::clicca(r, "Cmd_Inserzione");
    EXPECT_EQ(notizie(), std::vector<std::string>{VistaForfait});
    prova::clicca(r, "optCIFno");
  }));
  const long attivita = std::stol(valore(
      "SELECT IdAttivita FROM GiustifCorsi WHERE ProgrGiustificativo = '000001'"));
  ASSERT_NO_FATAL_FAILURE(quotaForfait(attivita, "200,01", "387273"));

  rispondi("Si desidera aumentare l'importo", forms::Answer::Yes);
  rispondi("La riduzione dell'importo della quota parte", forms::Answer::Yes);
  std::string dopoComando, inModifica;
  std::vector<std::string> messaggiComando;
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(nelModulo([&](forms::Form& r) {
    ASSERT_NO_FATAL_FAILURE(quotaDiretta(r, "2", "000002", "850"));
    rt.clearRecord();
    prova::clicca(r, "cmdMaxImportoIndiretto");
    messaggiComando = notizie();
    dopoComando = forfait();
    // The list stays on the payslip's share, which the user now lowers.
    inModifica = r.control<QLineEdit>("txtProgrGiustificativo")->text().toStdString();
    rt.clearRecord();
    prova::clicca(r, "Cmd_Modifica");
    digita(r, "txt_importoEuro", "500");
    prova::clicca(r, "cmd_salva");
  }));

  EXPECT_EQ(messaggiComando, (std::vector<std::string>{DomandaAumento, Aggiornato}));
  EXPECT_EQ(dopoComando, "370.01 716439");
  EXPECT_EQ(inModifica, "000002");
  EXPECT_EQ(notizie(), std::vector<std::string>{DomandaRiduzione});
  EXPECT_EQ(forfait(), "300.01 580900");
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, IdAttivita, CodVoceSpesa, "
                  "printf('%.2f', QuotaParteEuro) FROM GiustifCorsi ORDER BY 1"),
            (Righe{{"000000", std::to_string(attivita), "e", "300.01"},
                   {"000001", std::to_string(attivita), "a", "1000.03"},
                   {"000002", std::to_string(attivita), "a", "500.00"}}));

  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(stato().gSceltaForfaitPratica, "S");
  std::vector<std::string> attesi = ControlloDatiCorsi;
  attesi.insert(attesi.end(), ControlloSceltaCIF.begin(), ControlloSceltaCIF.end());
  EXPECT_EQ(notizie(), attesi);
}

}  // namespace
}  // namespace vordan::percorsi
