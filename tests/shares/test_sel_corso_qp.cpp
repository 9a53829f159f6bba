// The activity picker: the partner restriction, the search with its characters taken
// literally, find next without a match, the parent course of a handicap intervention, and
// the confirmation with its refusal of an activity charged on every sub-item.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "dati_rendicon.h"
#include "shares/sel_corso_qp.h"

namespace vordan::testing {
namespace {

using forms::Answer;
using forms::Icon;
using shares::AttivitaSceltaQP;
using shares::SelCorsoQP;
using Ids = std::vector<std::string>;

// The caller the picker reads the document's labels from and hands the confirmed activity to.
// ricevute stays empty whenever a confirmation is refused or cancelled.
struct DocumentoDoppio : shares::ChiamanteSelCorsoQP {
  std::string lblProgrGiustificativo() const override { return "000010"; }
  std::string lblDescr() const override { return "Doc 000010"; }
  std::string lblData() const override { return "01/02/2006"; }
  void riceviAttivita(const AttivitaSceltaQP& a) override { ricevute.push_back(a); }
  std::vector<AttivitaSceltaQP> ricevute;
};

// Each test opens the picker modally over one document and drives it through its controls. The
// shared state (caller, partner, chosen activity, outcome) is read before and after.
class SelCorsoQPProva : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    // 101 "Saldatura" comes with the world; these add the characters a search must take
    // literally, a handicap intervention, a type the directive does not admit and an
    // activity of another dossier.
    corso(102, "C", "00000000002", "2005", 1, "Corso 100% pratico");
    corso(103, "C", "00000000003", "2006", 1, "Tornitura_base");
    corso(104, "C", "00000000004", "2006", 1, "Fresa* avanzata");
    // Type "I" marks a handicap intervention. The last argument makes 101 its parent course.
    corso(105, "I", "00000000005", "2006", 1, "L'Airone integrazione", 101);
    // Type X and the other dossier (P2) never appear in any list below.
    corso(106, "X", "00000000006", "2006", 1, "Tipo non ammesso");
    corso(107, "C", "00000000008", "2006", 1, "Altra pratica", 0, "P2");
    // Partner PRT is linked only to 102 and 105.
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (102, 'PRT', 'P'), (105, 'PRT', 'P')");
    documento("000010", 1, 100);
    // The document form's caller, the only one for which the partner restricts the list.
    stato().gChiamanteSelCorsoQP = "RendiconR";
  }

  // Builds the picker on the stack, registers the actions to run while it is modal, and shows it.
  // Assertions inside run with the form open, and the picker is destroyed when apri returns.
  void apri(std::function<void(SelCorsoQP&)> utente) {
    SelCorsoQP finestra(doc);
    rt.onModal([&](forms::Form& f) { utente(static_cast<SelCorsoQP&>(f)); });
    rt.showModal(finestra);
  }
  static void cerca(SelCorsoQP& p, const std::string& testo) {
    prova::scrivi(p, "txt_cerca", testo);
    prova::clicca(p, "cmdCerca2");
  }

  // A fixture member, so it outlives every picker built on it.
  DocumentoDoppio doc;
};

// A long activity name is read whole: the picker laid out at its own size holds every
// shown column of the grid.
TEST_F(SelCorsoQPProva, ALongActivityNameFitsTheGrid) {
  stato().gChiamanteSelCorsoQP = "Rendicon";
  const std::string lungo =
      "Tecniche di saldatura a filo continuo e ad elettrodo per la carpenteria metallica";
  esegui("UPDATE Corsi SET DenCorso = ?1 WHERE IdAttivita = 103", {lungo});
  apri([&](SelCorsoQP& p) {
    auto* g = p.control<QTableWidget>("GrdCorsi");
    p.adjustSize();
    p.layout()->activate();
    // The room for columns is the grid width less both frame sides, the row header and a scroll
    // bar's width, so the columns fit even when the bar shows.
    const int spazio = g->width() - 2 * g->frameWidth() - g->verticalHeader()->sizeHint().width() -
                       g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int colonne = 0;
    int denominazione = -1;
    for (int c = 0; c < g->columnCount(); ++c) {
      if (g->isColumnHidden(c)) continue;
      colonne += g->columnWidth(c);
      if (g->horizontalHeaderItem(c)->text() == "Denominazione") denominazione = c;
    }
    ASSERT_GE(denominazione, 0);
    EXPECT_LE(colonne, spazio);
    // The long name, measured in the grid's own font, fits its column without clipping.
    EXPECT_LE(g->fontMetrics().horizontalAdvance(forms::toQt(lungo)), g->columnWidth(denominazione));
  });
}

