// The head-office share window driven as the user drives it: its choices and navigation,
// a new share through the document picker, modify and delete with the document's
// remaining amount and the year's pool, the cancelled picker, the change of year, the
// summary with this workstation's subtotals and the return, the filter and the print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cif/rendicon_cif_sede.h"
#include "casella_calcolata.h"
#include "cif/subtotali_sede.h"
#include "comandi_form.h"
#include "core/cfileini.h"
#include "platform/db/connection.h"
#include "quote_sede_prova.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

using cif::RendiconCIFsede;
using forms::Answer;
using forms::Icon;

// Returns the widget's shown text as a std::string so expectations can compare it with plain
// literals; for a combo it is the text of the current entry.
std::string testo(const QLineEdit* l) { return forms::fromQt(l->text()); }
std::string testo(const QLabel* l) { return forms::fromQt(l->text()); }
std::string testo(const QComboBox* c) { return forms::fromQt(c->currentText()); }

// Collects every entry of a combo in list order, so a test can check the whole list of choices in
// one comparison.
std::vector<std::string> voci(const QComboBox* c) {
  std::vector<std::string> v;
  for (int i = 0; i < c->count(); ++i) v.push_back(forms::fromQt(c->itemText(i)));
  return v;
}

// The width a box has for its text: its contents less the two pixels either side.
int spazioTesto(QLineEdit& box) {
  // The option is filled from the box and given its style's default frame width, so the style can
  // compute this box's contents rectangle.
  QStyleOptionFrame opzioni;
  opzioni.initFrom(&box);
  opzioni.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzioni, &box);
  const QRect contenuto = box.style()->subElementRect(QStyle::SE_LineEditContents, &opzioni, &box);
  const QMargins m = box.textMargins();
  // Text margins and two pixels on each side come off the contents width; for example, a contents
  // rectangle 100 pixels wide with zero margins leaves 96.
  return contenuto.width() - m.left() - m.right() - 2 * 2;
}

// The user picks an entry of a combo.
void sceglie(QComboBox* c, const std::string& voce) {
  const int i = c->findText(forms::toQt(voce));
  // ASSERT_GE in a void helper returns only from this helper when the entry is missing; the
  // calling test carries on but is marked failed.
  ASSERT_GE(i, 0) << voce;
  c->setCurrentIndex(i);
  // Both steps are needed: setCurrentIndex alone does not raise activated, and activated is the
  // signal a user's pick raises, which the window reacts to.
  emit c->activated(i);
}

// Extends the share test base with the session values, the settings file and the lookup rows the
// window reads when it opens.
class FinestraSede : public QuoteSedeProva {
 protected:
  void SetUp() override {
    QuoteSedeProva::SetUp();
    auto& s = stato();
    // Directive 7 matches the CodDocumento of the spending items inserted below. Year 2010 and
    // regime S select the calendar-year period from RegimeContabile.
    s.gCodDiret = 7;
    s.gAnnGest = "2010";
    s.gPostazione = "P1";
    s.gRuoloPostazione = "SERVER";
    s.gValuta = "EURO";
    s.gRegimeContabile = "S";
    s.gSceltaForfaitPratica = "N";
    s.gDenominazione = "Ente di formazione";
    s.gNumPratica = "P1";
    s.gPercorsoDB = connessione().path().string();
    // The settings file gets only an installation section before the settings object is pointed at
    // it by name.
    writeBytes(cartella / "Vordan.INI",
               "[Installazione]\r\nTipo=Multiutenza\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    fileINI().setNomeFile("Vordan.INI");
    // There are three items for directive 7 and year 2010. Only e and q are flagged S, and the
    // choices test expects the item combo to list just those two.
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione,"
           " CostoIndirettoFunzionamento) VALUES ('e', 7, '2010', 'S'), ('q', 7, '2010', 'S'),"
           " ('b', 7, '2010', 'N')");
    // The table is emptied first so that only these two regimes exist. S runs from 01/01 to 31/12
    // and F from 01/09 to 31/08.
    esegui("DELETE FROM RegimeContabile");
    esegui("INSERT INTO RegimeContabile (RegimeCont, PeriodoDal, PeriodoAl)"
           " VALUES ('F', '01/09', '31/08'), ('S', '01/01', '31/12')");
    // INSERT OR IGNORE keeps any document types the base already holds. Codes 1 and 4 are the
    // invoice and the credit note that these tests use.
    esegui("INSERT OR IGNORE INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'),"
           " (2, 'Busta paga'), (3, 'Altro'), (4, 'Nota di accredito')");
  }

