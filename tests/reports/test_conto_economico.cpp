// The expense grouping view: which grouped sub-items each criterion shows, and the window
// driven as the user would (activation, item, sub-item, group).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <fstream>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "comandi_form.h"
#include "reports/conto_economico.h"
#include "reports/criteri_raggruppamento.h"
#include "reports/raggruppamento_spese.h"

namespace vordan::testing {
namespace {

using reports::ContoEconomico;
using reports::CriteriRaggruppamento;
using Righe = std::vector<std::string>;

// The group letters: 'f' is an item of the chart, 'g' is not.
class RaggruppamentoSpese : public ConBaseDati {
 protected:
  // The chart is rebuilt from scratch. Items c, e and f exist, while sub-items also name items a
  // and d that have no VociSpesa row. Groups are '' and NULL (ungrouped), 'f', 'F' and 'g', and
  // 'g' is not an item.
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui("DELETE FROM SottoVociSpesa");
    esegui("DELETE FROM VociSpesa");
    esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('c', 'Personale'),"
           " ('e', 'CIF'), ('f', 'Macro F')");
    esegui(
        "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa)"
        " VALUES ('c', 2, 'Tutor', ''), ('c', 1, 'Docenti', 'f'), ('c', 3, 'Senza gruppo', NULL),"
        " ('d', 5, 'Materiali', 'F'), ('e', 31, 'Funzionamento', 'g'), ('e', 10, 'Dieci', 'f'),"
        " ('e', 100, 'Cento', 'f'), ('a', 1, 'Altra voce', 'f')");
  }
};

// Sub-items are ordered by item and then by sub-item number taken as a number. That is why e-10,
// e-31 and e-100 appear in that order, whereas text order would put 100 before 31. The ungrouped
// c-2 and c-3 are absent.
const Righe TutteRaggruppate = {"a - 1 - Altra voce - f", "c - 1 - Docenti - f",
                                "d - 5 - Materiali - F",  "e - 10 - Dieci - f",
                                "e - 31 - Funzionamento - g", "e - 100 - Cento - f"};

TEST_F(RaggruppamentoSpese, EachCriterionShowsItsGroupedSubItems) {
  struct Caso {
    CriteriRaggruppamento criteri;
    Righe attese;
  };
  // Criteria are in the order item, sub-item, group. Group "f" also matches d-5, whose group is
  // 'F', so the group comparison ignores case. Empty criteria select every grouped sub-item.
  const Caso casi[] = {
      {{}, TutteRaggruppate},
      {{"c", "", ""}, {"c - 1 - Docenti - f"}},
      {{"e", "31", ""}, {"e - 31 - Funzionamento - g"}},
      {{"e", "100", ""}, {"e - 100 - Cento - f"}},
      {{"c", "2", ""}, {}},  // not grouped
      {{"", "", "f"},
       {"a - 1 - Altra voce - f", "c - 1 - Docenti - f", "d - 5 - Materiali - F",
        "e - 10 - Dieci - f", "e - 100 - Cento - f"}},
      {{"", "", "g"}, {"e - 31 - Funzionamento - g"}},
      {{"", "", "x' OR 'a'='a"}, {}},  // a value, never SQL
  };
  for (const Caso& c : casi) {
    // The trace shows the three criteria joined with '/', for example "e/31/".
    SCOPED_TRACE(c.criteri.voce + "/" + c.criteri.sottoVoce + "/" + c.criteri.gruppo);
    EXPECT_EQ(reports::SottoVociRaggruppate(connessione(), c.criteri), c.attese);
  }
}

TEST_F(RaggruppamentoSpese, OnlyGroupsThatAreItemsAreOfferedAndEverySubItemOfAnItem) {
  // Only groups that name an existing item are offered, with 'f' and 'F' merged into one entry and
  // the key in lower case.
  const auto gruppi = reports::GruppiSpesa(connessione());
  ASSERT_EQ(gruppi.size(), 1u);  // 'f' and 'F' are one item; 'g' names none
  EXPECT_EQ(gruppi[0].testo, "f - Macro F");
  EXPECT_EQ(gruppi[0].chiave, "f");

  // Every sub-item of the item is offered, grouped or not, ordered by code, with the code kept as
  // the key.
  const auto sottoVoci = reports::SottoVociDellaVoce(connessione(), "c");
  ASSERT_EQ(sottoVoci.size(), 3u);
  EXPECT_EQ(sottoVoci[0].testo, "1 - Docenti");
  EXPECT_EQ(sottoVoci[1].testo, "2 - Tutor");
  EXPECT_EQ(sottoVoci[2].chiave, "3");
}

TEST_F(RaggruppamentoSpese, AChartWithoutGroupsShowsNothing) {
  // Setting every group to '' leaves no group to offer and no grouped sub-item to list.
  esegui("UPDATE SottoVociSpesa SET AssocVoceSpesa = ''");
  EXPECT_TRUE(reports::GruppiSpesa(connessione()).empty());
  EXPECT_TRUE(reports::SottoVociRaggruppate(connessione(), {}).empty());
}

