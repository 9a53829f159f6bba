// The document editor: the type and payment rules as a table, and the window opened as its
// two openers open it (the picker's hand-off, the register's request), driven as the user
// drives it.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "casella_calcolata.h"
#include "comandi_form.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "documents/fatture.h"
#include "documents/finestra_cerca_da_main.h"
#include "documents/regole_fatture.h"
#include "registro_prova.h"

namespace vordan::documents {
namespace {

using forms::Answer;

// --- The rules, without a window.

TEST(RegoleFatture, TypeRulesOfANewDocument) {
  // Expected flags for one type code, in the order the rule struct is checked below.
  struct Caso {
    const char* codice;
    bool numero, nota, cif, svuotaNumero, svuotaRif;
  };
  // Type 1 keeps the number and the CIF box. Types 2 and 3 empty and lock the number. Type 4 keeps
  // the number, opens the credit-note part, locks CIF and empties the reference when there is no
  // number.
  for (const Caso& k : {Caso{"1", true, false, true, false, false}, Caso{"2", false, false, true, true, false},
                        Caso{"3", false, false, true, true, false}, Caso{"4", true, true, false, false, true}}) {
    const auto r = RegoleTipoNuovo(k.codice);
    ASSERT_TRUE(r) << k.codice;
    EXPECT_EQ(r->numeroFattura, k.numero) << k.codice;
    EXPECT_EQ(r->notaAccredito, k.nota) << k.codice;
    EXPECT_EQ(r->costoIndiretto, k.cif) << k.codice;
    EXPECT_EQ(r->svuotaNumero, k.svuotaNumero) << k.codice;
    EXPECT_EQ(r->svuotaRiferimentoSeSenzaNumero, k.svuotaRif) << k.codice;
  }
  EXPECT_FALSE(RegoleTipoNuovo(""));   // no type: the fields stay as they are
  // An unknown code also gives no rules.
  EXPECT_FALSE(RegoleTipoNuovo("9"));
  // The code is everything before " - ", so codes of more than one digit work.
  EXPECT_EQ(CodiceTipoVoce("4 - Nota di accredito"), "4");
  EXPECT_EQ(CodiceTipoVoce("12 - Altro"), "12");
  // For a stored document, the CIF box is enabled for a payslip (2) but not for a credit note (4).
  EXPECT_FALSE(CostoIndirettoAbilitatoEsistente("4"));
  EXPECT_TRUE(CostoIndirettoAbilitatoEsistente("2"));
}

TEST(RegoleFatture, PaymentRuleAndStoredCodeLookup) {
  EXPECT_FALSE(RegolaPagamento(""));
  // The code is read whole and with spaces ignored: " 5-Altro" counts as 5, while "15" does not.
  EXPECT_TRUE(RegolaPagamento("5 - Altro")->altroPag);
  EXPECT_TRUE(RegolaPagamento(" 5-Altro")->altroPag);
  EXPECT_FALSE(RegolaPagamento("15 - Bonifico")->altroPag);
  const std::vector<std::string> voci = {"1 - Contanti", "4 - Assegno", "5 - Altro", "4 - Doppio"};
  // The index of the first entry whose code matches is returned. An unknown or empty code gives
  // none, and the caller then keeps its current entry.
  EXPECT_EQ(VocePagamento(voci, "4"), std::optional<std::size_t>(1));  // the first that matches
  EXPECT_FALSE(VocePagamento(voci, "99"));
  EXPECT_FALSE(VocePagamento(voci, ""));
}

TEST(RegoleFatture, HelpTopicByOpener) {
  // The topic depends on the opener and the search caller together. RENDICON_CIF and empty strings
  // give 0, which the window test below shows means that no help is requested.
  EXPECT_EQ(ArgomentoAiutoFatture("CERCA", "RENDICON"), 30600);
  EXPECT_EQ(ArgomentoAiutoFatture("CERCA", "RENDICONR"), 30700);
  EXPECT_EQ(ArgomentoAiutoFatture("CERCADAMAIN", "RENDICON"), 30000);
  EXPECT_EQ(ArgomentoAiutoFatture("CERCA", "RENDICON_CIF"), 0);
  EXPECT_EQ(ArgomentoAiutoFatture("", ""), 0);
}

// --- The window.

const char* const kFattura = "1 - Fattura";
const char* const kBusta = "2 - Busta paga";
const char* const kNota = "4 - Nota di accredito";

// Defaults for a stored row: an invoice of operator 7 with payment code 1, CIF "N", taxable 1000
// and VAT 200 in euro. Empty strings are stored as NULL through testoONull.
struct Riga {
  std::string progr{};
  int tipo = 1;
  std::string numFattura{};
  std::string riferimento = "Verdi srl";
  std::string codFisc = "01234567890";
  long codPag = 1;
  std::string altroPag{};
  std::string cif = "N";
  std::string partnerCf{};
  std::string partnerDenom{};
  std::string numFatturaAcc{};
  std::string dataFatturaAcc{};
  std::string codFiscFatturaAcc{};
  std::string dataQuietanza{};
  double imponibileEuro = 1000, ivaEuro = 200;
  int operatore = 7;
};

class FattureProva : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // The editor reads group, operator and pratica from the global state. Payment codes 1, 4 and 5
    // are stored, with 5 as "Altro".
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    stato().gNumPratica = "P/1";
    prova::tipiGiustificativo(connessione());
    for (const auto& [codice, testo] : std::vector<std::pair<int, const char*>>{
             {1, "Contanti"}, {4, "Assegno"}, {5, "Altro"}})
      esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (?, ?, ?)",
             {Variant(codice), Variant(testo), Variant(testo)});
  }
  void TearDown() override {
    // Tests replace the shared Fatture::salva() hook, so the real save is put back here. Without
    // this, a stub would leak into the next test.
    Fatture::salva() = [](db::Connection& c, CampiFatture& k, const ContestoSalvataggio& x) {
      return SalvaFatture(c, k, x);
    };
    ConBaseDati::TearDown();
  }
  static void inserisci(const Riga& r) {
    // Lire columns are derived from euro at 1936.27. For example, 1000 euro stores 1,936,270 lire,
    // which ModifyShowsTheStoredDocument expects in the hidden lire box. Every row gets group 'A'
    // and the date 2010-03-15, and ?21 is the operator.
    const double lire = 1936.27;
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, CodPag, AltroPag,"
           " CostoIndirettoFunzionamento, PartnerCodFiscale, PartnerDenom, NumFatturaAcc, DataFatturaAcc,"
           " CodFiscFatturaAcc, DataQuietanza, ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro,"
           " AltriOneri, AltriOneriEuro, ImportoTotale, ImportoTotaleEuro)"
           " VALUES ('A', ?21, ?1, '9999', ?2, ?3, 'Descr', '2010-03-15', ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
           " ?12, ?13, ?14, ?15, ?16, ?17, ?18, 0, 0, ?19, ?20)",
           {Variant(r.progr), Variant(r.tipo), testoONull(r.numFattura), Variant(r.riferimento),
            Variant(r.codFisc), Variant(static_cast<std::int64_t>(r.codPag)), testoONull(r.altroPag),
            Variant(r.cif), testoONull(r.partnerCf), testoONull(r.partnerDenom), testoONull(r.numFatturaAcc),
            testoONull(r.dataFatturaAcc), testoONull(r.codFiscFatturaAcc), testoONull(r.dataQuietanza),
            Variant(r.imponibileEuro * lire), Variant(r.imponibileEuro), Variant(r.ivaEuro * lire),
            Variant(r.ivaEuro), Variant((r.imponibileEuro + r.ivaEuro) * lire),
            Variant(r.imponibileEuro + r.ivaEuro), Variant(r.operatore)});
  }
  static Variant testoONull(const std::string& t) { return t.empty() ? Variant(Null{}) : Variant(t); }

  // Opens the editor as the document picker does and runs `utente` while it is shown.
  void apriDaCerca(bool nuovo, const std::string& tipo, const std::string& progr,
                   std::function<void(Fatture&)> utente) {
    // This fills the picker state that the editor reads when it opens. gEsitoFattureCerca is
    // seeded with "vecchio" so the tests can see the opening reset it.
    StatoCerca& s = statoCerca();
    s.gNuovoGiustificativo = nuovo;
    s.gTipoGiustifFatture = tipo;
    s.gProgrGiustificativo = progr;
    s.gChiamanteFatture = "CERCA";
    s.gEsitoFattureCerca = "vecchio";
    // The callback runs while the editor is shown modally. The check after showModal expects the
    // editor unloaded once that run ends.
    rt.onModal([utente](forms::Form& f) { utente(static_cast<Fatture&>(f)); });
    Fatture editor(connessione());
    rt.showModal(editor);
    EXPECT_FALSE(editor.isLoaded());
  }

  static QLineEdit* box(forms::Form& f, const char* nome) { return f.control<QLineEdit>(nome); }
  static std::string testoBox(forms::Form& f, const char* nome) { return box(f, nome)->text().toStdString(); }
  static QWidget* w(forms::Form& f, const char* nome) { return f.control<QWidget>(nome); }
  // Picks the first entry whose text starts with the given prefix, and fails the test if there is
  // none.
  static void scegli(forms::Form& f, const char* lista, const std::string& inizio) {
    auto* cmb = f.control<QComboBox>(lista);
    for (int i = 0; i < cmb->count(); ++i)
      if (cmb->itemText(i).toStdString().rfind(inizio, 0) == 0) return cmb->setCurrentIndex(i);
    FAIL() << inizio;
  }
};

