// The commands of the activity form driven as the user drives them: New through the
// document picker and the save, Modify, Delete with its flat-rate re-cap question, the 20%
// command, a CIF pool share, the locks, and a share changed by another workstation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <functional>
#include <string>

#include "comandi_form.h"
#include "dati_rendicon.h"
#include "documents/cerca.h"
#include "shares/apri_selezion.h"
#include "shares/rendicon_form.h"

namespace vordan::testing {
namespace {

using shares::Rendicon;

// Converts a line edit's text through forms::fromQt, so the assertions compare plain strings such
// as "400,00".
std::string testo(const QLineEdit* l) { return forms::fromQt(l->text()); }

// Each test seeds documents and shares in the database, opens Rendicon modally, drives it from
// inside the modal handler, and checks the rows left once the form has closed.
class ComandiRendicon : public ConRendicon {
 protected:
  // Registers `utente` as the handler for the next modal form and then shows the form, so the
  // handler runs with the form open. Statements after a call to apri run only after the form has
  // closed.
  void apri(std::function<void(Rendicon&)> utente) {
    Rendicon finestra;
    rt.onModal([&](forms::Form& f) { utente(static_cast<Rendicon&>(f)); });
    rt.showModal(finestra);
  }
  // The user's part in the picker: the document with that number, confirmed.
  void sceglieNelPicker(const std::string& progr) {
    // `progr` is captured by value because the handler runs later, when the picker opens, after
    // sceglieNelPicker has returned. A captured reference would dangle by then. Call this before
    // clicking the command that opens the picker, since the handler takes the next modal form.
    rt.onModal([progr](forms::Form& f) {
      auto& cerca = static_cast<documents::Cerca&>(f);
      // A failed ASSERT here returns only from the handler, so cmdSele2 is not clicked and no
      // document is confirmed.
      ASSERT_TRUE(cerca.rendiCorrente(progr));
      prova::clicca(cerca, "cmdSele2");
    });
  }
  static double numero(const std::string& sql) { return connessione().scalar(sql).number(); }
  // The remaining amount of one document, read from ElencoGiustif with the number bound as ?1.
  static double rimanente(const char* progr) {
    return connessione()
        .scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                {progr})
        .number();
  }
  // Counts every share in GiustifCorsi, in any dossier.
  static long quote() { return static_cast<long>(numero("SELECT count(*) FROM GiustifCorsi")); }
};

// The document has 400 remaining. 400,01 is refused with a critical message and nothing is
// written. 400 is then accepted, leaving one share of 400 and nothing remaining.
TEST_F(ComandiRendicon, NewShareFromThePickerIsSavedUpToTheRemainingAmountAndNotACentMore) {
  documento("000001", 1, 400);
  apri([&](Rendicon& r) {
    sceglieNelPicker("000001");
    prova::clicca(r, "Cmd_Inserzione");
    ASSERT_EQ(r.ModoForm, "Inserzione");
    EXPECT_EQ(stato().gCodVoceSpesa, "a");
    EXPECT_EQ(testo(r.txtProgrGiustificativo), "000001");
    EXPECT_EQ(testo(r.txt_QuotaRimanenteEuro), "400,00");
    EXPECT_FALSE(r.txt_importoEuro->isReadOnly());
    EXPECT_FALSE(r.cmdEsci->isEnabled());
    EXPECT_TRUE(r.cmd_salva->isEnabled());

    // Clearing the record makes messages[0] the save's own message.
    rt.clearRecord();
    prova::scrivi(r, "txt_importoEuro", "400,01");
    prova::clicca(r, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Non è possibile specificare un importo superiore a quello indicato alla voce "
              "Quota Rimanente.");
    EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    EXPECT_EQ(r.ModoForm, "Inserzione");
    EXPECT_EQ(testo(r.txt_importoEuro), "400,01");
    // The refused save left no share, and the remaining amount is unchanged.
    EXPECT_EQ(quote(), 0);
    EXPECT_DOUBLE_EQ(rimanente("000001"), 400);

    rt.clearRecord();
    prova::scrivi(r, "txt_importoEuro", "400");
    prova::clicca(r, "cmd_salva");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(r.ModoForm, "Navigazione");
    EXPECT_FALSE(r.InserimentoInCorso);
    EXPECT_TRUE(r.Cmd_Inserzione->isEnabled());
    EXPECT_FALSE(r.cmd_salva->isEnabled());
    EXPECT_EQ(testo(r.txt_importoEuro), "400,00");
    // After the save, the code field shows the key of the new share held in CodQuotaCorrente.
    EXPECT_EQ(testo(r.txtCodGiustificativo), std::to_string(r.CodQuotaCorrente));
  });
  EXPECT_EQ(quote(), 1);
  EXPECT_DOUBLE_EQ(numero("SELECT QuotaParteEuro FROM GiustifCorsi"), 400);
  EXPECT_EQ(connessione().scalar("SELECT AnnualitaCif FROM GiustifCorsi").asString(), "9999");
  EXPECT_DOUBLE_EQ(rimanente("000001"), 0);
}

// The cap while modifying is the remaining amount plus the share's current amount: 50 + 100 = 150.
// So 150,01 is refused, and 150 is accepted. Saving 150 takes the remaining amount to 50 - (150 -
// 100) = 0.
TEST_F(ComandiRendicon, ModifyCountsTheShareItselfAsAvailable) {
  documento("000001", 1, 50);
  quota("000001", 101, "a", 1, 100, 193627);
  apri([&](Rendicon& r) {
    prova::clicca(r, "Cmd_Modifica");
    ASSERT_EQ(r.ModoForm, "Modifica");
    // ImportoPrecedenteEuro keeps the amount from before editing. Delete stays disabled while
    // Modify is in progress.
    EXPECT_DOUBLE_EQ(r.ImportoPrecedenteEuro, 100);
    EXPECT_FALSE(r.Cmd_Cancella->isEnabled());
    prova::scrivi(r, "txt_importoEuro", "150,01");
    prova::clicca(r, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Non è possibile specificare un importo superiore a E.150,00");
    EXPECT_EQ(r.ModoForm, "Modifica");
    prova::scrivi(r, "txt_importoEuro", "150");
    prova::clicca(r, "cmd_salva");
    EXPECT_EQ(r.ModoForm, "Navigazione");
    EXPECT_EQ(testo(r.txt_importoEuro), "150,00");
  });
  EXPECT_DOUBLE_EQ(numero("SELECT QuotaParteEuro FROM GiustifCorsi"), 150);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 0);
}

// Deleting the 40 share of 000001 gives it back: 100 + 40 = 140 remaining. The form then moves to
// the share of 000002. Deleting that last share empties the fields. In this test the "cancellata"
// notice follows only the delete that empties the list, so it is messages[2], after two
// confirmations.
TEST_F(ComandiRendicon, DeleteGivesTheAmountBackAndShowsTheNeighbour) {
  documento("000001", 1, 100);
  documento("000002", 1, 0);
  quota("000001", 101, "a", 1, 40, 77451);
  quota("000002", 101, "a", 1, 60, 116176);
  apri([&](Rendicon& r) {
    ASSERT_EQ(testo(r.txtProgrGiustificativo), "000001");
    prova::clicca(r, "Cmd_Cancella");  // "Confermi cancellazione ?" answered Yes
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
    EXPECT_EQ(testo(r.txtProgrGiustificativo), "000002");
    EXPECT_EQ(r.rset_Quote.conta(), 1);
    prova::clicca(r, "Cmd_Cancella");  // the last one: the fields are emptied
    ASSERT_EQ(rt.messages.size(), 3u);
    EXPECT_EQ(rt.messages[2].text, "La quota parte è stata cancellata.");
    EXPECT_EQ(testo(r.txtCodGiustificativo), "");
  });
  EXPECT_EQ(quote(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 140);
  // The lire amount follows the euros at 1936.27 per euro: 140 × 1936.27 = 271077.8.
  EXPECT_NEAR(numero("SELECT ImportoParziale FROM ElencoGiustif WHERE ProgrGiustificativo = "
                     "'000001'"),
              140 * 1936.27, 1e-6);
  EXPECT_DOUBLE_EQ(rimanente("000002"), 60);
}

// The cap is 20% of the direct costs: 10000 × 0.2 = 2000 before the delete and 8000 × 0.2 = 1600
// after it. The 1800 flat-rate share exceeds 1600, so the question is asked. Answering No leaves
// all three shares. Answering Yes deletes the share and lowers the flat-rate share to 1600.
TEST_F(ComandiRendicon, DeletingADirectCostAsksToLowerTheFlatRateShareToTheNewCap) {
  // Direct costs 10.000,00 (2.000 + 8.000), flat-rate share 1.800,00: without the first
  // share the cap is 1.600,00.
  documento("000001", 1, 0);
  documento("000002", 1, 0);
  documento("000000", 0, 0, "0000");
  quota("000001", 101, "a", 1, 2000, 3872540);
  quota("000002", 101, "b", 5, 8000, 15490160);
  quota("000000", 101, "e", 31, 1800, 3485286, "0000");
  const char* domanda =
      "La cancellazione della quota parte comporta la riduzione dell'importo dei costi diretti "
      "dell'attività.\r\nPer l'attività è presente una quota parte sui costi indiretti il cui "
      "importo è pari ad euro 1.800,00.\r\nL'importo di questa quota parte supera la "
      "disponibilità ricalcolata (pari al 20% dei costi diretti).\r\nPer poter proseguire "
      "occorre aggiornare l'importo della quota parte relativa ai costi indiretti.\r\n"
      "Rispondendo Sì, l'importo verrà aggiornato ad euro 1.600,00\r\nProcedere?";
  const auto forfait = [] {
    return numero("SELECT QuotaParteEuro FROM GiustifCorsi WHERE AnnualitaCif = '0000'");
  };
  apri([&](Rendicon& r) {
    // The queued No answers the re-cap question, and the whole delete is abandoned.
    rt.queueAnswer(forms::Answer::No);
    prova::clicca(r, "Cmd_Cancella");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, domanda);
    EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
    EXPECT_EQ(quote(), 3);
    EXPECT_DOUBLE_EQ(forfait(), 1800);

    rt.clearRecord();
    prova::clicca(r, "Cmd_Cancella");  // Yes: also the confirmation of the delete
    // Only two messages appear: the re-cap question and the deletion notice. No separate "Confermi
    // cancellazione ?" prompt is recorded here.
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[0].text, domanda);
    EXPECT_EQ(rt.messages[1].text, "La quota parte è stata cancellata.");
  });
  EXPECT_EQ(quote(), 2);
  EXPECT_DOUBLE_EQ(forfait(), 1600);
  // The lire column is rounded: 1600 × 1936.27 = 3098032.
  EXPECT_DOUBLE_EQ(
      numero("SELECT QuotaParte FROM GiustifCorsi WHERE AnnualitaCif = '0000'"),
      std::round(1600 * 1936.27));
  EXPECT_DOUBLE_EQ(rimanente("000001"), 2000);
}

