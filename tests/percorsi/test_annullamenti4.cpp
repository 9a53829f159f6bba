// Every way of giving up is a road of its own: in the cost-share windows (Annulla answered
// both ways, a refused save then given up, the switch to another activity or item while a
// share is open, the window's close box) and in the statements (the print dialog
// cancelled, a dossier without shares, the window closed or the command clicked again while
// a statement is prepared). After each: nothing half-saved (every document's remaining
// amount is its total less its shares), no orphan row, the boxes showing what is stored,
// no message of success, and the next command works.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "documents/cerca.h"
#include "percorso.h"
#include "platform/report/recording_report_output.h"
#include "quote.h"
#include "sede.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

std::string testoCasella(forms::Form& f, const char* nome) {
  return f.control<QLineEdit>(nome)->text().toStdString();
}
bool comandoAttivo(forms::Form& f, const char* nome) { return f.control<QWidget>(nome)->isEnabled(); }

// --- The cost-share windows.

class AnnullamentiQuote : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    inFinestra("CercaDaMain", [this](forms::Form& registro) {
      for (const DocumentoDigitato& d : documentiDemo())
        ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro, d));
    });
    premiComando("cmdGiustificativi");
    prima = valore("SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + stato().gNumPratica + "'");
    // The invoice of 1.440,00 shared for 1.000,00 on the first activity: 440,00 left.
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, "000001", std::stol(prima), "1000,00"));
    salvate = quote();
    rt.clearRecord();
  }

  // The form by activity (or by document) through the main window's share command.
  void nelleQuote(bool perDocumento, std::function<void(forms::Form&)> azione) {
    aperta = false;
    inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
      inFinestra(perDocumento ? "RendiconR" : "Rendicon", [&](forms::Form& r) {
        aperta = true;
        azione(r);
      });
      if (perDocumento) prova::clicca(metodo, "optAFsuG");
      prova::clicca(metodo, "cmdConfer");
    });
    premiComando("cmdQP");
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  }

  Righe quote() {
    return righe("SELECT CodGiustificativo, ProgrGiustificativo, IdAttivita, CodVoceSpesa, "
                 "CodSottoVoceSpesa, QuotaParteEuro, QPDelegata FROM GiustifCorsi ORDER BY 1");
  }
  // What must hold after every road: the documents whose remaining amount is not their
  // total less their shares, and the shares without their document or activity (none).
  void nienteAMeta() {
    EXPECT_EQ(righe("SELECT d.ProgrGiustificativo, d.ImportoTotaleEuro, d.ImportoParzialeEuro "
                    "FROM ElencoGiustif d WHERE d.AnnualitaCif = '9999' AND d.ProgrGiustificativo <> '000000' "
                    "AND abs(d.ImportoTotaleEuro - d.ImportoParzialeEuro - IFNULL((SELECT sum(q.QuotaParteEuro) "
                    "FROM GiustifCorsi q WHERE q.GrupOpe = d.GrupOpe AND q.Operatore = d.Operatore "
                    "AND q.ProgrGiustificativo = d.ProgrGiustificativo AND q.AnnualitaCif = d.AnnualitaCif), 0)) "
                    "> 0.005"),
              Righe{});
    EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi q WHERE q.IdAttivita NOT IN (SELECT IdAttivita FROM Corsi) "
                     "OR (q.ProgrGiustificativo <> '000000' AND NOT EXISTS (SELECT 1 FROM ElencoGiustif d "
                     "WHERE d.GrupOpe = q.GrupOpe AND d.Operatore = q.Operatore "
                     "AND d.ProgrGiustificativo = q.ProgrGiustificativo AND d.AnnualitaCif = q.AnnualitaCif))"),
              "0");
  }
  // The user picks another entry of a list, when the window lets the list be used.
  static void cambiaVoce(forms::Form& f, const char* nome) {
    auto* lista = f.control<QComboBox>(nome);
    if (!prova::dettaglio::raggiungibile(*lista, nome) || lista->count() < 2) return;
    prova::scegliVoce(f, nome, lista->currentIndex() == 0 ? 1 : 0);
  }
  // The picker of the documents, on document `progr` of type `tipo`, confirmed.
  void scegliDocumento(const std::string& tipo, const std::string& progr) {
    scegliDocumentoNelPicker(*this, tipo, progr);
  }

  std::string prima;
  Righe salvate;
  bool aperta = false;
};