TEST_F(FattureProva, NewInvoiceThenTypeAndPaymentSwitchesThenCancel) {
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    // In new mode the type list is enabled and focused, every box is empty, the credit-note part
    // and the invoice search are locked, and the lire boxes and the progressive are hidden.
    EXPECT_EQ(f.windowTitle().toStdString(), "NUOVO Giustificativo");
    auto* tipo = f.control<QComboBox>("cmb_fattura");
    EXPECT_EQ(tipo->currentText().toStdString(), kFattura);
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_EQ(f.focusWidget(), tipo);
    for (const char* nome : {"txtNumFattura", "MaskData", "Txt_descr", "txt_Fornitore", "txtRiferimento_CodFisc",
                             "txtImponibileTotEuro", "txtPartnerCodFisc", "txtNumFatturaRif"})
      EXPECT_TRUE(testoBox(f, nome).empty()) << nome;
    EXPECT_TRUE(w(f, "txtNumFattura")->isEnabled());
    EXPECT_FALSE(w(f, "frameNoteAcc")->isEnabled());
    EXPECT_FALSE(w(f, "cmdCercaFattura")->isEnabled());
    EXPECT_TRUE(w(f, "ChkCostoIndirFunz")->isEnabled());
    for (const char* nome : {"txtImponibileTot", "txtIVATot", "txtAltriOneri", "txt_importo",
                             "txtProgrGiustificativo"})
      EXPECT_TRUE(w(f, nome)->isHidden()) << nome;

    // 1 -> 2 empties the number; -> 4 with no number empties the reference, locks the CIF box.
    vordan::prova::scrivi(f, "txtNumFattura", "F/12");
    // Moving to type 2 empties the number typed for type 1 and locks its box.
    scegli(f, "cmb_fattura", "2");
    EXPECT_TRUE(testoBox(f, "txtNumFattura").empty());
    EXPECT_FALSE(w(f, "txtNumFattura")->isEnabled());
    // setText fills the reference fields directly, without the typing path.
    box(f, "txtNumFatturaRif")->setText("F1");
    box(f, "txtPartitaIvaRif_Acc")->setText("0123");
    // The number is already empty, so switching to 4 clears the reference fields. It also
    // re-enables the number box and the invoice search.
    scegli(f, "cmb_fattura", "4");
    EXPECT_TRUE(testoBox(f, "txtNumFatturaRif").empty());
    EXPECT_TRUE(testoBox(f, "txtPartitaIvaRif_Acc").empty());
    EXPECT_FALSE(w(f, "ChkCostoIndirFunz")->isEnabled());
    EXPECT_TRUE(w(f, "cmdCercaFattura")->isEnabled());
    EXPECT_TRUE(w(f, "txtNumFattura")->isEnabled());

    // Payment code 5 asks for the details; any other empties them.
    scegli(f, "CmbCodPag", "5");
    EXPECT_TRUE(w(f, "TxtAltroPag")->isEnabled());
    // Choosing code 5 moves the focus to the details box.
    EXPECT_EQ(f.focusWidget(), w(f, "TxtAltroPag"));
    vordan::prova::scrivi(f, "TxtAltroPag", "RID");
    scegli(f, "CmbCodPag", "1");
    EXPECT_TRUE(testoBox(f, "TxtAltroPag").empty());
    EXPECT_FALSE(w(f, "TxtAltroPag")->isEnabled());

    // Annulla: No keeps the editor as it is, Yes closes it unconfirmed.
    EXPECT_EQ(statoCerca().gEsitoFattureCerca, "");
    // Answers are queued before the click that asks.
    rt.queueAnswer(Answer::No);
    vordan::prova::clicca(f, "cmd_Annulla");
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(rt.messages.back().text, "Confermi annullamento operazione ?");
    EXPECT_EQ(rt.messages.back().title, "Annulla");
    rt.queueAnswer(Answer::Yes);
    vordan::prova::clicca(f, "cmd_Annulla");
    EXPECT_FALSE(f.isLoaded());
    // Cancelling records "ANNULLA" as how the editor closed, while the picker's result stays
    // empty.
    EXPECT_EQ(f.esitoChiusura(), "ANNULLA");
  });
  EXPECT_EQ(statoCerca().gEsitoFattureCerca, "");
  // The opening also sets the global currency to "EURO".
  EXPECT_EQ(stato().gValuta, "EURO");
}