  // Opens the window and lets the user act on it; the picker is `picker` when given.
  void apri(const std::function<void(RendiconCIFsede&)>& utente) {
    // The window receives the picker as a callback. Each time the window asks for a document,
    // mostraPicker runs with the window as its caller.
    RendiconCIFsede finestra([this](ChiamanteRendiconCIF& c) { mostraPicker(c); });
    finestra.opzioniStampa = opzioniStampa;
    // The user's actions are registered as the modal handler before showModal, which is where they
    // run. The window is local to this method, so nothing can inspect it after it returns.
    rt.onModal([&](forms::Form& f) { utente(static_cast<RendiconCIFsede&>(f)); });
    rt.showModal(finestra);
  }

  // The document picker: a window of its own, whose user is `scelta`.
  std::function<void(ChiamanteRendiconCIF&)> scelta;
  // Opens an empty form named Cerca modally. Its handler runs the scenario's choice, if one is
  // set, and then marks the return as coming from the search.
  void mostraPicker(ChiamanteRendiconCIF& chiamante) {
    forms::Form cerca("Cerca");
    rt.onModal([&](forms::Form& f) {
      if (scelta) scelta(chiamante);
      // The return mark is set whether the choice confirmed a document or not.
      stato().gFormRitorno = "CERCA";
      // Unloading the form lets its showModal return to the window.
      f.unload();
    });
    rt.showModal(cerca);
  }
  // The user confirms a document in the picker.
  void sceglieDocumento(const std::string& progr, const std::string& tipo,
                        const std::string& rimanenteEuro) {
    // The lambda captures by value, so the three strings are still available when the picker runs
    // later, during a click.
    scelta = [=](ChiamanteRendiconCIF& c) {
      ControlliDocumentoScelto v;
      v.txtProgrGiustificativo = progr;
      // Only type 1 is named Fattura and gets an invoice number. Any other code is shown as Altro,
      // and the window then hides the invoice number box.
      v.txt_TipoGiustif = tipo == "1" ? "Fattura" : "Altro";
      v.txtCodTipoGiustif = tipo;
      if (tipo == "1") v.txtNumFattura = "F1";
      v.txt_Giustif = "Affitto sede";
      v.MaskData = "01/03/2010";
      v.txtRiferimento_CodFisc = "12345678901";
      v.txt_Fornitore = "Immobiliare";
      v.txt_QuotaRimanenteEuro = rimanenteEuro;
      v.maskDataQuietanza = "01/04/2010";
      // The outcome is marked OK before the document is handed to the window.
      stato().gEsitoScelta = "OK";
      c.riceviDocumento(v);
    };
  }

  // Copied into every window that apri opens. The print test sets it to a PDF path before opening.
  vordan::OpzioniStampaQuoteSede opzioniStampa;
};

// Before any share is shown, the counter label keeps its initial caption. The picker is never
// called here.
TEST_F(FinestraSede, TheRecordCounterReadsItsOwnCaptionUntilAShareIsShown) {
  RendiconCIFsede finestra([](ChiamanteRendiconCIF&) {});
  EXPECT_EQ(testo(finestra.lblNumRecord), "Rec.Num/Rec.Tot");
}