// A share being modified, then another activity or another item chosen: whatever the user
// does next (Annulla, or the save), the share that was opened is the only one changed, the
// form is back in browsing and its boxes show a stored share.
TEST_F(AnnullamentiQuote, ASwitchOfActivityOrItemDuringAModifyLeavesNothingHalfDone) {
  struct Caso {
    bool perDocumento;
    const char* lista;
  };
  for (const Caso& caso : {Caso{false, "cmbCorsi"}, Caso{false, "CmbVocediSpesa"},
                           Caso{false, "cmbSottoVocediSpesa"}, Caso{true, "CmbVocediSpesa"},
                           Caso{true, "cmbSottoVocediSpesa"}}) {
    for (const bool salva : {false, true}) {
      SCOPED_TRACE(std::string(caso.perDocumento ? "RendiconR " : "Rendicon ") + caso.lista +
                   (salva ? " then save" : " then Annulla"));
      std::string aperto, dopo;
      bool navigazione = false;
      const std::string primaDelGiro = valore(
          "SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000001'");
      if (!salva) rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::Yes);
      ASSERT_NO_FATAL_FAILURE(nelleQuote(caso.perDocumento, [&](forms::Form& r) {
        aperto = testoCasella(r, "txtCodGiustificativo");
        prova::clicca(r, "Cmd_Modifica");
        digita(r, "txt_importoEuro", "1200");
        cambiaVoce(r, caso.lista);
        prova::clicca(r, salva ? "cmd_salva" : "cmd_Annulla");
        if (!r.isLoaded()) return;
        if (comandoAttivo(r, "cmd_salva")) prova::clicca(r, "cmd_Annulla");
        navigazione = comandoAttivo(r, "Cmd_Inserzione") && comandoAttivo(r, "cmdEsci") &&
                      !comandoAttivo(r, "cmd_salva") && !comandoAttivo(r, "cmd_Annulla");
        dopo = testoCasella(r, "txt_importoEuro");
        prova::clicca(r, "cmdEsci");
      }));
      ASSERT_FALSE(aperto.empty()) << "the stored share was not shown";
      EXPECT_TRUE(navigazione) << ::testing::PrintToString(notizie());
      nienteAMeta();
      const Righe ora = quote();
      ASSERT_EQ(ora.size(), salvate.size()) << ::testing::PrintToString(ora);
      // Nothing but the amount of the share that was opened may have changed.
      for (std::size_t i = 0; i < ora.size(); ++i) {
        std::vector<std::string> a = ora[i], b = salvate[i];
        if (a[0] == aperto) a[5] = b[5] = "";
        EXPECT_EQ(a, b);
      }
      // The save keeps the amount typed; Annulla the one stored before, which the boxes show.
      const std::string euro =
          valore("SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = " + aperto);
      EXPECT_EQ(euro, salva ? "1200" : primaDelGiro);
      EXPECT_EQ(dopo, euro == "1200" ? "1.200,00" : "1.000,00");
      rt.clearRecord();
    }
  }
}