// The total is computed: a click takes the focus there, so what is typed next changes no
// amount, neither the total nor the charges the user was typing; Tab passes it by.
TEST_F(FattureProva, TypingInTheTotalChangesNoAmount) {
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    // The window must be shown and active, or mouse clicks and key clicks will not move focus as
    // they would for a user.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto& [nome, testo] : {std::pair{"txtImponibileTotEuro", "100,00"},
                                      std::pair{"txtAltriOneriEuro", "20,00"}}) {
      // Text goes to whichever widget holds focus after the click, so a box that passes focus
      // elsewhere never receives it.
      QTest::mouseClick(box(f, nome), Qt::LeftButton);
      QTest::keyClicks(f.focusWidget(), QString::fromLatin1(testo));
    }
    vordan::prova::verificaCasellaCalcolata(f, "txt_importoEuro");
    EXPECT_EQ(testoBox(f, "txtAltriOneriEuro"), "20,00");
    // 100 + 20 gives 120, shown with a comma for decimals.
    EXPECT_EQ(testoBox(f, "txt_importoEuro"), "120,00");
    // Tab from the charges box must skip the computed total.
    box(f, "txtAltriOneriEuro")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
    EXPECT_NE(f.focusWidget(), w(f, "txt_importoEuro"));
    f.hide();
  });
}