TEST_F(FinestraSede, ChoicesNavigationAndTheShareShown) {
  documento("000001", 300);
  // The second document is created with type 3, and its payment date is cleared below.
  documento("000002", 300, 3);
  documento("000003", 300);
  esegui("UPDATE ElencoGiustif SET DataQuietanza = NULL WHERE ProgrGiustificativo = '000002'");
  // Each document gets a share of 10 on the default item q. One more share, of 7, goes on item e,
  // sub-item 5.
  for (const char* p : {"000001", "000002", "000003"}) quotaSede(p, 10);
  quotaSede("000001", 7, "e", 5);
  apri([&](RendiconCIFsede& f) {
    // Item b is flagged N for the directive and is left out of the list.
    EXPECT_EQ(voci(f.CmbVocediSpesa), (std::vector<std::string>{"e - Funzionamento", "q - Altre"}));
    EXPECT_EQ(voci(f.cmbSottoVocediSpesa), (std::vector<std::string>{"5 - Affitti", "31 - CIF"}));
    const auto anni = voci(f.cmbAnnualitaCIF);
    EXPECT_EQ(anni.front(), "2003");
    EXPECT_EQ(anni.back(), "2020");  // the highest year of a share, 2010, plus ten
    EXPECT_EQ(testo(f.cmbAnnualitaCIF), "2010");
    // Regime S gives the start 01/01 and the end 31/12 followed by the chosen year, so the end
    // reads 31/12/2010.
    EXPECT_EQ(testo(f.MaskEdBoxDal), "01/01");
    EXPECT_EQ(testo(f.MaskEdBoxAl), "31/12/2010");
    EXPECT_EQ(testo(f.lblGrupCodOper), "A - 123");
    EXPECT_EQ(f.Modalita, "Navigazione");
    // The window opens on the first item, e, whose single share of 7 is shown.
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 1");
    EXPECT_EQ(testo(f.txt_importoEuro), "7,00");

    sceglie(f.CmbVocediSpesa, "q - Altre");
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 3");
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000001");
    EXPECT_TRUE(f.txtNumFattura->isVisibleTo(&f));
    EXPECT_EQ(testo(f.lblStato), "Giustificativo quietanzato in data");
    EXPECT_EQ(testo(f.maskDataQuietanza), "01/04/2010");
    // Previous on the first record and Next on the last both leave the counter unchanged.
    prova::clicca(f, "cmdPrevious");
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 3");
    prova::clicca(f, "cmdNext");
    // The second document is no invoice and was never paid.
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000002");
    EXPECT_FALSE(f.txtNumFattura->isVisibleTo(&f));
    EXPECT_EQ(testo(f.lblStato), "Giustificativo non quietanzato");
    EXPECT_FALSE(f.maskDataQuietanza->isVisibleTo(&f));
    prova::clicca(f, "cmdLast");
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 3 di 3");
    prova::clicca(f, "cmdNext");
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 3 di 3");

    // A sub-item without shares: everything empty, no navigation.
    sceglie(f.cmbSottoVocediSpesa, "31 - CIF q");
    EXPECT_EQ(testo(f.lblNumRecord), "");
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "");
    EXPECT_FALSE(f.cmdFirst->isEnabled());
    EXPECT_FALSE(f.lblStato->isVisibleTo(&f));
  });
  // No message box came up during the whole walk through the window.
  EXPECT_TRUE(rt.messages.empty());
}

// With no item flagged S for the directive, opening the window is expected to end the program
// after one information message.
TEST_F(FinestraSede, ADirectiveWithoutCIFItemsEndsTheProgram) {
  esegui("DELETE FROM VociSpesaDirettiva WHERE CostoIndirettoFunzionamento = 'S'");
  EXPECT_TRUE(terminaProgramma([&] { apri([](RendiconCIFsede&) {}); }));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Costi Indiretti di funzionamento non previsti.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
}