// The question of Annulla honoured both ways on a new share (the activity list touched on
// the way): No keeps the entry as typed, Yes ends it with no row written and the stored
// share shown again; the same after a save the checks refused (an amount over what the
// document has left).
TEST_F(AnnullamentiQuote, AnnullaOfANewShareAskedBothWaysAndAfterARefusedSave) {
  for (const bool perDocumento : {false, true}) {
    for (const bool rifiutato : {false, true}) {
      SCOPED_TRACE(std::string(perDocumento ? "RendiconR" : "Rendicon") + (rifiutato ? " refused" : ""));
      std::string aperto, dopoNo, doveSi, euroSi;
      bool ancoraInserimento = false, navigazione = false;
      rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::No);
      rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::Yes);
      ASSERT_NO_FATAL_FAILURE(nelleQuote(perDocumento, [&](forms::Form& r) {
        aperto = testoCasella(r, "txtCodGiustificativo");
        if (perDocumento) {
          inFinestra("SelCorsoQP", [](forms::Form& picker) { prova::clicca(picker, "cmdSele2"); });
        } else {
          scegliDocumento("2", "000002");
        }
        prova::clicca(r, "Cmd_Inserzione");
        digita(r, "txt_importoEuro", rifiutato ? "9000" : "500");
        // Another activity, when the form lets the user choose one during the entry.
        if (!perDocumento) cambiaVoce(r, "cmbCorsi");
        if (rifiutato) prova::clicca(r, "cmd_salva");
        prova::clicca(r, "cmd_Annulla");
        ancoraInserimento = comandoAttivo(r, "cmd_salva") && comandoAttivo(r, "cmd_Annulla");
        dopoNo = testoCasella(r, "txt_importoEuro");
        prova::clicca(r, "cmd_Annulla");
        navigazione = comandoAttivo(r, "Cmd_Inserzione") && comandoAttivo(r, "cmdEsci") &&
                      !comandoAttivo(r, "cmd_salva") && !comandoAttivo(r, "cmd_Annulla");
        doveSi = testoCasella(r, "txtCodGiustificativo");
        euroSi = testoCasella(r, "txt_importoEuro");
        prova::clicca(r, "cmdEsci");
      }));
      EXPECT_TRUE(ancoraInserimento);
      EXPECT_EQ(dopoNo, rifiutato ? "9.000,00" : "500,00");
      EXPECT_TRUE(navigazione);
      EXPECT_EQ(doveSi, aperto);
      if (!aperto.empty()) {
        EXPECT_EQ(euroSi, "1.000,00");
      }
      EXPECT_EQ(quote(), salvate);
      nienteAMeta();
      const std::vector<std::string> messaggi = notizie();
      EXPECT_EQ(std::count(messaggi.begin(), messaggi.end(),
                           "Quote Parte: Confermi l'annullamento dell'operazione?"),
                2)
          << ::testing::PrintToString(messaggi);
      rt.clearRecord();
    }
  }
}

// A share being modified and the window closed by its close box; a delete answered No. The
// stored share stays as it was, and the form opened again shows it.
TEST_F(AnnullamentiQuote, TheCloseBoxDuringAModifyAndADeleteAnsweredNoKeepTheShare) {
  for (const bool perDocumento : {false, true}) {
    SCOPED_TRACE(perDocumento ? "RendiconR" : "Rendicon");
    std::string aperto;
    bool chiusa = false;
    ASSERT_NO_FATAL_FAILURE(nelleQuote(perDocumento, [&](forms::Form& r) {
      aperto = testoCasella(r, "txtCodGiustificativo");
      prova::clicca(r, "Cmd_Modifica");
      digita(r, "txt_importoEuro", "1300");
      prova::chiudiDallaX(r);
      chiusa = !r.isLoaded();
    }));
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(quote(), salvate);
    rispondi("Confermi cancellazione ?", forms::Answer::No);
    std::string dopo, euro;
    ASSERT_NO_FATAL_FAILURE(nelleQuote(perDocumento, [&](forms::Form& r) {
      prova::clicca(r, "Cmd_Cancella");
      dopo = testoCasella(r, "txtCodGiustificativo");
      euro = testoCasella(r, "txt_importoEuro");
      prova::clicca(r, "cmdEsci");
    }));
    EXPECT_TRUE(mostrato("Confermi cancellazione ?")) << ::testing::PrintToString(notizie());
    EXPECT_FALSE(mostrato("La quota parte è stata cancellata.")) << ::testing::PrintToString(notizie());
    EXPECT_EQ(dopo, aperto);
    EXPECT_EQ(euro, "1.000,00");
    EXPECT_EQ(quote(), salvate);
    nienteAMeta();
    rt.clearRecord();
  }
}

// --- The head-office CIF shares.

class AnnullamentiSede : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    const PraticaDemo p = praticaConVoceCIF();
    ASSERT_FALSE(p.numPratica.empty());
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
    for (const DocumentoDigitato& d : documentiDemo())
      if (d.cif) cif = d;
    nuovoDocumentoDalRegistro(*this, cif);
    ASSERT_NO_FATAL_FAILURE(nellaSede([this](forms::Form& f) {
      sceltaCIF();
      prova::clicca(f, "Cmd_Inserzione");
      digita(f, "txt_importoEuro", "600");
      prova::clicca(f, "cmd_salva");
    }));
    salvate = sede();
    ASSERT_EQ(salvate.size(), 1u) << ::testing::PrintToString(notizie());
    rt.clearRecord();
  }
  void nellaSede(const std::function<void(forms::Form&)>& azione) { nellaFinestraSede(*this, azione); }
  void sceltaCIF() { scegliFatturaCIF(*this); }
  Righe sede() { return righe("SELECT * FROM GiustifSede ORDER BY 1"); }
  std::string rimanente() {
    return valore("SELECT round(ImportoParzialeEuro, 2) FROM ElencoGiustif WHERE ProgrGiustificativo = '000001'");
  }
  DocumentoDigitato cif;
  Righe salvate;
};