// A user fills the editor from the keyboard: Tab reaches every box there is to type in,
// and Enter or Escape in any of them neither closes the editor nor changes what it holds.
TEST_F(FattureProva, TabReachesEveryBoxAndEnterOrEscapeChangeNothing) {
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Collects every line edit a user could type into: visible, enabled, editable and able to take
    // focus. Requiring at least six keeps an empty set from passing.
    std::set<QLineEdit*> daRaggiungere;
    for (QLineEdit* b : f.findChildren<QLineEdit*>())
      if (b->isVisible() && b->isEnabled() && !b->isReadOnly() &&
          b->focusPolicy() != Qt::NoFocus)
        daRaggiungere.insert(b);
    ASSERT_GE(daRaggiungere.size(), 6u);
    box(f, "txtNumFattura")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Focus cycles through the window, so the limit of 80 Tab presses ends the loop if a box is
    // never reached. Each box reached gets Return, Enter and Escape, and must keep its text with
    // the window still visible.
    for (int passo = 0; passo < 80 && !daRaggiungere.empty(); ++passo) {
      if (auto* b = qobject_cast<QLineEdit*>(f.focusWidget())) {
        const QString prima = b->displayText();
        for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
          QTest::keyClick(b, tasto);
        EXPECT_EQ(b->displayText(), prima) << b->objectName().toStdString();
        EXPECT_TRUE(f.isVisible()) << b->objectName().toStdString();
        daRaggiungere.erase(b);
      }
      QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
    }
    for (QLineEdit* b : daRaggiungere) ADD_FAILURE() << "not reached: " << b->objectName().toStdString();
    // No key press raised a message.
    EXPECT_TRUE(rt.messages.empty());
    f.hide();
  });
}

// A "#" never reaches a description or a number, typed or pasted: the record lines the
// document is later written into have no escape for it.
TEST_F(FattureProva, APasteLosesWhatNoKeyCouldType) {
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct {
      const char* box;
      const char* incollato;
      const char* atteso;
    } casi[] = {
        {"Txt_descr", "Corso #1 #2", "Corso 1 2"},
        {"txtNumFattura", "F#12", "F12"},
        {"txtRiferimento_CodFisc", "RSS#", "RSS"},
        {"txtRiferimento_CodFisc", "rss#mra", "RSSMRA"},  // capitals, as if typed
    };
    for (const auto& caso : casi) {
      // Cleared for each case so the notice count covers one paste.
      rt.clearRecord();
      QApplication::clipboard()->setText(QString::fromUtf8(caso.incollato));
      box(f, caso.box)->clear();
      QTest::mouseClick(box(f, caso.box), Qt::LeftButton);
      QTest::keyClick(f.focusWidget(), Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(testoBox(f, caso.box), caso.atteso) << caso.box;
      // "Corso #1 #2" loses two characters but gives a single notice.
      ASSERT_EQ(rt.messages.size(), 1u) << caso.box << ": one notice for the whole paste";
      EXPECT_EQ(rt.messages[0].text, "Carattere non ammesso.");
    }
    f.hide();
  });
}

TEST_F(FattureProva, ExistingCreditNoteTakesTheLayoutOfItsInvoice) {
  inserisci({.progr = "000001", .numFattura = "F1", .cif = "S", .partnerCf = "PRT1", .partnerDenom = "Partner Uno"});
  inserisci({.progr = "000002", .tipo = 4, .numFattura = "NC1", .cif = "S", .numFatturaAcc = "F1",
             .dataFatturaAcc = "2010-03-15", .codFiscFatturaAcc = "01234567890", .imponibileEuro = 100,
             .ivaEuro = 0});
  apriDaCerca(false, kNota, "000002", [this](Fatture& f) {
    EXPECT_EQ(f.windowTitle().toStdString(), "MODIFICA Giustificativo");
    auto* tipo = f.control<QComboBox>("cmb_fattura");
    EXPECT_EQ(tipo->currentText().toStdString(), kNota);
    // The type of a stored document cannot be changed.
    EXPECT_FALSE(tipo->isEnabled());
    EXPECT_TRUE(w(f, "txtNumFattura")->isEnabled());
    EXPECT_EQ(testoBox(f, "txtNumFattura"), "NC1");
    // The CIF box is locked for a credit note yet shows the stored "S".
    EXPECT_FALSE(w(f, "ChkCostoIndirFunz")->isEnabled());
    EXPECT_TRUE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    EXPECT_FALSE(w(f, "frameNoteAcc")->isHidden());
    EXPECT_EQ(testoBox(f, "txtNumFatturaRif"), "F1");
    EXPECT_EQ(testoBox(f, "txtDataRif"), "15/03/2010");
    EXPECT_EQ(testoBox(f, "txtPartitaIvaRif_Acc"), "01234567890");
    // The note's reference resolved to operator 7's invoice 000001.
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "000001");
    // The partner shown is the invoice's, and for a credit note the partner fields and buttons are
    // locked.
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
    EXPECT_EQ(testoBox(f, "txtPartnerDenom"), "Partner Uno");
    for (const char* nome : {"txtPartnerCodFisc", "txtPartnerDenom", "cmdPartner", "cmdRimuoviPartner"})
      EXPECT_FALSE(w(f, nome)->isEnabled()) << nome;
    EXPECT_TRUE(w(f, "lblChiaveFatturaRif")->isHidden());  // shown only under "DEBUG"
  });
}

