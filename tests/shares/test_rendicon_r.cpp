// The cost-share form by document: the first document and its shares at the first
// activation, the summary and this workstation's subtotals, the document choice through the
// picker (and its cancel after the shown document was deleted), the return from a cancelled
// activity picker and the exit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "dati_rendicon.h"
#include "documents/cerca.h"
#include "shares/rendicon_r_form.h"
#include "shares/subtotali_documento.h"

namespace vordan::testing {
namespace {

using shares::RendiconR;

// The fixture adds dossier 102, which shares dossier 101's determina, and dossier 109, which is
// built with different arguments. It adds three documents and shares in all three dossiers, plus a
// subtotal row owned by workstation PC-DUE.
class RendiconRProva : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    esegui("UPDATE Corsi SET NumDetermina = 'D-12', DataDetermina = '01/02/2006'");
    corso(102, "C", "00000000002", "2005", 2, "Tornitura");
    esegui("UPDATE Corsi SET NumDetermina = 'D-12', DataDetermina = '01/02/2006' WHERE IdAttivita = 102");
    corso(109, "C", "00000000009", "2005", 1, "Altra pratica", 0, "P2");
    // 000001 is an indirect-cost document: never the first one shown.
    documento("000001", 1, 10);
    esegui("UPDATE ElencoGiustif SET CostoIndirettoFunzionamento = 'S' WHERE ProgrGiustificativo = '000001'");
    documento("000002", 1, 400);
    documento("000003", 2, 50, "9999", nullptr);
    quota("000002", 101, "a", 1, 100, 193627);
    quota("000002", 102, "a", 1, 200, 387254);
    // The b/5 share of dossier 101 is created with the last flag "S", and the form later shows it
    // as delegated.
    quota("000002", 101, "b", 5, 300, 580881, "9999", "S");
    quota("000002", 109, "a", 1, 1000, 1936270);  // another dossier: never counted
    // Another workstation's subtotal: never touched.
    esegui("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP, "
           "SubTotaleQPEuro, TotaleAnnualita) VALUES ('z', 9, 'PC-DUE', 1, 1, 0)");
  }

  // Shows the form and lets `utente` work in it; further modal forms take `poi` in order.
  void apri(std::function<void(RendiconR&)> utente,
            std::vector<std::function<void(forms::Form&)>> poi = {}) {
    // The first handler registered takes the form itself. Each entry in `poi` takes the next modal
    // form, in the order given.
    RendiconR finestra;
    rt.onModal([&](forms::Form& f) { utente(static_cast<RendiconR&>(f)); });
    for (auto& p : poi) rt.onModal(std::move(p));
    rt.showModal(finestra);
  }
  // Reads a label of that name if there is one, otherwise a line edit.
  static std::string testo(RendiconR& f, const char* nome) {
    if (auto* l = f.control<QLabel>(nome)) return l->text().toStdString();
    return f.control<QLineEdit>(nome)->text().toStdString();
  }
  // Collects column `c` row by row. Every cell in that column needs an item.
  static std::vector<std::string> colonna(QTableWidget* g, int c) {
    std::vector<std::string> v;
    for (int r = 0; r < g->rowCount(); ++r) v.push_back(g->item(r, c)->text().toStdString());
    return v;
  }
};