// gSceltaForfaitPratica is set before the form opens. Direct costs of 10000 give a cap of 2000
// against the 1500 entered. With no queued answer, the question gets Yes, the flat-rate share
// rises to 2000, and the direct share keeps its 10000.
TEST_F(ComandiRendicon, TwentyPercentCommandRaisesTheFlatRateShareToTheCap) {
  stato().gSceltaForfaitPratica = "S";
  documento("000001", 1, 0);
  documento("000000", 0, 0, "0000");
  quota("000001", 101, "a", 1, 10000, 19362700);
  quota("000000", 101, "e", 31, 1500, 2904405, "0000");
  apri([&](Rendicon& r) {
    prova::clicca(r, "cmdMaxImportoIndiretto");
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[0].text,
              "Per l'attività selezionata l'importo massimo della quota parte relativa ai costi "
              "indiretti di funzionamento è pari ad euro 2.000,00\r\n(quello inserito è pari ad "
              "euro 1.500,00)\r\nSi desidera aumentare l'importo con il valore ricalcolato?");
    EXPECT_EQ(rt.messages[1].text,
              "L'importo della quota parte relativa ai CIF è stato aggiornato al 20% dei costi "
              "diretti.");
    EXPECT_EQ(testo(r.txt_importoEuro), "10.000,00");  // the list still on the same share
  });
  EXPECT_DOUBLE_EQ(
      numero("SELECT QuotaParteEuro FROM GiustifCorsi WHERE AnnualitaCif = '0000'"), 2000);
  EXPECT_DOUBLE_EQ(
      numero("SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000001'"),
      10000);
}