// The invoice picker confirming the row whose number is `numero`.
static void scegliFattura(forms::ScriptedRunTime& rt, const std::string& numero) {
  // Every cell is scanned, so the last cell equal to the number decides the row. The choice is
  // then confirmed.
  rt.onModal([numero](forms::Form& picker) {
    auto* griglia = picker.control<QTableWidget>("grdGiustif");
    for (int r = 0; r < griglia->rowCount(); ++r)
      for (int c = 0; c < griglia->columnCount(); ++c)
        if (griglia->item(r, c) && griglia->item(r, c)->text().toStdString() == numero)
          griglia->setCurrentCell(r, 0);
    vordan::prova::clicca(picker, "cmdEsci2(1)");
  });
}

// Moving the note to F2 (CIF "N", partner PRT2) changes the key to 000003, unchecks CIF and
// replaces the partner.
TEST_F(FattureProva, AStoredCreditNoteMovedToAnotherInvoiceTakesItsFlagAndPartner) {
  inserisci({.progr = "000001", .numFattura = "F1", .cif = "S", .partnerCf = "PRT1", .partnerDenom = "Uno"});
  inserisci({.progr = "000003", .numFattura = "F2", .partnerCf = "PRT2", .partnerDenom = "Due"});
  inserisci({.progr = "000002", .tipo = 4, .numFattura = "NC1", .cif = "S", .partnerCf = "PRT1",
             .partnerDenom = "Uno", .numFatturaAcc = "F1", .dataFatturaAcc = "2010-03-15",
             .codFiscFatturaAcc = "01234567890", .imponibileEuro = 100, .ivaEuro = 0});
  apriDaCerca(false, kNota, "000002", [this](Fatture& f) {
    scegliFattura(rt, "F2");
    vordan::prova::clicca(f, "cmdCercaFattura");
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "000003");
    EXPECT_EQ(testoBox(f, "txtNumFatturaRif"), "F2");
    EXPECT_FALSE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT2");
    EXPECT_EQ(testoBox(f, "txtPartnerDenom"), "Due");
  });
}

// Another operator's invoice with the same number, stored first, lends the credit note
// neither its partner nor its CIF flag: not when the note opens, not when its invoice is
// chosen again, not in the row the save writes.
TEST_F(FattureProva, ACreditNoteTakesPartnerAndFlagFromItsOperatorsOwnInvoice) {
  // Both invoices share progressive 000001. Operator 8's, with CIF "S" and partner ALTRUI, is
  // stored first, and operator 7's keeps the default CIF "N".
  inserisci({.progr = "000001", .numFattura = "F1", .cif = "S", .partnerCf = "ALTRUI",
             .partnerDenom = "Altrui", .operatore = 8});
  inserisci({.progr = "000001", .numFattura = "F1", .partnerCf = "PRT1", .partnerDenom = "Uno"});
  inserisci({.progr = "000002", .tipo = 4, .numFattura = "NC1", .numFatturaAcc = "F1",
             .dataFatturaAcc = "2010-03-15", .codFiscFatturaAcc = "01234567890",
             .dataQuietanza = "2010-04-01", .imponibileEuro = 100, .ivaEuro = 0});
  apriDaCerca(false, kNota, "000002", [this](Fatture& f) {
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
    EXPECT_EQ(testoBox(f, "txtPartnerDenom"), "Uno");
    EXPECT_FALSE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    scegliFattura(rt, "F1");
    vordan::prova::clicca(f, "cmdCercaFattura");
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "000001");
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
    EXPECT_FALSE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    // Saving goes through the real save that TearDown restores, and it must close the editor.
    vordan::prova::clicca(f, "cmd_salva");
    EXPECT_FALSE(f.isLoaded());
  });
  // The stored note holds operator 7's partner and CIF "N", not operator 8's values.
  EXPECT_EQ(righe("SELECT PartnerCodFiscale, PartnerDenom, CostoIndirettoFunzionamento"
                  " FROM ElencoGiustif WHERE Operatore = 7 AND ProgrGiustificativo = '000002'"),
            (database::prova::Righe{{"PRT1", "Uno", "N"}}));
}

