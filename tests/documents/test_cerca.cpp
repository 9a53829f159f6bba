// The document picker as each cost-share form uses it: first activation and preselection,
// confirmation with its refusals and hand-back, cancel, search, delete, the editor's
// return, and a document deleted meanwhile by another workstation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "dati_cerca.h"
#include "documents/cerca.h"

namespace vordan::testing {
namespace {

using namespace documents;
using forms::Answer;
using forms::Icon;

struct RendiconDoppio : ChiamanteRendicon {
  std::string cmbCorsi() const override { return "3 - 2010 - 1 - Saldatura"; }
  void riceviDocumento(const ControlliDocumentoScelto& v) override { ricevuti.push_back(v); }
  std::vector<ControlliDocumentoScelto> ricevuti;
};

struct RendiconCIFDoppio : ChiamanteRendiconCIF {
  void riceviDocumento(const ControlliDocumentoScelto& v) override { ricevuti.push_back(v); }
  std::vector<ControlliDocumentoScelto> ricevuti;
};

struct RendiconRDoppio : ChiamanteRendiconR {
  RendiconRDoppio() = default;
  RendiconRDoppio(std::string p, std::string c, std::string t)
      : progr(std::move(p)), codTipo(std::move(c)), tipo(std::move(t)) {}
  std::string lblProgrGiustificativo() const override { return progr; }
  std::string lblCodTipo() const override { return codTipo; }
  std::string lblTipo() const override { return tipo; }
  std::string progr, codTipo, tipo;
};

// Fixture for the picker tests. SetUp runs the base setup first and then sets the activity id to
// 77. TearDown resets mostraFatture to a no-op. The editor test installs a lambda that captures a
// local form by reference, and that lambda would dangle in any later test if left in place.
class CercaDocumenti : public ConDocumenti {
 protected:
  void SetUp() override {
    ConDocumenti::SetUp();
    statoCerca().gIdAttivita = 77;
  }
  void TearDown() override {
    Cerca::mostraFatture() = [] {};
    ConDocumenti::TearDown();
  }

  // Opens the picker for the caller and lets `utente` work in it.
  template <class Chiamante>
  void apri(const char* codice, Chiamante& chiamante, std::function<void(Cerca&)> utente) {
    // The caller code goes into shared state before the window is built. Construction and showing
    // then both see which form opened the picker.
    stato().gChiamanteCerca = codice;
    Cerca finestra(chiamante);
    // The runtime calls this handler with the form when showModal runs. Capturing by reference is
    // sound because showModal returns before apri does. The static_cast relies on the modal form
    // being finestra.
    rt.onModal([&](forms::Form& f) { utente(static_cast<Cerca&>(f)); });
    rt.showModal(finestra);
  }

  // Index 0 is "1 - FATTURE" and index 1 is "2 - BUSTE PAGA", as the other tests show. Changing
  // the index reloads the list for that type.
  static void scegliTipo(Cerca& c, int indice) {
    c.control<QComboBox>("cmb_fattura")->setCurrentIndex(indice);
  }
  // Collects message texts for readable failure output and for comparing whole message sequences
  // at once.
  std::vector<std::string> testi() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
};

// The stored last choice 000003 is preselected. It is a payslip, so the type combo opens on "2 -
// BUSTE PAGA". Confirming hands it back with no invoice number and a remaining share of "-5,00".
TEST_F(CercaDocumenti, ActivityCallerPreselectsItsLastChoiceAndGetsItBack) {
  statoCerca().gProgrGiustifScelto = "000003";
  RendiconDoppio rendicon;
  apri("RENDICON", rendicon, [&](Cerca& c) {
    EXPECT_EQ(c.control<QLabel>("lblCorso")->text().toStdString(), "3 - 2010 - 1 - Saldatura");
    EXPECT_EQ(c.control<QComboBox>("cmb_fattura")->currentText().toStdString(), "2 - BUSTE PAGA");
    EXPECT_EQ(c.documentoCorrente(), "000003");
    vordan::prova::clicca(c, "cmdSele2");
  });
  // Streamed text is evaluated only when the expectation fails, which means messages is non-empty,
  // so front() is safe.
  EXPECT_TRUE(rt.messages.empty()) << testi().front();
  ASSERT_EQ(rendicon.ricevuti.size(), 1u);
  EXPECT_EQ(rendicon.ricevuti[0].txtProgrGiustificativo, "000003");
  EXPECT_FALSE(rendicon.ricevuti[0].txtNumFattura);
  EXPECT_EQ(rendicon.ricevuti[0].txt_QuotaRimanenteEuro, "-5,00");
  EXPECT_EQ(stato().gEsitoScelta, "OK");
  EXPECT_EQ(stato().gFormRitorno, "CERCA");
  EXPECT_EQ(statoCerca().gProgrGiustifScelto, "000003");
}

// Answers are consumed in order. OK dismisses the critical refusal, No answers the first cancel
// question and keeps the picker open, and Yes answers the second and closes it.
TEST_F(CercaDocumenti, RefusedChoiceKeepsThePickerOpenUntilTheUserCancels) {
  RendiconDoppio rendicon;
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::No);
  rt.queueAnswer(Answer::Yes);
  bool apertaDopoRifiuto = false;
  apri("RENDICON", rendicon, [&](Cerca& c) {
    // 000002 is already wholly shared out, so confirming it must be refused with a critical
    // message.
    ASSERT_TRUE(c.rendiCorrente("000002"));  // wholly distributed
    vordan::prova::clicca(c, "cmdSele2");
    vordan::prova::clicca(c, "cmdEsci2");  // No
    apertaDopoRifiuto = c.isLoaded();
    vordan::prova::clicca(c, "cmdEsci2");  // Yes
  });
  EXPECT_TRUE(apertaDopoRifiuto);
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[1].text, "Confermi annullamento operazione ? ");
  EXPECT_EQ(rt.messages[1].title, "Inserimento Quota Parte");
  EXPECT_TRUE(rendicon.ricevuti.empty());
  EXPECT_EQ(stato().gEsitoScelta, "ANNULLA");
  EXPECT_EQ(stato().gFormRitorno, "CERCA");
}