// A GiustifSede row puts 300 in the 2006 pool. A CIF share of 120 is stored under document 000000
// with AnnualitaCif 2006, which leaves 180 in the pool's ElencoGiustif row.
TEST_F(ComandiRendicon, NewCifPoolShareTakesThePoolOfTheSelectedYear) {
  // The head-office pool of 2006: 300,00 of a paid document.
  documento("000009", 1, 0);
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
         "CodSottoVoceSpesa, AnnualitaCIF, QuotaParteEuro) VALUES ('A', 5, '000009', 'e', 31, "
         "'2006', 300)");
  apri([&](Rendicon& r) {
    // The year of the pool comes from gAnnualitaCIF as the fixture sets it when the form opens.
    ASSERT_EQ(stato().gAnnualitaCIF, "2006");
    // Selecting CIF before New leads to the InserzioneCIF mode, which uses the pool rather than
    // the document picker.
    r.optCIFsi->click();
    prova::clicca(r, "Cmd_Inserzione");
    ASSERT_EQ(r.ModoForm, "InserzioneCIF");
    EXPECT_EQ(testo(r.txt_Giustif), "Insieme dei C.I.F. 2006");
    EXPECT_EQ(testo(r.txtProgrGiustificativo), "000000");
    EXPECT_EQ(testo(r.txt_QuotaRimanenteEuro), "300,00");
    // During the CIF insertion the item combo and the non-CIF option are disabled. The save
    // enables them again.
    EXPECT_FALSE(r.CmbVocediSpesa->isEnabled());
    EXPECT_FALSE(r.optCIFno->isEnabled());
    prova::scrivi(r, "txt_importoEuro", "120");
    prova::clicca(r, "cmd_salva");
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(r.ModoForm, "Navigazione");
    EXPECT_EQ(testo(r.txt_QuotaRimanenteEuro), "180,00");
    EXPECT_TRUE(r.CmbVocediSpesa->isEnabled());
    EXPECT_TRUE(r.optCIFno->isEnabled());
  });
  EXPECT_EQ(connessione()
                .scalar("SELECT AnnualitaCif FROM GiustifCorsi WHERE ProgrGiustificativo = "
                        "'000000'")
                .asString(),
            "2006");
  EXPECT_DOUBLE_EQ(numero("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE "
                          "ProgrGiustificativo = '000000' AND AnnualitaCif = '2006'"),
                   180);
}