// Tax code 99999999999 matches no invoice. Opening shows the RecuperaChiaveFR notice, leaves the
// key and reference boxes empty, and keeps the invoice search available. Choosing F1 then fills
// the reference tax code, CIF and partner from that invoice.
TEST_F(FattureProva, AStoredCreditNoteWhoseInvoiceIsNotFoundIsToldAndStaysOpen) {
  inserisci({.progr = "000001", .numFattura = "F1", .cif = "S", .partnerCf = "PRT1", .partnerDenom = "Uno"});
  inserisci({.progr = "000002", .tipo = 4, .numFattura = "NC1", .numFatturaAcc = "F1",
             .dataFatturaAcc = "2010-03-15", .codFiscFatturaAcc = "99999999999",
             .imponibileEuro = 100, .ivaEuro = 0});
  apriDaCerca(false, kNota, "000002", [this](Fatture& f) {
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "RecuperaChiaveFR");
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "");
    for (const char* nome : {"txtNumFatturaRif", "txtDataRif", "txtPartitaIvaRif_Acc"})
      EXPECT_EQ(testoBox(f, nome), "") << nome;
    EXPECT_TRUE(w(f, "cmdCercaFattura")->isEnabled());
    scegliFattura(rt, "F1");
    vordan::prova::clicca(f, "cmdCercaFattura");
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "000001");
    EXPECT_EQ(testoBox(f, "txtPartitaIvaRif_Acc"), "01234567890");
    EXPECT_TRUE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
  });
}

TEST_F(FattureProva, ExistingPayslipWithAnUnmatchedPaymentCode) {
  // Payment code 99 is not among the stored codes 1, 4 and 5.
  inserisci({.progr = "000003", .tipo = 2, .codPag = 99, .partnerCf = "PRT1", .partnerDenom = "Uno",
             .dataQuietanza = "2010-04-01"});
  apriDaCerca(false, kBusta, "000003", [this](Fatture& f) {
    // A payslip has no number box, so focus starts on the date box. The credit-note part stays
    // hidden, and the partner buttons are enabled.
    EXPECT_FALSE(w(f, "txtNumFattura")->isEnabled());
    EXPECT_TRUE(w(f, "frameNoteAcc")->isHidden());
    EXPECT_TRUE(testoBox(f, "txtNumFatturaRif").empty());
    EXPECT_TRUE(w(f, "cmdPartner")->isEnabled());
    EXPECT_TRUE(w(f, "cmdRimuoviPartner")->isEnabled());
    EXPECT_EQ(f.focusWidget(), w(f, "MaskData"));
    EXPECT_EQ(f.control<QComboBox>("CmbCodPag")->currentIndex(), 0);  // no entry 99: the first stays
    EXPECT_EQ(testoBox(f, "MaskData"), "15/03/2010");
    EXPECT_EQ(testoBox(f, "maskDataQuietanza"), "01/04/2010");
    // Amounts use a dot for thousands and a comma for decimals: 1000 + 200 shows as 1.200,00.
    EXPECT_EQ(testoBox(f, "txtImponibileTotEuro"), "1.000,00");
    EXPECT_EQ(testoBox(f, "txtIVATotEuro"), "200,00");
    EXPECT_EQ(testoBox(f, "txt_importoEuro"), "1.200,00");
  });
}

TEST_F(FattureProva, SupplierPickerReturnPutsBackStoredPaymentCifAndPartner) {
  inserisci({.progr = "000001", .numFattura = "F1", .riferimento = "Verdi srl", .codPag = 5, .altroPag = "RID",
             .cif = "S", .partnerCf = "PRT1", .partnerDenom = "Uno"});
  inserisci({.progr = "000002", .numFattura = "F2", .riferimento = "Bianchi spa", .codFisc = "99999999999"});
  apriDaCerca(false, kFattura, "000001", [this](Fatture& f) {
    // The user changes payment, CIF, partner and description before picking a supplier.
    scegli(f, "CmbCodPag", "4");
    EXPECT_TRUE(testoBox(f, "TxtAltroPag").empty());
    f.control<QCheckBox>("ChkCostoIndirFunz")->setChecked(false);
    box(f, "txtPartnerCodFisc")->setText("ALTRO");
    vordan::prova::scrivi(f, "Txt_descr", "scritta dall'utente");
    rt.onModal([](forms::Form& picker) {
      vordan::prova::scrivi(picker, "txt_cerca(1)", "bianchi");
      vordan::prova::clicca(picker, "cmdCerca2");
      vordan::prova::clicca(picker, "cmdEsci2(1)");
    });
    // Choosing Bianchi sets its name and tax code. Payment 5 with "RID", CIF "S" and partner PRT1
    // come back from the stored row 000001 (not from Bianchi's row), while the typed description
    // stays.
    vordan::prova::clicca(f, "SSCommand1");
    EXPECT_EQ(testoBox(f, "txt_Fornitore"), "Bianchi spa");
    EXPECT_EQ(testoBox(f, "txtRiferimento_CodFisc"), "99999999999");
    EXPECT_EQ(f.control<QComboBox>("CmbCodPag")->currentText().toStdString().substr(0, 1), "5");
    EXPECT_EQ(testoBox(f, "TxtAltroPag"), "RID");
    EXPECT_TRUE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
    EXPECT_EQ(testoBox(f, "Txt_descr"), "scritta dall'utente");
  });
}