TEST_F(SelCorsoQPProva, PartnerRestrictsTheListOnlyForTheDocumentForm) {
  struct Caso {
    const char* chiamante;
    const char* partner;
    Ids attese;
  };
  // With no partner the list is 101–105. PRT keeps 102 and 105, an unknown partner empties the
  // list, and an empty caller ignores the partner.
  for (const Caso& c : std::vector<Caso>{
           {"RendiconR", "", {"101", "102", "103", "104", "105"}},
           {"RendiconR", "PRT", {"102", "105"}},
           {"RendiconR", "NESSUNO", {}},
           {"", "PRT", {"101", "102", "103", "104", "105"}}}) {
    stato().gChiamanteSelCorsoQP = c.chiamante;
    stato().gPartnerCodFiscale = c.partner;
    Ids mostrate;
    apri([&](SelCorsoQP& p) { mostrate = p.attivitaMostrate(); });
    EXPECT_EQ(mostrate, c.attese) << c.chiamante << "/" << c.partner;
  }
}

TEST_F(SelCorsoQPProva, SearchTakesWildcardsAndQuotesLiterally) {
  struct Caso {
    const char* testo;
    Ids attese;
  };
  // Each character matches only the activity whose text contains it: % only "100%", _ only
  // "Tornitura_base". Matching ignores case ("l'airone").
  const std::vector<Caso> casi = {
      {"%", {"102"}},    {"_", {"103"}},        {"*", {"104"}},     {"'", {"105"}},
      {"l'airone", {"105"}}, {"00000000003", {"103"}},
      // the first column that matches wins: progressive numbers, then years, then titles
      {"2006", {"103", "104", "105"}}, {"0", {"101", "102", "103", "104", "105"}}};
  apri([&](SelCorsoQP& p) {
    for (const Caso& c : casi) {
      cerca(p, c.testo);
      EXPECT_EQ(p.attivitaMostrate(), c.attese) << c.testo;
    }
    // Read literally, "[a-z]" matches nothing, which yields the one "not found" message.
    cerca(p, "[a-z]");
  });
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Nessuna attività formativa trovata ");
  EXPECT_EQ(rt.messages[0].title, "Trova Attività Formativa");
}

TEST_F(SelCorsoQPProva, FindNextWithoutMatchLeavesAnEmptyGridAndConfirmRefuses) {
  apri([&](SelCorsoQP& p) {
    cerca(p, "Fresa");
    EXPECT_EQ(p.attivitaMostrate(), Ids{"104"});
    prova::scrivi(p, "txt_cerca", "Tornitura");
    // Find next keeps the column the previous search matched in, title here, and applies the new
    // text to it.
    prova::clicca(p, "cmdCercaSucc");  // same column (DenCorso), new text
    EXPECT_EQ(p.attivitaMostrate(), Ids{"103"});
    prova::scrivi(p, "txt_cerca", "zzz");
    prova::clicca(p, "cmdCercaSucc");
    EXPECT_TRUE(p.attivitaMostrate().empty());
    // With the grid emptied, confirming is refused with a critical message. The picker stays
    // loaded and hands nothing back.
    prova::clicca(p, "cmdSele2");
    EXPECT_TRUE(p.isLoaded());
  });
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Nessun'altra corrispondenza trovata.");
  EXPECT_EQ(rt.messages[0].title, "Trova Attività Formativa successiva");
  EXPECT_EQ(rt.messages[1].text, "Nessuna attività formativa da selezionare.");
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
  EXPECT_TRUE(doc.ricevute.empty());
}

TEST_F(SelCorsoQPProva, ActivityWithAShareForEverySubItemIsRefused) {
  // Five sub-items in the table, whatever their item: five shares refuse, four do not.
  for (int s : {1, 2}) quota("000010", 101, "a", s, 1, 1936.27);
  quota("000010", 101, "b", 5, 1, 1936.27);
  quota("000010", 101, "e", 30, 1, 1936.27);
  quota("000010", 102, "a", 1, 1, 1936.27);
  // The fifth sub-item, e/31, completes every sub-item for activity 101.
  quota("000010", 101, "e", 31, 1, 1936.27);
  apri([&](SelCorsoQP& p) {
    ASSERT_TRUE(p.rendiCorrente("101"));
    prova::clicca(p, "cmdSele2");
    EXPECT_TRUE(p.isLoaded());
  });
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Verifica dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[0].text,
            "L'attività formativa selezionata è già stata imputata al giustificativo Doc 000010, "
            "del 01/02/2006, per tutte le sottovoci di spesa disponibili.\n\rPertanto, non è più "
            "possibile riferire ad esso una quota parte.\n\rSelezionare un'altra attività "
            "formativa o annullare l'attuale operazione di inserimento.");
  EXPECT_TRUE(doc.ricevute.empty());
  // A refusal leaves the outcome short of OK but still records the picker as the form returned
  // from.
  EXPECT_NE(stato().gEsitoScelta, "OK");
  EXPECT_EQ(stato().gFormRitorno, "SELCORSOQP");
}