// With gR1Stampato set, New is refused in both cases. Modify is refused only when the share has
// TXconR1 set. Each case writes the flag and then opens a fresh form.
TEST_F(ComandiRendicon, StatementR1LocksNewButModifyOnlyForASharesSentWithIt) {
  documento("000001", 1, 50);
  quota("000001", 101, "a", 1, 100, 193627);
  stato().gR1Stampato = true;
  struct Caso {
    bool txConR1;
    const char* modo;  // after Modify
    const char* titolo;
  };
  for (const Caso& c : {Caso{false, "Modifica", ""},
                        Caso{true, "Navigazione", "Modifica non abilitata."}}) {
    SCOPED_TRACE(c.txConR1);
    // Clearing the record lets each case count its messages from zero.
    rt.clearRecord();
    esegui("UPDATE GiustifCorsi SET TXconR1 = ?1", {c.txConR1 ? 1 : 0});
    apri([&](Rendicon& r) {
      prova::clicca(r, "Cmd_Inserzione");
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].title, "Inserimento non effettuabile");
      EXPECT_EQ(rt.messages[0].text,
                "Per la pratica selezionata risulta già inviato il modello R1.\r\nNon è "
                "possibile inserire nuove quote parte.");
      EXPECT_EQ(r.ModoForm, "Navigazione");
      prova::clicca(r, "Cmd_Modifica");
      EXPECT_EQ(r.ModoForm, c.modo);
      // An empty title means Modify is expected to start and add no message.
      if (*c.titolo != '\0') {
        ASSERT_EQ(rt.messages.size(), 2u);
        EXPECT_EQ(rt.messages[1].title, c.titolo);
      } else {
        EXPECT_EQ(rt.messages.size(), 1u);
      }
    });
  }
}

// All shares are deleted while Modify is open. The save then reports the record as changed
// elsewhere and closes the form. No share is written back, and the remaining amount stays at 50.
TEST_F(ComandiRendicon, AShareDeletedElsewhereDuringModifyClosesTheFormAndWritesNothing) {
  documento("000001", 1, 50);
  quota("000001", 101, "a", 1, 100, 193627);
  bool aperta = true;
  apri([&](Rendicon& r) {
    prova::clicca(r, "Cmd_Modifica");
    ASSERT_EQ(r.ModoForm, "Modifica");
    esegui("DELETE FROM GiustifCorsi");  // another workstation
    prova::scrivi(r, "txt_importoEuro", "120");
    prova::clicca(r, "cmd_salva");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è "
              "stato modificato da un altro utente.\r\nPrendere visione delle variazioni.");
    // isLoaded is read inside the handler, while the form object still exists. The result is kept
    // in `aperta`, which is captured by reference.
    aperta = r.isLoaded();
  });
  EXPECT_FALSE(aperta);
  EXPECT_EQ(quote(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 50);
}