TEST_F(FinestraSede, ANewShareThroughThePickerIsSavedAndShownAlone) {
  documento("000001", 300);
  documento("000002", 250);
  quotaSede("000001", 10);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    ASSERT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 1");
    // The picker will confirm document 000002 with 250,00 remaining. It runs when Cmd_Inserzione
    // is clicked.
    sceglieDocumento("000002", "1", "250,00");
    prova::clicca(f, "Cmd_Inserzione");
    ASSERT_EQ(f.Modalita, "Inserzione");
    EXPECT_TRUE(f.InserimentoInCorso);
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000002");
    EXPECT_EQ(testo(f.txt_QuotaRimanenteEuro), "250,00");
    // During an insertion the euro box is writable and the lire box is disabled. Exit and delete
    // stay off while the insertion is in progress.
    EXPECT_EQ(testo(f.txt_importo), "");
    EXPECT_FALSE(f.txt_importoEuro->isReadOnly());
    EXPECT_FALSE(f.txt_importo->isEnabled());
    EXPECT_FALSE(f.cmdEsci->isEnabled());
    EXPECT_FALSE(f.Cmd_Cancella->isEnabled());
    EXPECT_TRUE(f.cmd_salva->isEnabled());

    // One cent over the remaining 250,00 is refused with a message. The window stays in insertion
    // and no share is written.
    prova::scrivi(f, "txt_importoEuro", "250,01");
    prova::clicca(f, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Non è possibile specificare un importo superiore a quello indicato alla voce "
              "Quota Rimanente.");
    EXPECT_EQ(f.Modalita, "Inserzione");
    EXPECT_EQ(quoteSede(), 1);

    // Clears the recorded messages so the next check sees only those of the next save.
    rt.clearRecord();
    prova::scrivi(f, "txt_importoEuro", "100");
    prova::clicca(f, "cmd_salva");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(f.Modalita, "Navigazione");
    EXPECT_FALSE(f.InserimentoInCorso);
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 1");
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000002");
    EXPECT_EQ(testo(f.txt_importoEuro), "100,00");
    // 250,00 less the 100,00 just saved leaves 150,00, which is shown at once with the saved
    // share.
    EXPECT_EQ(testo(f.txt_QuotaRimanenteEuro), "150,00");
    EXPECT_TRUE(f.Cmd_Inserzione->isEnabled());
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_TRUE(f.cmdEsci->isEnabled());
  });
  EXPECT_EQ(quoteSede(), 2);
  EXPECT_DOUBLE_EQ(rimanente("000002"), 150);
  EXPECT_DOUBLE_EQ(rimanenteLire("000002"), 290440);  // 290440.5 to the even neighbour
}

// Item e has no shares at first. After the save, the counter goes from empty to 1 of 1.
TEST_F(FinestraSede, TheFirstShareOfAnItemIsShownOnceSaved) {
  documento("000002", 250);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "e - Funzionamento");
    ASSERT_EQ(testo(f.lblNumRecord), "");
    sceglieDocumento("000002", "3", "250,00");
    prova::clicca(f, "Cmd_Inserzione");
    prova::scrivi(f, "txt_importoEuro", "20");
    prova::clicca(f, "cmd_salva");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(testo(f.lblNumRecord), "Num.Rec 1 di 1");
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000002");
    EXPECT_EQ(testo(f.txt_importoEuro), "20,00");
  });
}

TEST_F(FinestraSede, SubItem31IsRefusedForANewShareAndNothingIsWritten) {
  documento("000002", 250);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "e - Funzionamento");
    // Sub-item 31 is chosen explicitly. The save refuses it, leaves the window in insertion and
    // writes nothing.
    sceglie(f.cmbSottoVocediSpesa, "31 - CIF");
    sceglieDocumento("000002", "1", "250,00");
    prova::clicca(f, "Cmd_Inserzione");
    prova::scrivi(f, "txt_importoEuro", "10");
    prova::clicca(f, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Voce di spesa non più selezionabile.");
    EXPECT_EQ(f.Modalita, "Inserzione");
  });
  EXPECT_EQ(quoteSede(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000002"), 250);
}

TEST_F(FinestraSede, ACancelledPickerPutsTheWindowBackWithoutAsking) {
  documento("000001", 300);
  quotaSede("000001", 10);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    // The choice only sets ANNULLA and never hands a document back to the window.
    scelta = [](ChiamanteRendiconCIF&) { stato().gEsitoScelta = "ANNULLA"; };
    prova::clicca(f, "Cmd_Inserzione");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_FALSE(f.InserimentoInCorso);
    EXPECT_TRUE(f.Cmd_Inserzione->isEnabled());
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_EQ(testo(f.txtProgrGiustificativo), "000001");
    EXPECT_EQ(testo(f.CmbVocediSpesa), "q - Altre");
    // After the cancelled pick, the window sets the outcome back to empty.
    EXPECT_EQ(stato().gEsitoScelta, "");
  });
}