// A modify answered No then Yes at Annulla, a modify left by the close box, a delete
// answered No, a new share typed then given up: the one stored share stays, the document
// keeps what it had left, and the boxes show the stored amount.
TEST_F(AnnullamentiSede, EveryCancelOfAHeadOfficeShareKeepsTheStoredOne) {
  const std::string resto = rimanente();
  rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::No);
  rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::Yes);
  rispondi("Confermi cancellazione ?", forms::Answer::No);
  rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::Yes);  // the new share given up
  std::string dopoNo, dopoSi, dopoCancella, dopoNuova;
  bool inModifica = false;
  ASSERT_NO_FATAL_FAILURE(nellaSede([&](forms::Form& f) {
    prova::clicca(f, "Cmd_Modifica");
    digita(f, "txt_importoEuro", "700");
    prova::clicca(f, "cmd_Annulla");
    inModifica = comandoAttivo(f, "cmd_salva");
    dopoNo = testoCasella(f, "txt_importoEuro");
    prova::clicca(f, "cmd_Annulla");
    dopoSi = testoCasella(f, "txt_importoEuro");
    prova::clicca(f, "Cmd_Cancella");
    dopoCancella = testoCasella(f, "txt_importoEuro");
    sceltaCIF();
    prova::clicca(f, "Cmd_Inserzione");
    digita(f, "txt_importoEuro", "100");
    prova::clicca(f, "cmd_Annulla");
    dopoNuova = testoCasella(f, "txt_importoEuro");
    prova::clicca(f, "Cmd_Modifica");
    digita(f, "txt_importoEuro", "800");
    prova::chiudiDallaX(f);
  }));
  EXPECT_TRUE(inModifica);
  EXPECT_EQ(dopoNo, "700,00");
  EXPECT_EQ(dopoSi, "600,00");
  EXPECT_EQ(dopoCancella, "600,00");
  EXPECT_EQ(dopoNuova, "600,00");
  EXPECT_FALSE(mostrato("La quota parte è stata cancellata.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(sede(), salvate);
  EXPECT_EQ(rimanente(), resto);
  std::string riaperta;
  ASSERT_NO_FATAL_FAILURE(nellaSede([&](forms::Form& f) { riaperta = testoCasella(f, "txt_importoEuro"); }));
  EXPECT_EQ(riaperta, "600,00");
}

// --- The statements.

class AnnullamentiStampe : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
    sottovoci = righe("SELECT * FROM SottoVociSpesa ORDER BY 1, 2");
    rt.clearRecord();
  }
  // The statements window through the main window's print command.
  void nelleStampe(std::function<void(forms::Form&)> azione) {
    bool aperta = false;
    inFinestra("StQuoteParte", [&](forms::Form& f) {
      aperta = true;
      azione(f);
    });
    premiComando("cmdStampa");
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  }
  int quante(const std::string& testo) const {
    int n = 0;
    for (const auto& m : rt.messages) n += m.text == testo;
    return n;
  }
  Righe sottovoci;
};

// The print dialog cancelled: no message at all, nothing printed; the next statement from
// the same window prints and says so.
TEST_F(AnnullamentiStampe, ThePrintDialogCancelledTellsNothingAndTheNextStatementPrints) {
  report::RecordingReportOutput stampante;
  report::setReportOutput(&stampante);
  stampante.cancelledPrints = 1;
  std::vector<std::string> dopoAnnullo;
  std::size_t stampati = 0;
  ASSERT_NO_FATAL_FAILURE(nelleStampe([&](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    dopoAnnullo = notizie();
    stampati = stampante.reports.size();
    prova::clicca(f, "cmdConfer");
    prova::clicca(f, "cmdAnnul");
  }));
  EXPECT_EQ(stampante.cancelled, 1);
  EXPECT_EQ(stampati, 0u);
  EXPECT_TRUE(dopoAnnullo.empty()) << ::testing::PrintToString(dopoAnnullo);
  EXPECT_FALSE(stampante.reports.empty());
  EXPECT_EQ(quante("Stampa effettuata."), 1) << ::testing::PrintToString(notizie());
  EXPECT_EQ(righe("SELECT * FROM SottoVociSpesa ORDER BY 1, 2"), sottovoci);
  report::setReportOutput(nullptr);
}

