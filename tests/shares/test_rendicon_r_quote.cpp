// The commands of the form by document that change its shares, driven through the form:
// New through the activity picker and Save, the locks of New, Modify and Delete, Delete
// giving the amount back, the return from the summary and the live twin amount boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "dati_rendicon.h"
#include "core/importi_quota.h"
#include "shares/rendicon_r_form.h"
#include "shares/sel_corso_qp.h"

namespace vordan::testing {
namespace {

using shares::RendiconR;

class QuoteRendiconR : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    // Runs before activity 102 is created, so the same update is repeated for 102 once it exists
    // and both activities carry the same determina.
    esegui("UPDATE Corsi SET NumDetermina = 'D-12', DataDetermina = '01/02/2006'");
    corso(102, "C", "00000000002", "2005", 2, "Tornitura");
    esegui("UPDATE Corsi SET NumDetermina = 'D-12', DataDetermina = '01/02/2006' WHERE IdAttivita = 102");
    // The tests below show this setup leaves 700,00 remaining on document 000002, with a share of
    // 100 on activity 101 and one of 200 on activity 102.
    documento("000002", 1, 700);
    quota("000002", 101, "a", 1, 100, 193627);
    quota("000002", 102, "a", 1, 200, 387254);
  }

  // Opens the form modally. The form's own handler is registered first, then each entry of poi,
  // such as the activity picker. The form lives on this stack frame, so every check on it must run
  // inside utente.
  void apri(std::function<void(RendiconR&)> utente,
            std::vector<std::function<void(forms::Form&)>> poi = {}) {
    RendiconR finestra;
    rt.onModal([&](forms::Form& f) { utente(static_cast<RendiconR&>(f)); });
    for (auto& p : poi) rt.onModal(std::move(p));
    rt.showModal(finestra);
  }
  // Handler for the activity picker. It makes the given activity's row current, failing the test
  // if that activity is not offered, then confirms with cmdSele2.
  static std::function<void(forms::Form&)> scegliAttivita(const std::string& id) {
    return [id](forms::Form& f) {
      auto& picker = static_cast<shares::SelCorsoQP&>(f);
      ASSERT_TRUE(picker.rendiCorrente(id));
      prova::clicca(picker, "cmdSele2");
    };
  }
  // Tries a label first and falls back to a line edit, so callers need not know which kind of
  // control shows a field.
  static std::string testo(RendiconR& f, const char* nome) {
    if (auto* l = f.control<QLabel>(nome)) return l->text().toStdString();
    return f.control<QLineEdit>(nome)->text().toStdString();
  }
  // Remaining amount of document 000002 as stored, read straight from ElencoGiustif rather than
  // from the form.
  static double rimanente() {
    return connessione()
        .scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'")
        .number();
  }
};