// Activity 102 is linked to component 3, Sede Nord. Its earlier choice is set, and the test checks
// that the picker opens with that row current.
TEST_F(SelCorsoQPProva, ConfirmHandsTheActivityAndRemainingAmountBack) {
  esegui("UPDATE Corsi SET Componente = 3 WHERE IdAttivita = 102");
  esegui("INSERT INTO Componenti (GrupOpe, Operatore, Componente, Denominazione) VALUES ('A', 5, 3, 'Sede Nord')");
  quota("000010", 102, "a", 1, 1, 1936.27);
  stato().gIdAttivitaScelta = 102;  // reopened after an earlier confirmation
  std::string corrente;
  apri([&](SelCorsoQP& p) {
    corrente = p.attivitaCorrente();
    prova::clicca(p, "cmdSele2");
  });
  EXPECT_EQ(corrente, "102");
  EXPECT_TRUE(rt.messages.empty());
  ASSERT_EQ(doc.ricevute.size(), 1u);
  const auto& a = doc.ricevute[0];
  EXPECT_EQ(a.lblIdAttivita, "102");
  EXPECT_EQ(a.lblProgrAttivita, "00000000002");
  EXPECT_EQ(a.lblQualiCap, "Corso 100% pratico");
  EXPECT_EQ(a.lblCompo, "3");
  EXPECT_EQ(a.lblDenCompo, "Sede Nord");
  ASSERT_TRUE(a.rimanenza);
  // The remaining amounts come back as formatted text: comma decimals in euro, dot thousands in
  // lire.
  EXPECT_EQ(a.rimanenza->txt_QuotaRimanenteEuro, "100,00");
  EXPECT_EQ(a.rimanenza->txt_QuotaRimanente, "193.627");
  EXPECT_EQ(stato().gEsitoScelta, "OK");
  EXPECT_EQ(stato().gIdAttivitaScelta, 102);
  EXPECT_EQ(stato().gFormRitorno, "SELCORSOQP");
}

TEST_F(SelCorsoQPProva, NoCurrentRowAndCancelAnsweredNoKeepThePickerOpen) {
  // The answers are consumed in order: OK for "select an activity", No for the first cancel
  // question, Yes for the second.
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::No);
  rt.queueAnswer(Answer::Yes);
  apri([&](SelCorsoQP& p) {
    EXPECT_EQ(p.attivitaCorrente(), "");
    prova::clicca(p, "cmdSele2");
    prova::clicca(p, "cmdEsci2");
    EXPECT_TRUE(p.isLoaded());
    prova::clicca(p, "cmdEsci2");
  });
  // The third message is the second cancel question, answered Yes, which sets the outcome to
  // ANNULLA.
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, "Selezionare un'attività formativa dall'elenco");
  EXPECT_EQ(rt.messages[1].text, "Confermi annullamento operazione ? ");
  EXPECT_EQ(rt.messages[1].title, "Inserimento Quota Parte");
  EXPECT_EQ(stato().gEsitoScelta, "ANNULLA");
  EXPECT_TRUE(doc.ricevute.empty());
}

TEST_F(SelCorsoQPProva, ParentCourseOnlyForAHandicapIntervention) {
  apri([&](SelCorsoQP& p) {
    // With no current row, asking for the parent course gives the first message.
    prova::clicca(p, "cmdCorsoPadre");  // no current row
    ASSERT_TRUE(p.rendiCorrente("102"));
    prova::clicca(p, "cmdCorsoPadre");  // not an intervention
    ASSERT_TRUE(p.rendiCorrente("105"));
    // 105 is an intervention, so its parent 101 is stored and the CorsoPadre form opens modally
    // over the picker.
    prova::clicca(p, "cmdCorsoPadre");  // the view of course 101 opens (and closes)
  });
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Selezionare un'attività formativa dall'elenco.");
  EXPECT_EQ(rt.messages[1].text, "Selezionare un intervento handicap dall'elenco.");
  EXPECT_EQ(rt.messages[1].title, "Corso Padre");
  EXPECT_EQ(stato().gIdCorsoPadre, 101);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"SelCorsoQP", "CorsoPadre"}));
}

}  // namespace
}  // namespace vordan::testing