// The invoice confirmed in one opening belongs to it: a later opening of a new credit note
// starts without a reference, also after a picker has closed over it.
TEST_F(FattureProva, TheChosenReferenceInvoiceStaysWithItsOpening) {
  inserisci({.progr = "000001", .numFattura = "F1", .cif = "S", .partnerCf = "PRT1", .partnerDenom = "Uno"});
  apriDaCerca(true, kNota, "", [this](Fatture& f) {
    // A new credit note starts with CIF unchecked, and the picker's row 0 is invoice F1, the only
    // invoice stored.
    EXPECT_FALSE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    rt.onModal([](forms::Form& picker) {
      picker.control<QTableWidget>("grdGiustif")->setCurrentCell(0, 0);
      vordan::prova::clicca(picker, "cmdEsci2(1)");
    });
    vordan::prova::clicca(f, "cmdCercaFattura");
    EXPECT_EQ(testoBox(f, "txtNumFatturaRif"), "F1");
    EXPECT_EQ(testoBox(f, "txtDataRif"), "15/03/2010");
    EXPECT_EQ(testoBox(f, "txtPartnerCodFisc"), "PRT1");
    EXPECT_TRUE(f.control<QCheckBox>("ChkCostoIndirFunz")->isChecked());
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "000001");
  });
  // A second opening of a new credit note. Closing the supplier picker without a choice must not
  // bring back the first opening's invoice.
  apriDaCerca(true, kNota, "", [this](Fatture& f) {
    rt.onModal([](forms::Form&) {});  // the supplier picker closed without a choice
    vordan::prova::clicca(f, "SSCommand1");
    EXPECT_TRUE(testoBox(f, "txtNumFatturaRif").empty());
    EXPECT_EQ(f.campi().lblChiaveFatturaRif, "");
  });
}

TEST_F(FattureProva, HelpFollowsTheOpenerAndDoesNothingForTheHeadOfficeShares) {
  // For RENDICON_CIF the topic is 0, so the help button asks for nothing and shows nothing.
  stato().gChiamanteCerca = "RENDICON_CIF";
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    const auto prima = rt.messages.size();
    vordan::prova::clicca(f, "cmdAiuto");
    EXPECT_TRUE(rt.helpRequests.empty());
    EXPECT_EQ(rt.messages.size(), prima);
  });
  stato().gChiamanteCerca = "RENDICONR";
  apriDaCerca(true, kFattura, "", [this](Fatture& f) {
    const auto prima = rt.messages.size();
    vordan::prova::clicca(f, "cmdAiuto");
    // RENDICONR maps to 30700. The help file may be missing, so either that request or a notice
    // passes.
    const bool aiuto = !rt.helpRequests.empty() && rt.helpRequests.back().context == 30700;
    EXPECT_TRUE(aiuto || rt.messages.size() > prima);  // the topic, or the missing-file notice
  });
}

// How each end of the save chain closes the editor or keeps it open.
TEST_F(FattureProva, SaveOutcomesCloseOrKeepTheEditor) {
  // The cases are one save outcome, whether the editor must stay open, and the picker result
  // expected. Scritto closes and reports "FATTURE", Conflitto closes with no result, and Rifiutato
  // and Errore keep the editor open.
  struct Caso {
    EsitoSalvataggio esito;
    bool aperto;
    const char* esitoCerca;
  };
  for (const Caso& k : {Caso{EsitoSalvataggio::Scritto, false, "FATTURE"},
                        Caso{EsitoSalvataggio::Conflitto, false, ""},
                        Caso{EsitoSalvataggio::Rifiutato, true, ""}, Caso{EsitoSalvataggio::Errore, true, ""}}) {
    // The state is global and outlives each opening, so it is cleared per case.
    statoCerca().gProgrGiustifSalvato.clear();
    ContestoSalvataggio visto;
    // The stub records the context it receives, checks that the typed description reached the
    // fields, and names Txt_descr as the box to focus.
    Fatture::salva() = [&](db::Connection&, CampiFatture& campi, const ContestoSalvataggio& x) {
      visto = x;
      EXPECT_EQ(campi.Txt_descr, "Cancelleria");
      RisultatoSalvataggio r;
      r.esito = k.esito;
      r.fuoco = "Txt_descr";
      r.progrGiustificativo = "000042";
      r.tipoGiustifSalvato = kFattura;
      return r;
    };
    apriDaCerca(true, kFattura, "", [&](Fatture& f) {
      vordan::prova::scrivi(f, "Txt_descr", "Cancelleria");
      // Focus is put on another box first so that Rifiutato moving it to Txt_descr can be seen.
      box(f, "txtNumFattura")->setFocus();
      vordan::prova::clicca(f, "cmd_salva");
      EXPECT_EQ(f.isLoaded(), k.aperto);
      if (k.esito == EsitoSalvataggio::Rifiutato) {
        EXPECT_EQ(f.focusWidget(), w(f, "Txt_descr"));
      }
    });
    // Group A and operator 7 come from the global state set in SetUp, and the editor passes them
    // as a number.
    EXPECT_TRUE(visto.nuovo);
    EXPECT_EQ(visto.grupOpe, "A");
    EXPECT_EQ(visto.operatore, 7);
    EXPECT_EQ(statoCerca().gEsitoFattureCerca, k.esitoCerca);
    const bool scritto = k.esito == EsitoSalvataggio::Scritto;
    // The saved progressive and type are published only when the document was written.
    EXPECT_EQ(statoCerca().gProgrGiustifSalvato, scritto ? "000042" : "");
    if (scritto) {
      EXPECT_EQ(statoCerca().gProgrGiustificativo, "000042");
      EXPECT_EQ(statoCerca().gTipoGiustifSalvato, kFattura);
    }
  }
}