// 000001 is skipped as an indirect cost, so 000002 comes first. On a/1 the shares of 101 (100) and
// 102 (200) are both counted: 300. b/5 adds 300, for 600 euros in all. In lire that is 193627 +
// 387254 + 580881 = 1161762. The 1000 share of dossier 109 is excluded.
TEST_F(RendiconRProva, FirstActivationShowsTheFirstDirectCostDocumentAndItsShares) {
  apri([&](RendiconR& f) {
    EXPECT_EQ(testo(f, "lblProgrGiustificativo"), "000002");
    EXPECT_EQ(testo(f, "lblDescr"), "Doc 000002");
    EXPECT_EQ(testo(f, "lblTipo"), "FATTURE");
    EXPECT_EQ(testo(f, "lblCodTipo"), "1");
    EXPECT_EQ(testo(f, "lblData"), "01/02/2006");
    EXPECT_EQ(testo(f, "lblImportoEuro"), "1.000,00");
    EXPECT_EQ(testo(f, "Label14"), "Quietanzato in data");
    EXPECT_EQ(testo(f, "lblDataQ"), "01/03/2006");
    EXPECT_EQ(f.CmbVocediSpesa->count(), 2);  // 'e' is the indirect-cost item
    EXPECT_EQ(f.CodVoce, "a");
    EXPECT_EQ(f.CodSottoVoce, "1");
    EXPECT_EQ(f.ModoForm, "Navigazione");
    // Two activities on a/1: the lower key is shown, both are counted.
    EXPECT_EQ(testo(f, "lblIdAttivita"), "101");
    EXPECT_EQ(testo(f, "txt_importoEuro"), "100,00");
    EXPECT_EQ(testo(f, "txt_QuotaRimanenteEuro"), "400,00");
    EXPECT_EQ(testo(f, "lblNumRecord"), "Num.Rec 1 di 2");
    EXPECT_FALSE(f.ChkQPdelegata->isChecked());
    // Summary and subtotals: the document's shares in this dossier only.
    EXPECT_EQ(f.rset_Riepilogo.conta(), 3);
    EXPECT_EQ(colonna(f.dbGridSubTotali, 4), (std::vector<std::string>{"300,00", "300,00"}));
    EXPECT_EQ(testo(f, "txt_Tot"), "1.161.762");
    EXPECT_EQ(testo(f, "txt_TotEuro"), "600,00");
    EXPECT_FALSE(f.Fr_Riepilogo->isVisibleTo(&f));
    // a/2 has no share, so the code field and the record counter are empty.
    f.cmbSottoVocediSpesa->setCurrentIndex(1);  // a/2: no share
    EXPECT_EQ(testo(f, "txtCodGiustificativo"), "");
    EXPECT_EQ(testo(f, "lblNumRecord"), "");
    f.CmbVocediSpesa->setCurrentIndex(1);  // b/5: the delegated share
    EXPECT_TRUE(f.ChkQPdelegata->isChecked());
    prova::clicca(f, "Cmd_Visualiz");
    EXPECT_TRUE(f.Fr_Riepilogo->isVisibleTo(&f));
  });
  // The rows for PC-UNO are this workstation's rebuilt subtotals. The count for PC-DUE shows its
  // row survived.
  EXPECT_EQ(righe("SELECT CodVoceSpesa, CodSottoVoceSpesa, SubTotaleQP, SubTotaleQPEuro FROM "
                  "SubTotaliQP WHERE IdPostazione = 'PC-UNO' ORDER BY CodVoceSpesa"),
            (database::prova::Righe{{"a", "1", "580881", "300"}, {"b", "5", "580881", "300"}}));
  EXPECT_EQ(righe("SELECT count(*) FROM SubTotaliQP WHERE IdPostazione = 'PC-DUE'"),
            (database::prova::Righe{{"1"}}));
}

// With the picker's second filter and document 000003 chosen, the header is refilled for a payslip
// document. 000003 has no shares, so the summary, the totals and this workstation's subtotal rows
// all come out empty.
TEST_F(RendiconRProva, DocumentChoiceFillsTheHeaderFromThePicker) {
  apri(
      [&](RendiconR& f) {
        prova::clicca(f, "cmdSelGiustif");
        EXPECT_EQ(stato().gChiamanteCerca, "RENDICONR");
        EXPECT_EQ(testo(f, "lblProgrGiustificativo"), "000003");
        EXPECT_EQ(testo(f, "lblTipo"), "BUSTE PAGA");
        EXPECT_EQ(testo(f, "lblNumFatturaVal"), "");  // not an invoice
        EXPECT_EQ(testo(f, "Label14"), "Non quietanzato");
        EXPECT_FALSE(f.control<QLabel>("Shape12")->isVisibleTo(&f));
        EXPECT_EQ(testo(f, "txtCodGiustificativo"), "");
        EXPECT_EQ(f.rset_Riepilogo.conta(), 0);
        EXPECT_EQ(testo(f, "txt_Tot"), "");
        EXPECT_EQ(testo(f, "txt_TotEuro"), "");
        EXPECT_EQ(f.ModoForm, "Navigazione");
      },
      {[](forms::Form& c) {
        auto& cerca = static_cast<documents::Cerca&>(c);
        cerca.control<QComboBox>("cmb_fattura")->setCurrentIndex(1);
        ASSERT_TRUE(cerca.rendiCorrente("000003"));
        prova::clicca(cerca, "cmdSele2");
      }});
  EXPECT_EQ(righe("SELECT count(*) FROM SubTotaliQP WHERE IdPostazione = 'PC-UNO'"),
            (database::prova::Righe{{"0"}}));
}