// --- The window.

Righe voci(const QComboBox* c) {
  Righe r;
  for (int i = 0; i < c->count(); ++i) r.push_back(forms::fromQt(c->itemText(i)));
  return r;
}
Righe righeElenco(const QListWidget* l) {
  Righe r;
  for (int i = 0; i < l->count(); ++i) r.push_back(forms::fromQt(l->item(i)->text()));
  return r;
}

class FinestraContoEconomico : public RaggruppamentoSpese {
 protected:
  // A missing combo records a failure but still returns null, so the caller must not go on using
  // it after that.
  QComboBox* combo(const char* nome) {
    auto* c = finestra->control<QComboBox>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  QListWidget* elenco() { return finestra->control<QListWidget>("lstSottovoci"); }
  // The user picks the entry whose text begins with `inizio` ("" for the empty entry).
  void scegli(const char* nome, const std::string& inizio) {
    QComboBox* c = combo(nome);
    for (int i = 0; i < c->count(); ++i) {
      const std::string t = forms::fromQt(c->itemText(i));
      // An empty prefix picks only the empty entry. Otherwise the first entry starting with the
      // prefix wins, so "10" picks "10 - Dieci" because it comes before "100 - Cento".
      if (inizio.empty() ? t.empty() : t.rfind(inizio, 0) == 0) {
        c->setCurrentIndex(i);
        // Setting the index in Qt does not emit activated, so the signal is emitted by hand to run
        // the window's handler as a user's pick would.
        emit c->activated(i);
        return;
      }
    }
    ADD_FAILURE() << nome << " has no entry " << inizio;
  }
  // Shows the view as its caller does and lets `utente` work in it.
  template <class Utente>
  void mostra(Utente utente) {
    rt.onModal([&](forms::Form& f) {
      // The cast relies on the modal form being the ContoEconomico view, which the check below
      // confirms by name.
      finestra = &static_cast<ContoEconomico&>(f);
      utente();
      vordan::prova::clicca(f, "cmdAnnul");
      EXPECT_FALSE(f.isLoaded());
    });
    reports::MostraContoEconomico();
    ASSERT_EQ(rt.modalForms, std::vector<std::string>{"ContoEconomico"});
  }
  ContoEconomico* finestra = nullptr;
};

TEST_F(FinestraContoEconomico, ActivationShowsEveryGroupedSubItemWithNoCriterion) {
  mostra([&] {
    EXPECT_EQ(finestra->windowTitle().toStdString(), "Criteri di raggruppamento delle spese");
    // Item d is offered although VociSpesa has no d row. The empty first entry is current, and the
    // sub-item combo stays empty until an item is chosen.
    EXPECT_EQ(voci(combo("CmbVocediSpesa")), (Righe{"", "c", "d", "e"}));
    EXPECT_EQ(combo("CmbVocediSpesa")->currentIndex(), 0);
    EXPECT_EQ(voci(combo("cmbGruppo")), (Righe{"", "f - Macro F"}));
    EXPECT_EQ(combo("cmbGruppo")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbSottoVocediSpesa")->count(), 0);
    EXPECT_EQ(righeElenco(elenco()), TutteRaggruppate);
  });
  EXPECT_TRUE(rt.messages.empty());  // the developer's note only under "DEBUG"
}

TEST_F(FinestraContoEconomico, ItemThenSubItemNarrowsToThatSubItem) {
  mostra([&] {
    // Choosing item e fills the sub-item combo with an empty entry and e's sub-items, and narrows
    // the list to item e.
    scegli("CmbVocediSpesa", "e");
    EXPECT_EQ(voci(combo("cmbSottoVocediSpesa")),
              (Righe{"", "10 - Dieci", "31 - Funzionamento", "100 - Cento"}));
    EXPECT_EQ(righeElenco(elenco()),
              (Righe{"e - 10 - Dieci - f", "e - 31 - Funzionamento - g", "e - 100 - Cento - f"}));
    scegli("cmbSottoVocediSpesa", "31");
    EXPECT_EQ(righeElenco(elenco()), (Righe{"e - 31 - Funzionamento - g"}));
    // A three-digit sub-item is that sub-item, not the one of its first two digits.
    scegli("cmbSottoVocediSpesa", "100");
    EXPECT_EQ(righeElenco(elenco()), (Righe{"e - 100 - Cento - f"}));
    // The criterion keeps the whole code "100", which is what keeps it from matching sub-item 10.
    EXPECT_EQ(finestra->criteri().sottoVoce, "100");
    // A sub-item that is not grouped shows nothing.
    scegli("CmbVocediSpesa", "c");
    scegli("cmbSottoVocediSpesa", "2");
    EXPECT_TRUE(righeElenco(elenco()).empty());
  });
}

TEST_F(FinestraContoEconomico, AGroupAfterAnItemShowsTheGroupOfEveryItem) {
  mostra([&] {
    scegli("CmbVocediSpesa", "e");
    scegli("cmbSottoVocediSpesa", "31");
    // A group resets the item and sub-item, so the list spans every item and includes a-1 and d-5,
    // which have the group 'f' in any case.
    scegli("cmbGruppo", "f");
    EXPECT_EQ(combo("CmbVocediSpesa")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbSottoVocediSpesa")->count(), 0);
    EXPECT_EQ(finestra->criteri().voce, "");
    EXPECT_EQ(finestra->criteri().sottoVoce, "");
    EXPECT_EQ(righeElenco(elenco()),
              (Righe{"a - 1 - Altra voce - f", "c - 1 - Docenti - f", "d - 5 - Materiali - F",
                     "e - 10 - Dieci - f", "e - 100 - Cento - f"}));
    // An item after the group leaves the group.
    scegli("CmbVocediSpesa", "c");
    // Choosing an item resets the group combo to its empty entry, so only the item filters the
    // list.
    EXPECT_EQ(combo("cmbGruppo")->currentIndex(), 0);
    EXPECT_EQ(righeElenco(elenco()), (Righe{"c - 1 - Docenti - f"}));
  });
}

TEST_F(FinestraContoEconomico, TheEmptyItemBringsBackEveryGroupedSubItem) {
  mostra([&] {
    scegli("CmbVocediSpesa", "e");
    scegli("cmbSottoVocediSpesa", "10");
    // The empty item clears the sub-item as well, so every grouped sub-item comes back.
    scegli("CmbVocediSpesa", "");
    EXPECT_EQ(righeElenco(elenco()), TutteRaggruppate);
    // The sub-items of the item just left are not offered without it.
    EXPECT_EQ(combo("cmbSottoVocediSpesa")->count(), 0);
    scegli("cmbGruppo", "f");
    scegli("cmbGruppo", "");
    EXPECT_EQ(righeElenco(elenco()), TutteRaggruppate);
  });
}

TEST_F(FinestraContoEconomico, TheHelpButtonOpensItsTopic) {
  const auto fileAiuto = cartella.path() / "Vordan.hlp";
  { std::ofstream(fileAiuto) << "aiuto"; }
  stato().gFileAiuto = fileAiuto.string();
  mostra([&] { vordan::prova::clicca(*finestra, "cmdAiuto"); });
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  // The test checks only that the help request carries this topic number.
  EXPECT_EQ(rt.helpRequests[0].context, 2823);
}

TEST_F(FinestraContoEconomico, UnderDebugTheDeveloperNoteShowsAtEachActivation) {
  stato().gRigaComando = "DEBUG";
  // The view is activated once when shown and once more here, so the note appears twice.
  mostra([&] { finestra->runActivate(); });
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "MODALITA' DEBUG:\r\nadeguare alla presenza della nuova voce CIF 'q'");
}

// The grouping view offered from the draft statements: only to the directives whose
// statements group their items into the income statement.
TEST_F(RaggruppamentoSpese, CriteriDiRaggruppamentoSoloPerLeDirettiveConContoEconomico) {
  struct Caso {
    int codDiret;
    const char* annGest;
    bool mostrata;
  };
  // The view is shown only for 5 and 13 in 2007 and for 60 and 62 in 2008. The same directive in
  // another year is refused, as 5-2008 and 60-2007 show.
  const Caso casi[] = {{5, "2007", true},  {13, "2007", true}, {60, "2008", true}, {62, "2008", true},
                       {5, "2008", false}, {60, "2007", false}, {7, "2010", false}};
  for (const Caso& c : casi) {
    stato().gCodDiret = c.codDiret;
    stato().gAnnGest = c.annGest;
    // Clearing the record gives each case its own forms and messages to check.
    rt.clearRecord();
    reports::MostraCriteriRaggruppamento();
    if (c.mostrata) {
      EXPECT_EQ(rt.modalForms, std::vector<std::string>{"ContoEconomico"}) << c.codDiret << "-" << c.annGest;
      EXPECT_TRUE(rt.messages.empty()) << c.codDiret << "-" << c.annGest;
    } else {
      // A refused directive opens no form and shows only the explanation.
      EXPECT_TRUE(rt.modalForms.empty()) << c.codDiret << "-" << c.annGest;
      ASSERT_EQ(rt.messages.size(), 1u) << c.codDiret << "-" << c.annGest;
      EXPECT_EQ(rt.messages[0].text,
                "La direttiva selezionata non appartiene al Nuovo POR.\r\n"
                "Non è possibile visualizzare i criteri di raggruppamento.");
    }
  }
}

}  // namespace
}  // namespace vordan::testing