// This caller lists only paid indirect-cost documents: among invoices that is 000001 alone. The
// activity frame is hidden for this caller.
TEST_F(CercaDocumenti, HeadOfficeCallerSeesOnlyPaidIndirectCostDocuments) {
  RendiconCIFDoppio cif;
  apri("RENDICON_CIF", cif, [&](Cerca& c) {
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000001"}));
    EXPECT_FALSE(c.control<QWidget>("frmAttivita")->isVisibleTo(&c));
    scegliTipo(c, 1);  // payslips: none of them is an indirect cost
    EXPECT_TRUE(c.documentiMostrati().empty());
    EXPECT_FALSE(c.control<QWidget>("grdGiustif")->isVisibleTo(&c));
    EXPECT_TRUE(c.control<QWidget>("lblNessunGiust")->isVisibleTo(&c));
    EXPECT_FALSE(c.control<QWidget>("txt_cerca")->isEnabled());
    // With the list empty, confirm, modify and delete each raise one warning. The three expected
    // texts below match them in this order.
    vordan::prova::clicca(c, "cmdSele2");
    vordan::prova::clicca(c, "Cmd_Modifica");
    vordan::prova::clicca(c, "Cmd_Cancella");
    // Going back to invoices brings 000001 back, so this confirmation succeeds and is handed back.
    scegliTipo(c, 0);
    vordan::prova::clicca(c, "cmdSele2");
  });
  EXPECT_EQ(testi(), (std::vector<std::string>{
                         "Nessun giustificativo da selezionare. Inserire un nuovo giustificativo "
                         "o annullare l'operazione.",
                         "Attenzione: per il tipo documento selezionato non è presente alcun "
                         "giustificativo da modificare. ",
                         "Attenzione: per il tipo documento selezionato non è presente alcun "
                         "giustificativo da cancellare. "}));
  ASSERT_EQ(cif.ricevuti.size(), 1u);
  EXPECT_EQ(cif.ricevuti[0].txtNumFattura, "F-1");
  // The partner tax code is empty for this document, so the optional stays unset.
  EXPECT_FALSE(cif.ricevuti[0].txt_PartnerCF);
  EXPECT_EQ(stato().gEsitoScelta, "OK");
}

// For this caller the choice goes into the gSel* fields with no share checks. gEsitoScelta keeps
// its sentinel "prima", which proves it is not touched.
TEST_F(CercaDocumenti, DocumentCallerGetsTheChoiceInSharedVariablesWithoutChecks) {
  RendiconRDoppio r("000002", "1", "FATTURE");
  stato().gEsitoScelta = "prima";
  apri("RENDICONR", r, [&](Cerca& c) {
    EXPECT_EQ(c.documentoCorrente(), "000002");
    vordan::prova::clicca(c, "cmdSele2");
  });
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(statoCerca().gSelProgrGiustificativo, "000002");
  // "100%" is 000002's invoice number as stored. The search test relies on the same value to find
  // "0%".
  EXPECT_EQ(statoCerca().gSelNumFattura, "100%");
  EXPECT_EQ(statoCerca().gSelTipoDescr, "FATTURE");
  EXPECT_EQ(stato().gEsitoScelta, "prima");

  // Cancel empties the choice without a question.
  apri("RENDICONR", r, [&](Cerca& c) { vordan::prova::clicca(c, "cmdEsci2"); });
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(statoCerca().gSelProgrGiustificativo, "");
}