// While a statement is prepared the window waits on the message loop: its close and a second
// click of its command come through. One statement is printed and told, the sub-item chart
// is as before, the window stays usable (the next statement prints alike) and closes after.
TEST_F(AnnullamentiStampe, TheCloseOrASecondClickWhileAStatementIsPreparedLeaveOneStatement) {
  for (const char* comando : {"cmdAnnul", "cmdConfer"}) {
    SCOPED_TRACE(comando);
    StampantePdf stampante(demo() / (std::string("pdf_") + comando));
    rt.runEventLoop = true;
    bool usata = false, apertaDopo = false;
    std::size_t primi = 0;
    std::vector<std::string> dopoPrima;
    ASSERT_NO_FATAL_FAILURE(nelleStampe([&](forms::Form& f) {
      prova::clicca(f, "optTutti");
      QTimer::singleShot(0, &f, [&] {
        usata = true;
        prova::clicca(f, comando);
      });
      prova::clicca(f, "cmdConfer");
      dopoPrima = notizie();
      primi = stampante.file().size();
      apertaDopo = f.isLoaded();
      if (!apertaDopo) return;
      rt.clearRecord();
      prova::clicca(f, "cmdConfer");
      prova::clicca(f, "cmdAnnul");
    }));
    rt.runEventLoop = false;
    EXPECT_TRUE(usata);
    EXPECT_TRUE(apertaDopo);
    EXPECT_EQ(std::count(dopoPrima.begin(), dopoPrima.end(), "Stampa Quote Parte: Stampa effettuata."), 1)
        << ::testing::PrintToString(dopoPrima);
    EXPECT_EQ(dopoPrima.size(), 1u) << ::testing::PrintToString(dopoPrima);
    EXPECT_GT(primi, 0u);
    // The next statement prints as many pages as the first.
    EXPECT_EQ(stampante.file().size(), 2 * primi);
    EXPECT_EQ(quante("Stampa effettuata."), 1) << ::testing::PrintToString(notizie());
    EXPECT_EQ(righe("SELECT * FROM SottoVociSpesa ORDER BY 1, 2"), sottovoci);
    // The daily connection is back for the main window.
    ASSERT_TRUE(stato().gConnessione && stato().gConnessione->isOpen());
    rt.clearRecord();
  }
}

// A dossier without shares: the question whether to print an empty statement, answered No,
// prints nothing and tells nothing more; answered Yes, prints the empty statement.
class AnnullamentiStampaVuota : public Percorso {};

TEST_F(AnnullamentiStampaVuota, AStatementOfADossierWithoutSharesAnsweredNoPrintsNothing) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
  rt.clearRecord();
  report::RecordingReportOutput stampante;
  report::setReportOutput(&stampante);
  rispondi("Nessuna quota parte trovata. Stampare comunque ?", forms::Answer::No);
  rispondi("Nessuna quota parte trovata. Stampare comunque ?", forms::Answer::Yes);
  std::vector<std::string> dopoNo;
  std::size_t stampatiDopoNo = 1;
  bool aperta = false;
  inFinestra("StQuoteParte", [&](forms::Form& f) {
    aperta = true;
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    dopoNo = notizie();
    stampatiDopoNo = stampante.reports.size();
    prova::clicca(f, "cmdConfer");
    prova::clicca(f, "cmdAnnul");
  });
  premiComando("cmdStampa");
  report::setReportOutput(nullptr);
  ASSERT_TRUE(aperta);
  EXPECT_EQ(dopoNo, std::vector<std::string>{"Stampa Quote Parte: Nessuna quota parte trovata. Stampare comunque ?"});
  EXPECT_EQ(stampatiDopoNo, 0u);
  EXPECT_EQ(stampante.reports.size(), 1u);
  EXPECT_TRUE(mostrato("Stampa effettuata.")) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