TEST_F(QuoteRendiconR, NewThroughThePickerSavesUpToTheRemainingAmountThenNewIsRefused) {
  apri(
      [&](RendiconR& f) {
        f.cmbSottoVocediSpesa->setCurrentIndex(1);  // a/2: no share of the document yet
        prova::clicca(f, "Cmd_Inserzione");
        EXPECT_EQ(f.ModoForm, "Inserzione");
        EXPECT_EQ(testo(f, "lblIdAttivita"), "102");
        // The shown remaining is the stored 700,00, not any per-activity figure.
        EXPECT_EQ(testo(f, "txt_QuotaRimanenteEuro"), "700,00");
        EXPECT_EQ(f.CodSottoVoce, "2");
        EXPECT_FALSE(f.txt_importoEuro->isReadOnly());
        EXPECT_TRUE(f.txt_importo->isReadOnly());
        EXPECT_TRUE(f.cmd_salva->isEnabled());
        EXPECT_FALSE(f.Cmd_Cancella->isEnabled());
        // The picker's caller marker is empty again once the picker has returned.
        EXPECT_EQ(stato().gChiamanteSelCorsoQP, "");
        prova::scrivi(f, "txt_importoEuro", "700");
        // 700 euro × 1936,27 = 1.355.389 lire, written into the read-only lire box as the euro is
        // typed.
        EXPECT_EQ(testo(f, "txt_importo"), "1.355.389");
        prova::clicca(f, "cmd_salva");
        // ASSERT stops the handler if the save was refused, since every later check assumes
        // browsing mode.
        ASSERT_EQ(f.ModoForm, "Navigazione");
        EXPECT_FALSE(f.InserimentoInCorso);
        EXPECT_FALSE(f.cmd_salva->isEnabled());
        EXPECT_TRUE(f.Cmd_Inserzione->isEnabled());
        // The new share is the one shown.
        EXPECT_EQ(testo(f, "txtCodGiustificativo"),
                  righe("SELECT Max(CodGiustificativo) FROM GiustifCorsi").at(0).at(0));
        EXPECT_EQ(testo(f, "txt_importoEuro"), "700,00");
        // Saving the whole 700 uses up the document, so the shown remaining drops to zero.
        EXPECT_EQ(testo(f, "txt_QuotaRimanenteEuro"), "0,00");
        // Nothing is left: New refuses before the picker opens.
        rt.messages.clear();
        prova::clicca(f, "Cmd_Inserzione");
        // Exactly one message and an unchanged mode show that New stopped at the remaining-amount
        // check.
        ASSERT_EQ(rt.messages.size(), 1u);
        EXPECT_EQ(rt.messages[0].text,
                  "L'intero importo totale del giustificativo selezionato è già stato distribuito "
                  "su una o più quote parte. Selezionare un altro giustificativo.");
        EXPECT_EQ(f.ModoForm, "Navigazione");
      },
      {scegliAttivita("102")});
  // Checked after the form has closed: the stored remaining is 0, and the one 700 row holds
  // activity 102, item a and sub-item 2.
  EXPECT_DOUBLE_EQ(rimanente(), 0);
  EXPECT_EQ(righe("SELECT IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro FROM "
                  "GiustifCorsi WHERE QuotaParteEuro = 700"),
            (database::prova::Righe{{"102", "a", "2", "700"}}));
}

TEST_F(QuoteRendiconR, LocksRefuseNewModifyAndDeleteAndLeaveTheFormBrowsing) {
  struct Caso {
    const char* comando;
    std::function<void()> prepara;
    const char* titolo;
    const char* inizio;
  };
  // Each case pairs a command with the flag or column that locks it and with the title and opening
  // words of the expected refusal.
  const Caso casi[] = {
      {"Cmd_Inserzione", [] { stato().gR1Stampato = true; }, "Inserimento non effettuabile",
       "Per la pratica selezionata risulta già inviato il rendiconto."},
      {"Cmd_Inserzione", [] { stato().gRevisoreRichiesto = true; }, "Inserimento non effettuabile",
       "Per la pratica selezionata risulta già inviata la richiesta del revisore."},
      {"Cmd_Modifica", [] { esegui("UPDATE GiustifCorsi SET TXconR1 = -1"); },
       "Modifica non abilitata.", "La quota parte in oggetto è stata già trasmessa"},
      {"Cmd_Modifica", [] { stato().gRevisoreRichiesto = true; }, "Modifica non abilitata.",
       "Per la pratica selezionata è già stata inviata la richiesta del Revisore."},
      {"Cmd_Cancella", [] { stato().gR1Stampato = true; }, "Cancella Quota Parte",
       "Attenzione: per la pratica è già avvenuta la trasmissione del modello R1."},
      {"Cmd_Cancella", [] { stato().gRevisoreRichiesto = true; }, "Cancella Quota Parte",
       "Attenzione: per la pratica è già avvenuta la richiesta del Revisore."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.comando);
    // Flags, the transmitted column and the message record are reset for each case, so one case's
    // lock cannot leak into the next.
    stato().gR1Stampato = stato().gRevisoreRichiesto = false;
    esegui("UPDATE GiustifCorsi SET TXconR1 = 0");
    rt.messages.clear();
    apri([&](RendiconR& f) {
      // The lock is set only after the form has loaded, so the refusal comes from the command's
      // own check at the click.
      c.prepara();
      prova::clicca(f, c.comando);
      EXPECT_EQ(f.ModoForm, "Navigazione");
      EXPECT_FALSE(f.cmd_salva->isEnabled());
    });
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, c.titolo);
    // rfind at position 0 tests that the message starts with the expected words, because only its
    // opening is fixed here.
    EXPECT_EQ(rt.messages[0].text.rfind(c.inizio, 0), 0u) << rt.messages[0].text;
    // No case inserts or deletes, so the fixture's two shares remain.
    EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi"), (database::prova::Righe{{"2"}}));
  }
}