// The summary lists both shares. Choosing row 1 (b/5) and returning sets the item and sub-item,
// shows that share's 20,00, hides the summary frame and clears MantieniPosizione, with no
// messages.
TEST_F(ComandiRendicon, ReturnFromTheSummaryShowsThePickedShareUnderItsItem) {
  documento("000001", 1, 0);
  documento("000002", 1, 0);
  quota("000001", 101, "a", 1, 10, 19363);
  quota("000002", 101, "b", 5, 20, 38725);
  apri([&](Rendicon& r) {
    prova::clicca(r, "Cmd_Visualiz");
    ASSERT_EQ(r.GridRiepilogo->rowCount(), 2);
    r.GridRiepilogo->setCurrentCell(1, 0);  // b/5
    prova::clicca(r, "cmd_ritorna");
    EXPECT_EQ(r.CodVoce, "b");
    EXPECT_EQ(r.CodSottoVoce, "5");
    EXPECT_EQ(testo(r.txtProgrGiustificativo), "000002");
    EXPECT_EQ(testo(r.txt_importoEuro), "20,00");
    EXPECT_FALSE(r.MantieniPosizione);
    EXPECT_FALSE(r.Fr_Riepilogo->isVisibleTo(&r));
  });
  EXPECT_TRUE(rt.messages.empty());
}

// The developer's notes under DEBUG: one at every return from the summary, one should the
// sub-item list ever take typed text (choosing an entry is no such change).
TEST_F(ComandiRendicon, DeveloperNotesOfTheReturnAndOfTheSubItemList) {
  documento("000001", 1, 0);
  quota("000001", 101, "a", 1, 10, 19363);
  stato().gRigaComando = "DEBUG";
  // Returns the text of the latest message, or an empty string when none has been recorded.
  const auto ultimo = [&] { return rt.messages.empty() ? std::string() : rt.messages.back().text; };
  apri([&](Rendicon& r) {
    prova::clicca(r, "Cmd_Visualiz");
    r.GridRiepilogo->setCurrentCell(0, 0);
    rt.clearRecord();
    prova::clicca(r, "cmd_ritorna");
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages[0].text,
              "MODALITA' DEBUG:\r\nNella 3.6.3. in linea questa correzione non c'è (Se non ho "
              "record va in errore).");
    rt.clearRecord();
    // Choosing an existing entry must not raise the sub-item note.
    r.cmbSottoVocediSpesa->setCurrentIndex(r.cmbSottoVocediSpesa->count() - 1);
    EXPECT_NE(ultimo(), "MODALITA' DEBUG:\r\ntanto non ci passo");
    // Only typed text, possible once the combo is editable, raises the sub-item note.
    r.cmbSottoVocediSpesa->setEditable(true);
    r.cmbSottoVocediSpesa->setEditText(QStringLiteral("zz - scritta"));
    EXPECT_EQ(ultimo(), "MODALITA' DEBUG:\r\ntanto non ci passo");
  });
  stato().gRigaComando = "";
}

// The selection opener is replaced by a lambda that checks the caller globals and counts openings.
// With the "abcde" grouping, the grouping command only shows an informational message without an
// icon. The criteria command sets gRicaricaCriteri and opens the selection once.
TEST_F(ComandiRendicon, SideCommandsGroupingAndCriteria) {
  int aperture = 0;
  shares::ApriSelezion() = [&] {
    EXPECT_EQ(stato().gChiamanteSelezion, "RENDICON");
    EXPECT_TRUE(stato().gSelezioneDaRendiconto);
    ++aperture;
  };
  stato().gGruppoVociSpesa = "abcde";
  apri([&](Rendicon& r) {
    prova::clicca(r, "cmdGruppiSpesa");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "La direttiva selezionata non prevede raggruppamenti particolari.");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::None);
    stato().gRicaricaCriteri = false;
    prova::clicca(r, "cmdSelezion");
    EXPECT_TRUE(stato().gRicaricaCriteri);
  });
  // The hook is reset because the lambda captures this test's local `aperture` by reference. That
  // reference would dangle in any later call.
  shares::ApriSelezion() = nullptr;
  EXPECT_EQ(aperture, 1);
}

}  // namespace
}  // namespace vordan::testing
