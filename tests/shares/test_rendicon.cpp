// The activity form: load and first activation, the selection chain (activities, CIF
// years and period, direct or CIF items), the share shown with its twin amount boxes,
// the picker's return, the directive without items, and the unload's CIF removal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/cfileini.h"
#include "dati_rendicon.h"
#include "shares/rendicon_form.h"

namespace vordan::testing {
namespace {

using shares::Rendicon;

// The overloads turn Qt text into std::string so the expectations compare plain strings.
std::string testo(const QLabel* l) { return forms::fromQt(l->text()); }
std::string testo(const QLineEdit* l) { return forms::fromQt(l->text()); }
// The combo's captions in list order.
std::vector<std::string> voci(const QComboBox* c) {
  std::vector<std::string> r;
  for (int i = 0; i < c->count(); ++i) r.push_back(forms::fromQt(c->itemText(i)));
  return r;
}

// The tests of the amount boxes' handlers set the edit mode's state by hand, not through its
// commands (which need a share shown and the document picker): the amount box of the
// working currency is opened to typing as an edit mode opens it.
void importiApertiPerValuta(Rendicon& r) {
  // Only "LIRE" opens the lire box; any other currency value opens the euro one.
  const bool lire = stato().gValuta == "LIRE";
  QLineEdit* digitabile = lire ? r.txt_importo : r.txt_importoEuro;
  digitabile->setEnabled(true);
  digitabile->setReadOnly(false);
}

// Fixture on ConRendicon that shows the activity form modally and picks combo items by caption.
class FormRendicon : public ConRendicon {
 protected:
  // Shows the form modally and lets `utente` work in it.
  void apri(std::function<void(Rendicon&)> utente) {
    Rendicon finestra;
    // The handler runs while the modal form is open, and the cast assumes that form is the
    // Rendicon created just above.
    rt.onModal([&](forms::Form& f) { utente(static_cast<Rendicon&>(f)); });
    rt.showModal(finestra);
  }
  // Sets the item by its exact caption, then calls the handler by hand, because setting the index
  // alone does not run it. An unknown caption gives index -1, which leaves the combo with no item
  // chosen.
  static void scegli(QComboBox* c, const std::string& voce, std::function<void()> click) {
    c->setCurrentIndex(c->findText(forms::toQt(voce)));
    click();
  }
};

// Course 102 has a type the form does not admit, so only activity 101 is listed. Its shares are
// 600 and 10 on a/1 and 1 on b/5. The summary total is 600 + 10 + 1 = 611,00.
TEST_F(FormRendicon, FirstActivationFillsHeaderActivitiesAndShowsTheFirstShare) {
  corso(102, "X", "00000000009", "2005", 1, "Non in rendiconto");  // type not admitted
  documento("000001", 1, 400);
  documento("000002", 2, 0, "9999", nullptr);
  quota("000001", 101, "a", 1, 600, 1161762);
  quota("000002", 101, "a", 1, 10, 19363);
  quota("000001", 101, "b", 5, 1, 1936);
  apri([&](Rendicon& r) {
    EXPECT_EQ(testo(r.lblNumPratica), "P1");
    EXPECT_EQ(testo(r.lblDirettiva), "7");
    EXPECT_EQ(testo(r.lblAnnoFormativo), "2005/2006");
    EXPECT_EQ(voci(r.cmbCorsiBox),
              std::vector<std::string>{"C - 00000000001 - 2005 - 1 - Saldatura"});
    EXPECT_EQ(statoCerca().gIdAttivita, 101);
    EXPECT_EQ(statoCerca().gProgrAttivita, "00000000001");
    EXPECT_EQ(r.ModoForm, "Navigazione");
    EXPECT_EQ(r.CodVoce, "a");
    EXPECT_EQ(r.CodSottoVoce, "1");
    EXPECT_EQ(testo(r.lblComp), "-1");
    EXPECT_EQ(testo(r.lblDenComp), "");
    EXPECT_FALSE(r.cmdCorsoPadre->isEnabled());
    EXPECT_EQ(stato().gIdCorsoPadre, -1);
    // The first of the two shares of a/1, paid, in euro with its lire twin.
    EXPECT_EQ(testo(r.lblNumRecord), "Num.Rec 1 di 2");
    EXPECT_EQ(testo(r.txt_importoEuro), "600,00");
    EXPECT_EQ(testo(r.txt_importo), "1.161.762");
    EXPECT_EQ(testo(r.lblStato), "Giustificativo quietanzato in data");
    EXPECT_TRUE(r.txtNumFattura->isVisibleTo(&r));
    prova::clicca(r, "cmdNext");
    EXPECT_EQ(testo(r.lblNumRecord), "Num.Rec 2 di 2");
    EXPECT_EQ(testo(r.lblStato), "Giustificativo non quietanzato");
    EXPECT_FALSE(r.txtNumFattura->isVisibleTo(&r));  // a payslip
    prova::clicca(r, "cmdNext");  // on the last share: stays
    EXPECT_EQ(testo(r.lblNumRecord), "Num.Rec 2 di 2");
    prova::clicca(r, "cmdFirst");
    EXPECT_EQ(testo(r.lblNumRecord), "Num.Rec 1 di 2");
    // The summary: subtotals of this workstation and the activity's total.
    prova::clicca(r, "Cmd_Visualiz");
    // The summary shows two subtotal rows, one each for a/1 and b/5.
    ASSERT_EQ(r.rset_SubTotali.size(), 2u);
    EXPECT_EQ(testo(r.txt_TotEuro), "611,00");
  });
}

TEST_F(FormRendicon, ADocumentWithoutDescriptionIsReportedAndTheFormStaysUsable) {
  documento("000001", 1, 400);
  esegui("UPDATE ElencoGiustif SET Descrizione = NULL");
  quota("000001", 101, "a", 1, 600, 1161762);
  apri([&](Rendicon& r) {
    ASSERT_EQ(rt.messages.size(), 2u);  // the first activation paints the share twice
    EXPECT_EQ(rt.messages[0].text, "Invalid use of Null94AggiornaDati_Err");
    EXPECT_EQ(r.rset_Quote.posizione(), 0);
    EXPECT_TRUE(r.Cmd_Inserzione->isEnabled());
  });
}

// Course 103 names 101 as its parent, which enables the parent-course command. Its component 2 of
// operator 5 is shown as "name - type - address".
TEST_F(FormRendicon, HandicapInterventionEnablesParentCourseAndComponentIsShown) {
  corso(103, "I", "00000000003", "2005", 1, "Intervento H", 101);
  esegui("UPDATE Corsi SET Componente = 2 WHERE IdAttivita = 103");
  esegui("INSERT INTO Componenti (GrupOpe, Operatore, Componente, Denominazione, TipoCompo, "
         "Indirizzo) VALUES ('A', 5, 2, 'Sede secondaria', 'S', 'Via Drea 1')");
  apri([&](Rendicon& r) {
    ASSERT_EQ(r.cmbCorsiBox->count(), 2);
    r.cmbCorsiBox->setCurrentIndex(1);
    r.cmbCorsi_Click();
    EXPECT_EQ(statoCerca().gIdAttivita, 103);
    EXPECT_EQ(stato().gIdCorsoPadre, 101);
    EXPECT_TRUE(r.cmdCorsoPadre->isEnabled());
    EXPECT_EQ(testo(r.lblComp), "2");
    EXPECT_EQ(testo(r.lblDenComp), "Sede secondaria - S - Via Drea 1");
  });
}

// A flat-rate dossier offers only year "0000", with the combo locked. Once the form has closed,
// the flat-rate "000000" document exists with its fixed description.
TEST_F(FormRendicon, FlatRateDossierHasOnlyYearZeroAndGetsItsFlatRateDocument) {
  stato().gSceltaForfaitPratica = "S";
  apri([&](Rendicon& r) {
    EXPECT_EQ(voci(r.cmbAnnualitaCIF), std::vector<std::string>{"0000"});
    EXPECT_FALSE(r.cmbAnnualitaCIF->isEnabled());
    EXPECT_EQ(stato().gAnnualitaCIF, "0000");
    // CIF items show the flat-rate caption in place of the year and its period.
    r.optCIFsi->click();
    EXPECT_TRUE(r.lblCifaForfait->isVisibleTo(&r));
    EXPECT_FALSE(r.cmbAnnualitaCIF->isVisibleTo(&r));
    EXPECT_FALSE(r.MaskEdBoxDal->isVisibleTo(&r));
    EXPECT_FALSE(r.MaskEdBoxAl->isVisibleTo(&r));
  });
  EXPECT_EQ(righe("SELECT Descrizione FROM ElencoGiustif WHERE ProgrGiustificativo = '000000' "
                  "AND AnnualitaCif = '0000'"),
            (database::prova::Righe{{"Costi Indiretti di Funzionamento a Forfait"}}));
}

// The INI file says 2004, but the head-office years left are 2004-2006 and the form takes the
// highest, 2006. The period runs from 01/09 to 31/08 of the next year.
TEST_F(FormRendicon, HeadOfficeYearsGiveTheHighestAndAChosenYearShowsItsPeriod) {
  fileINI().setNomeFile("Vordan.ini");
  fileINI().setSezione("Versione320");
  fileINI().Scrivi("AnnualitaCif", "2004");
  for (const char* anno : {"2005", "2004", "2007", "2006"})
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
           "CodSottoVoceSpesa, AnnualitaCIF, QuotaParteEuro) VALUES ('A', 5, '000001', 'e', 31, "
           "?1, 1)",
           {anno});
  esegui("DELETE FROM GiustifSede WHERE AnnualitaCIF = '2007'");
  apri([&](Rendicon& r) {
    EXPECT_EQ(stato().gAnnualitaCIF, "2006");
    EXPECT_EQ(voci(r.cmbAnnualitaCIF), (std::vector<std::string>{"2004", "2005", "2006"}));
    EXPECT_EQ(testo(r.MaskEdBoxDal), "01/09");
    EXPECT_EQ(testo(r.MaskEdBoxAl), "31/08/2007");
    // 2007 is added by hand because no head-office share has it. The year chosen is written back
    // to the INI's AnnualitaCif.
    r.cmbAnnualitaCIF->addItem("2007");
    scegli(r.cmbAnnualitaCIF, "2007", [&] { r.cmbAnnualitaCIF_Click(); });
    EXPECT_EQ(stato().gAnnualitaCIF, "2007");
    EXPECT_EQ(testo(r.MaskEdBoxDal), "01/09");
    EXPECT_EQ(testo(r.MaskEdBoxAl), "31/08/2008");
  });
  // The section is set again before reading, since the form may have changed it.
  fileINI().setSezione("Versione320");
  EXPECT_EQ(fileINI().Leggi("AnnualitaCif", ""), "2007");
}

// CIF items offer only e/31. Going back to direct costs restores the directive's items a and b
// with a's sub-items.
TEST_F(FormRendicon, CifItemsOfferOnlySubItem31) {
  apri([&](Rendicon& r) {
    ASSERT_TRUE(r.optCIFsi->isEnabled());
    r.optCIFsi->click();
    EXPECT_EQ(voci(r.CmbVocediSpesa), std::vector<std::string>{"e - Costi indiretti"});
    EXPECT_EQ(voci(r.cmbSottoVocediSpesa), std::vector<std::string>{"31 - CIF"});
    EXPECT_TRUE(r.VerificaVoceCIFSelezionata());
    r.optCIFno->click();
    EXPECT_EQ(voci(r.CmbVocediSpesa), (std::vector<std::string>{"a - Docenza", "b - Aule"}));
    EXPECT_EQ(voci(r.cmbSottoVocediSpesa),
              (std::vector<std::string>{"1 - Docenti", "2 - Tutor"}));
    EXPECT_FALSE(r.VerificaVoceCIFSelezionata());
  });
}

// The line under the activity combo names the chosen activity whatever item, sub-item or
// kind of costs is chosen after it.
TEST_F(FormRendicon, TheLineUnderTheActivityKeepsTheActivityThroughItemChoices) {
  corso(102, "C", "00000000002", "2005", 1, "Tornitura");
  apri([&](Rendicon& r) {
    const std::string prima = "C - 00000000001 - 2005 - 1 - Saldatura";
    EXPECT_EQ(testo(r.lblCombo), prima);
    scegli(r.CmbVocediSpesa, "b - Aule", [&] { r.CmbVocediSpesa_Click(); });
    EXPECT_EQ(testo(r.lblCombo), prima);
    scegli(r.cmbSottoVocediSpesa, "5 - Affitto", [&] { r.cmbSottoVocediSpesa_Click(); });
    EXPECT_EQ(testo(r.lblCombo), prima);
    r.optCIFsi->click();
    EXPECT_EQ(testo(r.lblCombo), prima);
    const std::string seconda = "C - 00000000002 - 2005 - 1 - Tornitura";
    scegli(r.cmbCorsiBox, seconda, [&] { r.cmbCorsi_Click(); });
    r.optCIFno->click();
    EXPECT_EQ(testo(r.lblCombo), seconda);
  });
}

// Only the a/1 share is loaded. While InserimentoInCorso is set, an item change updates CodVoce
// but keeps the shown share. Once it is cleared, choosing b/5 reloads and shows the 7,00 share.
TEST_F(FormRendicon, DuringNewAnItemChangeDoesNotReloadTheShares) {
  documento("000001", 1, 400);
  quota("000001", 101, "a", 1, 600, 1161762);
  quota("000001", 101, "b", 5, 7, 13554);
  apri([&](Rendicon& r) {
    ASSERT_EQ(r.rset_Quote.conta(), 1);
    r.InserimentoInCorso = true;
    scegli(r.CmbVocediSpesa, "b - Aule", [&] { r.CmbVocediSpesa_Click(); });
    EXPECT_EQ(r.CodVoce, "b");
    EXPECT_EQ(testo(r.txt_importoEuro), "600,00");  // still the share of a/1
    r.InserimentoInCorso = false;
    scegli(r.cmbSottoVocediSpesa, "5 - Affitto", [&] { r.cmbSottoVocediSpesa_Click(); });
    EXPECT_EQ(testo(r.txt_importoEuro), "7,00");
  });
}

// 10 euro × 1936.27 = 19.362,7 lire, shown rounded as 19.363. Whichever box is typed in, the other
// box shows its converted twin.
TEST_F(FormRendicon, TwinAmountBoxesFollowTheWorkingCurrency) {
  struct Caso {
    const char* valuta;
    const char* box;
    const char* scritto;
    const char* lire;
    const char* euro;
  };
  // Typed and left: the euro box takes its format on leaving.
  for (const Caso& c : {Caso{"EURO", "txt_importoEuro", "10", "19.363", "10,00"},
                        Caso{"LIRE", "txt_importo", "19363", "19.363", "10,00"}}) {
    SCOPED_TRACE(c.valuta);
    stato().gValuta = c.valuta;
    apri([&](Rendicon& r) {
      importiApertiPerValuta(r);
      prova::scrivi(r, c.box, c.scritto);
      EXPECT_EQ(testo(r.txt_importo), c.lire);
      EXPECT_EQ(testo(r.txt_importoEuro), c.euro);
    });
  }
}

// "12,5" comes out with two decimals. "12,5,5" is refused with a critical message and the lire box
// is left empty.
TEST_F(FormRendicon, LeavingTheEuroBoxFormatsANumberAndRefusesText) {
  apri([&](Rendicon& r) {
    importiApertiPerValuta(r);
    // Typing leaves the box, as the user's Tab does.
    prova::scrivi(r, "txt_importoEuro", "12,5");
    EXPECT_EQ(testo(r.txt_importoEuro), "12,50");
    EXPECT_TRUE(rt.messages.empty());
    // The box takes digits and commas only: a second comma is what the user can get wrong.
    prova::scrivi(r, "txt_importoEuro", "12,5,5");
    EXPECT_EQ(testo(r.txt_importo), "");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Formato dell'importo non valido");
    EXPECT_EQ(rt.messages[0].title, "Importo in Euro");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  });
}

// The form is set up by hand as if an insertion were under way. The picker's OK empties the amount
// and keeps the insertion going. ANNULLA cancels it without asking, brings the commands back to
// browsing and clears gEsitoScelta. No message appears in either case.
TEST_F(FormRendicon, PickerReturnEmptiesTheAmountOrCancelsTheInsertion) {
  apri([&](Rendicon& r) {
    r.ModoForm = "Inserzione";
    r.InserimentoInCorso = true;
    r.CodQuotaSalvata = "nessuno";
    r.VoceSalvata = "a - Docenza";
    r.SottoVoceSalvata = "1 - Docenti";
    importiApertiPerValuta(r);
    prova::scrivi(r, "txt_importoEuro", "5");
    stato().gFormRitorno = "CERCA";
    stato().gEsitoScelta = "OK";
    r.runActivate();
    EXPECT_EQ(testo(r.txt_importo), "");
    EXPECT_TRUE(r.InserimentoInCorso);
    stato().gFormRitorno = "CERCA";
    stato().gEsitoScelta = "ANNULLA";
    r.runActivate();  // cancels without asking
    EXPECT_FALSE(r.InserimentoInCorso);
    EXPECT_TRUE(r.Cmd_Inserzione->isEnabled());
    EXPECT_FALSE(r.cmd_salva->isEnabled());
    EXPECT_EQ(stato().gEsitoScelta, "");
  });
  EXPECT_TRUE(rt.messages.empty());
}

// With no items for the directive, the form ends the program. The second message is the
// termination notice.
TEST_F(FormRendicon, DirectiveWithoutItemsEndsTheProgramAfterTwoMessages) {
  esegui("DELETE FROM VociSpesaDirettiva");
  EXPECT_TRUE(terminaProgramma([&] { apri([](Rendicon&) {}); }));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Voci di Spesa non associate alla direttiva.");
  EXPECT_EQ(rt.messages[1].text.rfind("L'applicativo deve essere terminato.\r\n", 0), 0u);
}

// On path 1 the activity keeps its CIF share. On path 3 unloading deletes it, reports the anomaly
// and recomputes the 2006 pool document, which drops to 0 because no head-office shares exist.
TEST_F(FormRendicon, UnloadRemovesTheCifShareOfAnActivityThatMayNotCarryIt) {
  // A stale pool: the removal recomputes it (no head-office shares, so 0 remains).
  documento("000000", 0, 77, "2006");
  quota("000000", 101, "e", 31, 5, 9681, "2006");
  for (int percorso : {1, 3}) {
    SCOPED_TRACE(percorso);
    rt.clearRecord();
    esegui("UPDATE Corsi SET CodPercorso = ?1 WHERE IdAttivita = 101", {percorso});
    apri([](Rendicon& r) { prova::clicca(r, "cmdEsci"); });
    const auto resta = righe("SELECT count(*) FROM GiustifCorsi WHERE IdAttivita = 101");
    if (percorso == 1) {
      EXPECT_EQ(resta, (database::prova::Righe{{"1"}}));
      EXPECT_TRUE(rt.messages.empty());
    } else {
      EXPECT_EQ(resta, (database::prova::Righe{{"0"}}));
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].title, "Anomalia: Quota Parte CIF su Voucher");
      EXPECT_EQ(righe("SELECT ImportoParzialeEuro FROM ElencoGiustif"
                      " WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = '2006'"),
                (database::prova::Righe{{"0"}}));
    }
  }
}

// When client companies are managed but none were downloaded, unloading deletes nothing and raises
// no CIF anomaly.
TEST_F(FormRendicon, UnloadRemovesNothingWhenDirectTrainingCannotBeDecided) {
  // Client companies are managed, but the dossier's companies were never downloaded.
  esegui("UPDATE Direttiva SET GestioneCommittenti = 'S'");
  documento("000000", 0, 0, "2006");
  quota("000000", 101, "e", 31, 5, 9681, "2006");
  apri([](Rendicon& r) { prova::clicca(r, "cmdEsci"); });
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE IdAttivita = 101"),
            (database::prova::Righe{{"1"}}));
  for (const auto& m : rt.messages) EXPECT_NE(m.title, "Anomalia: Quota Parte CIF su Voucher");
}

}  // namespace
}  // namespace vordan::testing