TEST_F(QuoteRendiconR, DeleteGivesTheAmountBackAndShowsTheNeighbourThenSaysNoneIsLeft) {
  apri([&](RendiconR& f) {
    // The form opens on the share of activity 101.
    ASSERT_EQ(testo(f, "lblIdAttivita"), "101");
    // The queued Yes answers the delete confirmation.
    rt.queueAnswer(forms::Answer::Yes);
    prova::clicca(f, "Cmd_Cancella");
    // Deleting the 100 share of activity 101 gives it back: 700 + 100 = 800.
    EXPECT_DOUBLE_EQ(rimanente(), 800);
    // After the delete the form moves to the neighbouring share, the one of activity 102.
    EXPECT_EQ(testo(f, "lblIdAttivita"), "102");
    EXPECT_EQ(testo(f, "txt_QuotaRimanenteEuro"), "800,00");
    rt.queueAnswer(forms::Answer::No);
    prova::clicca(f, "Cmd_Cancella");  // No: nothing changes
    EXPECT_DOUBLE_EQ(rimanente(), 800);
    rt.queueAnswer(forms::Answer::Yes);
    // Deleting the 200 share of activity 102 leaves no share, so the fields are blanked; the
    // remaining becomes 800 + 200 = 1000.
    prova::clicca(f, "Cmd_Cancella");
    EXPECT_EQ(testo(f, "txtCodGiustificativo"), "");
    EXPECT_EQ(testo(f, "txt_importoEuro"), "");
  });
  EXPECT_DOUBLE_EQ(rimanente(), 1000);
  // The last message, shown when no share is left, is the one naming every share as deleted.
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text,
            "Tutte le quote parti per il giustificativo, la voce e la sottovoce di spesa "
            "selezionati sono state cancellate.");
  EXPECT_EQ(rt.messages.back().title, "Elimina Quota Parte");
}

TEST_F(QuoteRendiconR, ModifyLoweringAskedAboutTheFlatRateShareThroughTheForm) {
  // Adds the flat-rate share's own document and, on the next line, a 20 euro share on item e,
  // sub-item 31, for activity 101.
  documento("000000", 0, 0, "0000");
  quota("000000", 101, "e", 31, 20, 38725, "0000");  // 20% of the 100 of direct costs
  apri([&](RendiconR& f) {
    ASSERT_EQ(testo(f, "lblIdAttivita"), "101");
    prova::clicca(f, "Cmd_Modifica");
    ASSERT_EQ(f.ModoForm, "Modifica");
    // ImportoPrecedenteEuro holds the stored 100, which the save compares against the new amount.
    EXPECT_DOUBLE_EQ(f.ImportoPrecedenteEuro, 100);
    prova::scrivi(f, "txt_importoEuro", "50");
    // Lowering 100 to 50 leaves 20% of 50 = 10, below the flat-rate share's 20, so the save asks
    // first. The queued No answers that question.
    rt.queueAnswer(forms::Answer::No);
    prova::clicca(f, "cmd_salva");
    EXPECT_EQ(f.ModoForm, "Modifica");  // No keeps the edit open, nothing written
    rt.queueAnswer(forms::Answer::Yes);
    prova::clicca(f, "cmd_salva");
    EXPECT_EQ(f.ModoForm, "Navigazione");
    EXPECT_EQ(testo(f, "txt_importoEuro"), "50,00");
    // Remaining: 700 plus the 50 given back by lowering 100 to 50 = 750.
    EXPECT_EQ(testo(f, "txt_QuotaRimanenteEuro"), "750,00");
  });
  // Activity 101 keeps 50 of direct costs: the flat-rate share comes down to 10.
  EXPECT_EQ(righe("SELECT QuotaParte, QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"),
            (database::prova::Righe{{"19363", "10"}}));
  // The flat-rate share, lowered to 10 euro, stores 19363 lire, 10 × 1936,27 rounded; document
  // 000002 keeps the 750 the form showed.
  EXPECT_DOUBLE_EQ(rimanente(), 750);
}