// The picker handler confirms nothing. It deletes 000002 and leaves the picker state with no
// selection and 000003 as the previous one, so the form falls back to 000003 with no shares.
TEST_F(RendiconRProva, CancelledChoiceAfterTheShownDocumentWasDeletedShowsTheNeighbour) {
  apri(
      [&](RendiconR& f) {
        ASSERT_EQ(testo(f, "lblProgrGiustificativo"), "000002");
        prova::clicca(f, "cmdSelGiustif");
        EXPECT_EQ(testo(f, "lblProgrGiustificativo"), "000003");
        EXPECT_EQ(testo(f, "txtCodGiustificativo"), "");
        EXPECT_EQ(f.rset_Riepilogo.conta(), 0);
      },
      {[&](forms::Form&) {
        // Another workstation deletes the shown document while the picker is open; the
        // picker's list was left on 000003.
        esegui("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = '000002'");
        esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");
        statoCerca().gSelProgrGiustificativo.clear();
        statoCerca().gSelProgrGiustifPrec = "000003";
      }});
}

// The fields are set as New leaves them, and the globals are set as a cancelled activity picker
// leaves them. runActivate replays the activation. The insertion is dropped without a question,
// and both globals are cleared.
TEST_F(RendiconRProva, CancelledActivityPickerCancelsTheInsertionWithoutAsking) {
  apri([&](RendiconR& f) {
    // As New leaves the form before it opens the activity picker.
    f.ModoForm = "Inserzione";
    f.InserimentoInCorso = true;
    f.CodQuotaSalvata = "nessuno";
    f.VoceSalvata = f.CmbVocediSpesa->itemText(0).toStdString();
    f.SottoVoceSalvata = f.cmbSottoVocediSpesa->itemText(0).toStdString();
    f.cmd_salva->setEnabled(true);
    stato().gFormRitorno = "SELCORSOQP";
    stato().gEsitoScelta = "ANNULLA";
    f.runActivate();
    EXPECT_FALSE(f.InserimentoInCorso);
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_EQ(testo(f, "txtCodGiustificativo"), "");
    EXPECT_EQ(stato().gEsitoScelta, "");
    EXPECT_EQ(stato().gFormRitorno, "");
  });
  EXPECT_TRUE(rt.messages.empty());
}

// Exiting removes only this workstation's subtotals. The PC-DUE row remains.
TEST_F(RendiconRProva, ExitDeletesOnlyThisWorkstationsSubtotals) {
  apri([&](RendiconR& f) { prova::clicca(f, "cmdEsci"); });
  EXPECT_EQ(righe("SELECT IdPostazione FROM SubTotaliQP"), (database::prova::Righe{{"PC-DUE"}}));
}

// Rebuilding for 000002 under PC-TRE writes its two rows. Rebuilding for 000003 under PC-UNO
// writes none, because 000003 has no shares. The PC-DUE row is untouched. The sum for 000002 is
// 1161762 lire, which excludes dossier 109.
TEST_F(RendiconRProva, SubtotalsOfTwoWorkstationsStayApart) {
  const auto filtro = shares::FiltroDaStato("000002");
  shares::RicostruisciSubTotaliDocumento(connessione(), filtro, "PC-TRE");
  shares::RicostruisciSubTotaliDocumento(connessione(), shares::FiltroDaStato("000003"), "PC-UNO");
  EXPECT_EQ(righe("SELECT IdPostazione, count(*) FROM SubTotaliQP GROUP BY IdPostazione ORDER BY 1"),
            (database::prova::Righe{{"PC-DUE", "1"}, {"PC-TRE", "2"}}));
  EXPECT_DOUBLE_EQ(shares::SommaQuoteGiustificativo(connessione(), filtro), 1161762);
}

}  // namespace
}  // namespace vordan::testing