// --- Opened from the register with its default hook.

class FattureDaRegistro : public FattureProva {
 protected:
  void SetUp() override {
    FattureProva::SetUp();
    // An empty argument installs the default hook for opening the editor, and the current
    // progressive is cleared before the register is built.
    impostaApriFatture({});
    progrGiustificativoCorrente().clear();
    finestra = std::make_unique<CercaDaMain>(connessione());
  }
  void TearDown() override {
    // The register is destroyed before the base TearDown restores the save and ends the test's
    // database.
    finestra.reset();
    FattureProva::TearDown();
  }
  std::vector<std::string> numeri() const {
    std::vector<std::string> n;
    for (const RigaRegistro& r : finestra->righe()) n.push_back(std::string(r.progrGiustificativo()));
    return n;
  }
  std::unique_ptr<CercaDaMain> finestra;
};

TEST_F(FattureDaRegistro, ModifyShowsTheStoredDocument) {
  impostaApriFatture({});
  inserisci({.progr = "000001", .numFattura = "F1"});
  finestra->load();
  finestra->runActivate();
  finestra->selezionaRiga(0);
  rt.onModal([this](forms::Form& f) {
    EXPECT_EQ(f.objectName().toStdString(), "Fatture");
    EXPECT_EQ(testoBox(f, "txtImponibileTotEuro"), "1.000,00");
    // The hidden lire box holds 1000 × 1936.27, shown as 1.936.270.
    EXPECT_EQ(testoBox(f, "txtImponibileTot"), "1.936.270");
    EXPECT_TRUE(w(f, "txtImponibileTot")->isHidden());
    EXPECT_EQ(testoBox(f, "txtNumFattura"), "F1");
    EXPECT_EQ(testoBox(f, "txt_Fornitore"), "Verdi srl");
    EXPECT_EQ(f.focusWidget(), w(f, "txtNumFattura"));
    rt.queueAnswer(Answer::Yes);
    vordan::prova::clicca(f, "cmd_Annulla");
  });
  vordan::prova::clicca(*finestra, "Cmd_Modifica");
  // Exactly one modal form opened, and the register's list is unchanged after the cancel.
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"Fatture"}));
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001"}));
}

TEST_F(FattureDaRegistro, ADocumentDeletedMeanwhileIsToldAndTheEditorCloses) {
  inserisci({.progr = "000001"});
  inserisci({.progr = "000002"});
  finestra->load();
  finestra->runActivate();
  finestra->selezionaRiga(1);
  // The selected row is removed behind the register, so Modifica must tell the user and open no
  // editor.
  esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");
  rt.clearRecord();
  vordan::prova::clicca(*finestra, "Cmd_Modifica");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find("000002"), std::string::npos);
  EXPECT_EQ(rt.messages[0].title, "MODIFICA Giustificativo");
  // The register is not reloaded by the failed opening.
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));  // the list as it was
}

TEST_F(FattureDaRegistro, ASavedNewDocumentIsHandedBackToTheRegister) {
  Fatture::salva() = [](db::Connection&, CampiFatture&, const ContestoSalvataggio&) {
    RisultatoSalvataggio r;
    r.esito = EsitoSalvataggio::Scritto;
    r.progrGiustificativo = "000009";
    r.tipoGiustifSalvato = kFattura;
    return r;
  };
  RichiestaFatture richiesta;
  richiesta.nuovo = true;
  richiesta.tipoGiustif = kFattura;
  rt.onModal([](forms::Form& f) { vordan::prova::clicca(f, "cmd_salva"); });
  // Opening through the request with the stubbed save writes back the result "FATTURE", the saved
  // progressive and type, and the current progressive that the register stands on.
  ApriEditorFatture(richiesta);
  EXPECT_EQ(richiesta.esito, "FATTURE");
  EXPECT_EQ(richiesta.progrGiustifSalvato, "000009");
  EXPECT_EQ(richiesta.tipoGiustifSalvato, kFattura);
  EXPECT_EQ(progrGiustificativoCorrente(), "000009");
}

}  // namespace
}  // namespace vordan::documents