TEST_F(QuoteRendiconR, ReturnFromTheSummaryShowsTheChosenShare) {
  // A third share, on item b, sub-item 5, for 30 euro, gives the summary a row different from the
  // one first shown.
  quota("000002", 101, "b", 5, 30, 58088);
  apri([&](RendiconR& f) {
    prova::clicca(f, "Cmd_Visualiz");
    int riga = -1;
    // Column 9 of the summary holds the item code; the loop keeps the last row whose item is b.
    for (int r = 0; r < f.GridRiepilogo->rowCount(); ++r)
      if (f.GridRiepilogo->item(r, 9)->text() == "b") riga = r;
    ASSERT_GE(riga, 0);
    // The return takes the share from the current row; any column of it would do, and column 12 is
    // used here.
    f.GridRiepilogo->setCurrentCell(riga, 12);
    prova::clicca(f, "cmd_ritorna");
    // Returning hides the summary frame and moves the item combo, the sub-item combo and the
    // amount to the chosen share.
    EXPECT_FALSE(f.Fr_Riepilogo->isVisibleTo(&f));
    EXPECT_EQ(f.CmbVocediSpesa->currentText().toStdString(), "b - Aule");
    EXPECT_EQ(f.cmbSottoVocediSpesa->currentText().toStdString(), "5 - Affitto");
    EXPECT_EQ(testo(f, "txt_importoEuro"), "30,00");
  });
}

TEST_F(QuoteRendiconR, TwinAmountBoxesFollowTheWorkingCurrency) {
  apri([&](RendiconR& f) {
    prova::clicca(f, "Cmd_Modifica");
    prova::scrivi(f, "txt_importoEuro", "12,5");
    // 12,5 euro × 1936,27 = 24203,375, shown as 24.203 lire, and the euro box is reformatted to
    // two decimals.
    EXPECT_EQ(testo(f, "txt_importo"), "24.203");
    EXPECT_EQ(testo(f, "txt_importoEuro"), "12,50");
    // gtest evaluates the streamed text only when the expectation fails, and messages is then
    // non-empty, so front() always has a message to read.
    EXPECT_TRUE(rt.messages.empty()) << rt.messages.front().text;
  });
  // In lire the lire box is the one typed into, and the euro box follows it.
  stato().gValuta = "LIRE";
  apri([&](RendiconR& f) {
    prova::clicca(f, "Cmd_Modifica");
    prova::scrivi(f, "txt_importo", "19363");
    EXPECT_EQ(testo(f, "txt_importo"), "19.363");
    // 19363 lire / 1936,27 = 10,0000 euro, shown as 10,00, while the lire box is regrouped as
    // 19.363.
    EXPECT_EQ(testo(f, "txt_importoEuro"), "10,00");
    EXPECT_TRUE(rt.messages.empty()) << rt.messages.front().text;
  });
}

// Another operator's document with the same number, stored first, lends New neither its
// partner for the dossier check nor the picker's partner restriction.
TEST_F(QuoteRendiconR, NewTakesThePartnerOfTheOperatorsOwnDocument) {
  // The fixture's row for 000002 is removed and another group's row with the same number is stored
  // first; the operator's own row is then recreated after it.
  esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " ImportoParzialeEuro, PartnerCodFiscale) VALUES ('B', 9, '000002', '9999', 500, 'ALTRUI')");
  documento("000002", 1, 700);
  // Only group A's row, the operator's own, gets partner PRTPROPRIO.
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'PRTPROPRIO' WHERE GrupOpe = 'A'");
  // Activity 102 is linked to that partner, so the picker offers 102 but not 101.
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (102, 'PRTPROPRIO', 'Proprio')");
  apri(
      [&](RendiconR& f) {
        f.cmbSottoVocediSpesa->setCurrentIndex(1);
        prova::clicca(f, "Cmd_Inserzione");
        EXPECT_TRUE(rt.messages.empty());
        // New took the global partner from the operator's own row, not from the B row stored
        // before it.
        EXPECT_EQ(stato().gPartnerCodFiscale, "PRTPROPRIO");
        EXPECT_EQ(f.ModoForm, "Inserzione");
        EXPECT_EQ(testo(f, "lblIdAttivita"), "102");
      },
      {[](forms::Form& f) {
        auto& picker = static_cast<shares::SelCorsoQP&>(f);
        EXPECT_FALSE(picker.rendiCorrente("101"));  // not an activity of the document's partner
        ASSERT_TRUE(picker.rendiCorrente("102"));
        prova::clicca(picker, "cmdSele2");
      }});
}

}  // namespace
}  // namespace vordan::testing