TEST_F(FinestraSede, ModifyAndDeleteMoveTheDocumentsRemainingAmountAndThePool) {
  documento("000001", 150);
  // The counter of the stored share, used to check which share the window shows after the save.
  const long k = quotaSede("000001", 100);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    prova::clicca(f, "Cmd_Modifica");
    ASSERT_EQ(f.Modalita, "Modifica");
    // The window keeps the amount the share had when the change began, 100, so that the save can
    // give it back to the document.
    EXPECT_DOUBLE_EQ(f.QuotaInizialeEuro, 100);
    EXPECT_FALSE(f.cmbAnnualitaCIF->isEnabled());
    // The limit is the remaining 150 plus the former 100, which is 250,00. One cent more is
    // refused.
    prova::scrivi(f, "txt_importoEuro", "250,01");
    prova::clicca(f, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Non è possibile specificare un importo superiore a E.250,00");
    rt.clearRecord();
    prova::scrivi(f, "txt_importoEuro", "40");
    prova::clicca(f, "cmd_salva");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(f.Modalita, "Navigazione");
    EXPECT_EQ(testo(f.txtCodGiustificativo), std::to_string(k));
    EXPECT_EQ(testo(f.txt_importoEuro), "40,00");
    // 150 + 100 − 40 = 210 is left on the document.
    EXPECT_DOUBLE_EQ(rimanente("000001"), 210);
    // With nothing used by activities yet, the year's pool equals the one share of 40.
    EXPECT_DOUBLE_EQ(pool("2010"), 40);

    // An activity has used 35,00 of the pool: the share can no longer go.
    consumoPool(35, "2010");
    rt.clearRecord();
    // Deleting the share would take 40 out of a pool with only 5 left (40 − 35), so the delete is
    // refused.
    prova::clicca(f, "Cmd_Cancella");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Impossibile cancellare");
    // Emptying GiustifCorsi removes the use of the pool, so the delete can go ahead.
    esegui("DELETE FROM GiustifCorsi");

    rt.clearRecord();
    // A No answer keeps the share. The Yes that follows deletes it, and the window is left with
    // nothing to show.
    rt.queueAnswer(Answer::No);
    prova::clicca(f, "Cmd_Cancella");
    EXPECT_EQ(quoteSede(), 1);
    rt.clearRecord();
    rt.queueAnswer(Answer::Yes);
    prova::clicca(f, "Cmd_Cancella");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
    EXPECT_EQ(testo(f.lblNumRecord), "");
    EXPECT_FALSE(f.cmdFirst->isEnabled());

    rt.clearRecord();
    // With no share shown, both delete and modify answer with a message instead of acting.
    prova::clicca(f, "Cmd_Cancella");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Attenzione: nessuna quota parte da cancellare.");
    rt.clearRecord();
    prova::clicca(f, "Cmd_Modifica");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Attenzione: nessuna quota parte da modificare.");
  });
  EXPECT_EQ(quoteSede(), 0);
  // The 40 returns to the document, 210 + 40 = 250, and the pool drops to 0.
  EXPECT_DOUBLE_EQ(rimanente("000001"), 250);
  EXPECT_DOUBLE_EQ(pool("2010"), 0);
}

TEST_F(FinestraSede, AShareChangedByAnotherWorkstationClosesTheWindowAndWritesNothing) {
  documento("000001", 150);
  const long k = quotaSede("000001", 100);
  bool chiusa = false;
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    prova::clicca(f, "Cmd_Modifica");
    // Changes the stored amount behind the window to 90, while the window still holds 100 as the
    // starting amount.
    esegui("UPDATE GiustifSede SET QuotaParteEuro = 90 WHERE Contatore = ?1", {k});
    prova::scrivi(f, "txt_importoEuro", "40");
    prova::clicca(f, "cmd_salva");
    // The window is local to apri, so its visibility has to be read here, inside the handler.
    chiusa = !f.isVisible();
  });
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find("modificato da un altro utente"), std::string::npos);
  EXPECT_TRUE(chiusa);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 150);
}

TEST_F(FinestraSede, ADeleteOfAShareChangedElsewhereClosesTheWindowAndGivesNothingBack) {
  documento("000001", 150);
  const long k = quotaSede("000001", 100);
  bool chiusa = false;
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    // The stored amount becomes 110 while the window shows 100, so the delete finds the share
    // changed.
    esegui("UPDATE GiustifSede SET QuotaParteEuro = 110 WHERE Contatore = ?1", {k});
    rt.queueAnswer(Answer::Yes);
    prova::clicca(f, "Cmd_Cancella");
    chiusa = !f.isVisible();
  });
  // Two messages are expected: the confirmation question first, then the conflict.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
  EXPECT_NE(rt.messages[1].text.find("modificato da un altro utente"), std::string::npos);
  EXPECT_TRUE(chiusa);
  EXPECT_EQ(quoteSede(), 1);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 150);
}