// 000007 is not among the listed documents, so no row becomes current and confirming only asks for
// a selection.
TEST_F(CercaDocumenti, PreselectedDocumentNoLongerListedLeavesNoCurrentRow) {
  RendiconRDoppio r("000007", "1", "FATTURE");
  apri("RENDICONR", r, [&](Cerca& c) {
    EXPECT_EQ(c.documentoCorrente(), "");
    vordan::prova::clicca(c, "cmdSele2");
  });
  EXPECT_EQ(testi(), (std::vector<std::string>{"Selezionare un giustificativo dall'elenco"}));
  EXPECT_EQ(statoCerca().gSelProgrGiustificativo, "");
}

// Search stays disabled while the text is empty. "l'off" matches the Riferimento of 000001 and
// shows that the quote does no harm. "a*p" and "0%" only match 000002 when taken literally.
// Search-next looks for "10" in the column the last search matched, NumFattura. "zzz" finds
// nothing, and confirming on the resulting empty list raises the second message.
TEST_F(CercaDocumenti, SearchFiltersByTheFirstMatchingColumnAndTakesTextLiterally) {
  RendiconDoppio rendicon;
  apri("RENDICON", rendicon, [&](Cerca& c) {
    EXPECT_FALSE(c.control<QWidget>("cmdCerca2")->isEnabled());
    vordan::prova::scrivi(c, "txt_cerca", "l'off");  // a quote, in Riferimento
    EXPECT_TRUE(c.control<QWidget>("cmdCerca2")->isEnabled());
    vordan::prova::clicca(c, "cmdCerca2");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000001"}));
    EXPECT_TRUE(c.control<QWidget>("cmdCercaSucc")->isEnabled());
    vordan::prova::scrivi(c, "txt_cerca", "a*p");  // "*" is no wildcard
    vordan::prova::clicca(c, "cmdCerca2");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000002"}));
    vordan::prova::scrivi(c, "txt_cerca", "0%");
    vordan::prova::clicca(c, "cmdCerca2");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000002"}));
    vordan::prova::scrivi(c, "txt_cerca", "10");  // again in the column in force, NumFattura
    vordan::prova::clicca(c, "cmdCercaSucc");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000002"}));
    vordan::prova::scrivi(c, "txt_cerca", "zzz");
    vordan::prova::clicca(c, "cmdCerca2");
    EXPECT_TRUE(c.documentiMostrati().empty());
    EXPECT_FALSE(c.control<QWidget>("cmdCercaSucc")->isEnabled());
    vordan::prova::clicca(c, "cmdSele2");
    vordan::prova::scrivi(c, "txt_cerca", "");
    EXPECT_FALSE(c.control<QWidget>("cmdCerca2")->isEnabled());
    scegliTipo(c, 1);
    scegliTipo(c, 0);
    // Switching type away and back drops the search filter and lists both invoices again.
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000001", "000002"}));
    vordan::prova::clicca(c, "cmdEsci2");
  });
  // At least two messages are required; anything the closing cancel adds is left unchecked.
  ASSERT_GE(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Nessun giustificativo trovato ");
  EXPECT_EQ(rt.messages[0].title, "Trova Giustificativo");
  EXPECT_EQ(rt.messages[1].text,
            "Nessun giustificativo da selezionare. Inserire un nuovo giustificativo o annullare "
            "l'operazione.");
}

// The added share refers to 000002, so deleting 000002 is refused. The first queued answer
// dismisses that refusal and the second confirms deleting 000001. The current row then moves to
// 000002, and gSelProgrGiustifPrec records it.
TEST_F(CercaDocumenti, DeleteRefusesSharedDocumentsAndStandsOnTheNeighbour) {
  quotaParte("A", 5, "000002", 9, "A", 1);
  RendiconRDoppio r;
  rt.queueAnswer(Answer::OK);   // the refusal
  rt.queueAnswer(Answer::Yes);  // delete 000001
  apri("RENDICONR", r, [&](Cerca& c) {
    ASSERT_TRUE(c.rendiCorrente("000002"));
    vordan::prova::clicca(c, "Cmd_Cancella");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000001", "000002"}));
    ASSERT_TRUE(c.rendiCorrente("000001"));
    vordan::prova::clicca(c, "Cmd_Cancella");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000002"}));
    EXPECT_EQ(c.documentoCorrente(), "000002");
  });
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione, esistono quote parte riferite al giustificativo selezionato.\r\n"
            "Il giustificativo non può essere cancellato.");
  EXPECT_EQ(rt.messages[1].text, "Confermi cancellazione giustificativo ?");
  EXPECT_EQ(statoCerca().gSelProgrGiustifPrec, "000002");
  // 000001 also exists under group B; deletion removes only its group A row.
  EXPECT_EQ(righe("SELECT GrupOpe FROM ElencoGiustif WHERE ProgrGiustificativo = '000001' "
                  "ORDER BY GrupOpe"),
            (database::prova::Righe{{"B"}}));
}