TEST_F(FinestraSede, ChangingTheYearWritesItToTheSettingsUnlessTheDossierUsesFlatRate) {
  struct Caso {
    const char* scelta;
    const char* scritto;
  };
  // With N, 2012 is written to the settings. With S, the key stays unwritten and reads back as the
  // empty default.
  for (const Caso c : {Caso{"N", "2012"}, Caso{"S", ""}}) {
    SCOPED_TRACE(c.scelta);
    // Each case starts from a settings file holding only the section, so a value written by the
    // earlier case cannot carry over.
    writeBytes(cartella / "Vordan.INI", "[Versione320]\r\n");
    stato().gAnnualitaCIF = "2010";
    stato().gSceltaForfaitPratica = c.scelta;
    apri([&](RendiconCIFsede& f) {
      sceglie(f.cmbAnnualitaCIF, "2012");
      EXPECT_EQ(testo(f.MaskEdBoxAl), "31/12/2012");
    });
    // The session year follows the choice in both cases.
    EXPECT_EQ(stato().gAnnualitaCIF, "2012");
    fileINI().setSezione("Versione320");
    EXPECT_EQ(fileINI().Leggi("AnnualitaCif", ""), c.scritto);
  }
}

TEST_F(FinestraSede, TheSummaryShowsThisWorkstationsSubtotalsAndReturnsToTheChosenShare) {
  documento("000001", 300);
  documento("000002", 300);
  // Shares of 100 on q and 30 on e give 130,00 in all. In lire that is 130 × 1936.27 = 251715.1,
  // shown as 251.715.
  quotaSede("000001", 100, "q", 5);
  const long k = quotaSede("000002", 30, "e", 5);
  // Another workstation keeps its own subtotal rows of the same year.
  cif::RicalcolaSubTotaliQP(connessione(), "2010", "P2");
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    // Opens the summary panel for the year.
    prova::clicca(f, "Cmd_Visualiz");
    EXPECT_TRUE(f.Fr_Riepilogo->isVisibleTo(&f));
    EXPECT_EQ(f.GridRiepilogo->rowCount(), 2);
    EXPECT_EQ(f.dbGridSubTotali->rowCount(), 2);
    EXPECT_EQ(testo(f.txt_TotEuro), "130,00");
    EXPECT_EQ(testo(f.txt_Tot), "251.715");
    // The row of the share shown is current.
    EXPECT_EQ(forms::fromQt(f.GridRiepilogo->item(f.GridRiepilogo->currentRow(), 2)->text()),
              "000001");

    f.GridRiepilogo->setCurrentCell(0, 0);  // the item "e" comes first
    // Returning switches the item combo to the chosen row's item and shows that row's share.
    prova::clicca(f, "cmd_ritorna");
    EXPECT_FALSE(f.Fr_Riepilogo->isVisibleTo(&f));
    EXPECT_EQ(testo(f.CmbVocediSpesa), "e - Funzionamento");
    EXPECT_EQ(testo(f.txtCodGiustificativo), std::to_string(k));
  });
  EXPECT_TRUE(rt.messages.empty());
  // Each workstation's rows carry its own total.
  EXPECT_EQ(righe("SELECT IdPostazione, count(*), sum(SubTotaleQPEuro), max(TotaleAnnualita)"
                  " FROM SubTotaliQP GROUP BY IdPostazione ORDER BY IdPostazione"),
            (database::prova::Righe{{"P1", "2", "130", "130"}, {"P2", "2", "130", "130"}}));
}

// Lire show their thousands grouped wherever the window shows them: the document's total
// and the subtotals beside the year's total.
TEST_F(FinestraSede, LireAreShownWithTheirThousandsGrouped) {
  documento("000001", 610);
  // The lire total is set to 1181125, so the grouping puts in two separators.
  esegui("UPDATE ElencoGiustif SET ImportoTotale = 1181125, ImportoTotaleEuro = 610");
  quotaSede("000001", 200, "q", 5);
  apri([&](RendiconCIFsede& f) {
    sceglie(f.CmbVocediSpesa, "q - Altre");
    EXPECT_EQ(testo(f.txtImportoTot), "1.181.125");
    prova::clicca(f, "Cmd_Visualiz");
    ASSERT_EQ(f.dbGridSubTotali->rowCount(), 1);
    // 200 × 1936.27 = 387254 lire. It shows grouped both in the year total and in the subtotal's
    // column 3, while column 4 keeps euro with decimals.
    EXPECT_EQ(testo(f.txt_Tot), "387.254");
    EXPECT_EQ(forms::fromQt(f.dbGridSubTotali->item(0, 3)->text()), "387.254");
    EXPECT_EQ(forms::fromQt(f.dbGridSubTotali->item(0, 4)->text()), "200,00");
  });
}

// The remaining amount, the document's total and the year's totals are computed: a click
// takes the focus, typing there changes no box, the Tab key passes them by.
TEST_F(FinestraSede, ComputedAmountsTakeNoTyping) {
  documento("000001", 610);
  quotaSede("000001", 200, "q", 5);
  apri([&](RendiconCIFsede& f) {
    // Focus and key checks need a shown, active window, so the test shows the window and waits
    // until it is active.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    sceglie(f.CmbVocediSpesa, "q - Altre");
    prova::clicca(f, "Cmd_Visualiz");
    for (const char* nome : {"txt_QuotaRimanente", "txt_QuotaRimanenteEuro", "txtImportoTot",
                             "txt_Tot", "txt_TotEuro"})
      prova::verificaCasellaCalcolata(f, nome);
    // Hidden again before the handler returns, so the modal run can end.
    f.hide();
  });
}

// The period boxes hold their whole text: a day and month, and a full date.
TEST_F(FinestraSede, ThePeriodBoxesHoldTheirWholeText) {
  // Regime F selects the September-to-August period for the boxes.
  stato().gRegimeContabile = "F";
  apri([&](RendiconCIFsede& f) {
    // Activating the layout sizes the boxes before their widths are measured.
    f.layout()->activate();
    for (QLineEdit* box : {f.MaskEdBoxDal, f.MaskEdBoxAl}) {
      ASSERT_FALSE(box->text().isEmpty());
      // The text's pixel width must fit inside the width computed by spazioTesto.
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), spazioTesto(*box))
          << box->objectName().toStdString();
    }
  });
}

TEST_F(FinestraSede, TheFilterNarrowsTheYearList) {
  documento("000001", 300);
  documento("000002", 300);
  esegui("UPDATE ElencoGiustif SET Riferimento = 'Enel' WHERE ProgrGiustificativo = '000002'");
  quotaSede("000001", 100);
  quotaSede("000002", 30);
  apri([&](RendiconCIFsede& f) {
    // No item is chosen first, and the list holds both shares.
    prova::clicca(f, "Cmd_Visualiz");
    ASSERT_EQ(f.GridRiepilogo->rowCount(), 2);
    // The filter form types lower-case enel and confirms. The stored reference Enel is still
    // matched.
    rt.onModal([](forms::Form& filtro) {
      filtro.control<QLineEdit>("txt_Fornitore")->setText("enel");
      prova::clicca(filtro, "cmd_salva");
    });
    prova::clicca(f, "cmdFiltro");
    ASSERT_EQ(f.GridRiepilogo->rowCount(), 1);
    EXPECT_EQ(forms::fromQt(f.GridRiepilogo->item(0, 2)->text()), "000002");
  });
}

TEST_F(FinestraSede, ThePrintOfTheYearIsWrittenToAPdf) {
  documento("000001", 300);
  quotaSede("000001", 100);
  esegui("UPDATE ElencoGiustif SET Descrizione = 'Affitto', Data = '2010-03-01'");
  TempFolder uscita;
  // The print is written to this PDF path.
  opzioniStampa = {uscita / "sede.pdf"};
  apri([&](RendiconCIFsede& f) {
    prova::clicca(f, "Cmd_Visualiz");
    // The queued Yes answers the question that the print raises.
    rt.queueAnswer(Answer::Yes);
    prova::clicca(f, "cmdStampa");
    // The year list is read again after the print.
    EXPECT_EQ(f.GridRiepilogo->rowCount(), 1);
  });
  ASSERT_GE(rt.messages.size(), 2u);
  // The last message reports that the print was done.
  EXPECT_EQ(rt.messages.back().text, "Stampa effettuata.");
  EXPECT_TRUE(std::filesystem::exists(uscita / "sede.pdf"));
  // The connection is still open after the print.
  EXPECT_TRUE(connessione().isOpen());
}

}  // namespace
}  // namespace vordan::testing