// Another workstation removes 000001 straight in the table while the picker is open. Confirming
// reports it, keeps the picker open and reloads an empty list. Nothing is handed back and the
// outcome stays empty.
TEST_F(CercaDocumenti, DocumentDeletedMeanwhileIsReportedAndDropsFromTheList) {
  RendiconCIFDoppio cif;
  apri("RENDICON_CIF", cif, [&](Cerca& c) {
    esegui("DELETE FROM ElencoGiustif WHERE GrupOpe = 'A' AND ProgrGiustificativo = '000001'");
    vordan::prova::clicca(c, "cmdSele2");
    EXPECT_TRUE(c.isLoaded());
    EXPECT_TRUE(c.documentiMostrati().empty());
  });
  EXPECT_TRUE(cif.ricevuti.empty());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Il giustificativo selezionato non è più presente: è stato eliminato da un'altra "
            "postazione.");
  EXPECT_EQ(stato().gEsitoScelta, "");
}

// mostraFatture is replaced so the editor shows as a nested modal form. The runtime records it in
// modalForms once per opening.
TEST_F(CercaDocumenti, EditorReturnShowsOnlyTheSavedDocument) {
  forms::Form editor("Fatture");
  Cerca::mostraFatture() = [&] { forms::runTime().showModal(editor); };
  RendiconDoppio rendicon;
  StatoCerca consegnato;
  apri("RENDICON", rendicon, [&](Cerca& c) {
    // The editor closes without saving: the list is as it was.
    rt.onModal([](forms::Form&) {});
    vordan::prova::clicca(c, "Cmd_Modifica");
    // A snapshot of what the picker handed to the editor for modifying: 000001, not new, invoice
    // type, and CERCA as caller.
    consegnato = statoCerca();
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000001", "000002"}));
    // A new payslip saved in the editor.
    rt.onModal([](forms::Form&) {
      // Inserts a new payslip 000010 as if the editor had saved it. It then sets the markers the
      // picker reads on return.
      ConDocumenti::documento("A", 5, "000010", 2, "", "Nuova", "", "", nullptr, 1, 1, "N");
      statoCerca().gEsitoFattureCerca = "FATTURE";
      statoCerca().gProgrGiustifSalvato = "000010";
      statoCerca().gTipoGiustifSalvato = "2 - BUSTE PAGA";
    });
    vordan::prova::clicca(c, "cmd_Nuovo");
    // On return the picker switches to the saved document's type, lists only 000010 and clears the
    // return marker.
    EXPECT_EQ(c.control<QComboBox>("cmb_fattura")->currentText().toStdString(), "2 - BUSTE PAGA");
    EXPECT_EQ(c.documentiMostrati(), (std::vector<std::string>{"000010"}));
    EXPECT_EQ(statoCerca().gEsitoFattureCerca, "");
    vordan::prova::clicca(c, "cmdSele2");
  });
  EXPECT_EQ(consegnato.gProgrGiustificativo, "000001");
  EXPECT_FALSE(consegnato.gNuovoGiustificativo);
  EXPECT_EQ(consegnato.gTipoGiustifFatture, "1 - FATTURE");
  EXPECT_EQ(consegnato.gChiamanteFatture, "CERCA");
  // The new-document path leaves the state marked as new with an empty progressive.
  EXPECT_TRUE(statoCerca().gNuovoGiustificativo);
  EXPECT_EQ(statoCerca().gProgrGiustificativo, "");
  ASSERT_EQ(rendicon.ricevuti.size(), 1u);
  EXPECT_EQ(rendicon.ricevuti[0].txtProgrGiustificativo, "000010");
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"Cerca", "Fatture", "Fatture"}));
}

}  // namespace
}  // namespace vordan::testing
