// The supplier picker, driven through a caller double standing for the editor's fields.
#include "documents/elenco_riferimenti.h"

#include <QTableWidget>
#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "comandi_form.h"

namespace vordan::documents {
namespace {

// Stands in for the editor: cf and nome hold its reference fields, and scritture counts calls of
// impostaRiferimento, so a test can prove that nothing was written.
struct DestinatarioFinto : DestinatarioRiferimento {
  std::string cf, nome;
  int scritture = 0;
  std::string fornitore() const override { return nome; }
  std::string codFiscaleRiferimento() const override { return cf; }
  void impostaRiferimento(const std::string& c, const std::string& n) override {
    cf = c;
    nome = n;
    ++scritture;
  }
};

class ElencoRiferimentiProva : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Five rows make three distinct pairs. Row 000004 repeats the pair of 000001, and row 000000
    // (the CIF pool) is left out.
    documento("A", 1, "000001", "RSSMRA", "Rossi Mario");
    documento("B", 7, "000002", "RSSMRA", "Rossi M.");  // another operator: listed too
    documento("A", 1, "000003", "01234567890", "L'Officina 100%");
    documento("A", 1, "000004", "RSSMRA", "Rossi Mario");  // the same pair once
    documento("A", 1, "000000", "POOLCF", "Fondo CIF");    // the CIF pool never
  }
  static void documento(const char* grup, int oper, const char* progr, const char* cf,
                        const char* nome) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
           "Riferimento_CodFisc, Riferimento) VALUES (?1, ?2, ?3, '9999', ?4, ?5)",
           {Variant(grup), Variant(oper), Variant(progr), Variant(cf), Variant(nome)});
  }
  // Renders each shown grid row as "column0|column1" so the tests can compare what the user sees.
  std::vector<std::string> righeMostrate(ElencoRiferimenti& f) {
    auto* grid = f.control<QTableWidget>("grdGiustif");
    std::vector<std::string> righe;
    for (int r = 0; r < grid->rowCount(); ++r) {
      righe.push_back(forms::fromQt(grid->item(r, 0)->text()) + "|" +
                      forms::fromQt(grid->item(r, 1)->text()));
    }
    return righe;
  }
  DestinatarioFinto editor;
};

TEST_F(ElencoRiferimentiProva, TheListHoldsEveryOperatorsSuppliersOnceWithoutThePool) {
  const auto elenco = CaricaRiferimenti(connessione());
  ASSERT_EQ(elenco.size(), 3u);
  // The pool's tax code is absent from every entry, not just from the count.
  for (const auto& r : elenco) EXPECT_NE(r.codFiscale, "POOLCF");
}

// FiltraRiferimenti returns positions in the given list. Both fragments must be contained after
// trimming, compared without regard to case. Quote, percent and asterisk match only themselves, so
// "ross*mario" finds nothing, and an empty fragment matches every row.
TEST_F(ElencoRiferimentiProva, SearchFragmentsAreLiteralAndCaseBlind) {
  const std::vector<Riferimento> elenco = {
      {"RSSMRA", "Rossi Mario"}, {"RSSMRA", "Rossi M."}, {"01234567890", "L'Officina 100%"},
      {"X*Y", "Star"}};
  const struct {
    const char* cf;
    const char* nome;
    std::vector<std::size_t> attesi;
  } casi[] = {
      {"rss", "mario", {0}},        // both fragments must match
      {" rss ", "", {0, 1}},        // trimmed
      {"", "l'off", {2}},           // a quote is a character
      {"", "100%", {2}},            // so is a percent sign
      {"", "0%", {2}},
      {"*", "", {3}},               // and an asterisk is no wildcard
      {"", "ross*mario", {}},
  };
  for (const auto& caso : casi) {
    EXPECT_EQ(FiltraRiferimenti(elenco, caso.cf, caso.nome), caso.attesi)
        << caso.cf << "/" << caso.nome;
  }
}

// The editor starts empty, so confirming asks nothing. Filtering on "m." leaves only "Rossi M.",
// and both its fields are written.
TEST_F(ElencoRiferimentiProva, ConfirmingWritesTheChosenRowIntoAnEmptyEditor) {
  ElencoRiferimenti finestra(connessione(), editor);
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "txt_cerca(1)", "m.");
    prova::clicca(f, "cmdCerca2");
    prova::clicca(f, "cmdEsci2(1)");
  });
  rt.showModal(finestra);
  EXPECT_TRUE(rt.messages.empty());
  // The row the user chose, not the first name the tax code was recorded under.
  EXPECT_EQ(editor.cf, "RSSMRA");
  EXPECT_EQ(editor.nome, "Rossi M.");
}

// In the first showing, a search with no criteria warns and keeps all three rows. Confirming over
// a hand-typed name then asks, and No closes the picker without writing.
TEST_F(ElencoRiferimentiProva, SearchMessagesAndTheQuestionBeforeReplacing) {
  editor.nome = "Typed by hand";
  ElencoRiferimenti finestra(connessione(), editor);
  rt.onModal([this](forms::Form& f) {
    auto& elenco = static_cast<ElencoRiferimenti&>(f);
    prova::clicca(f, "cmdCerca2");  // no criteria: the list stays whole
    EXPECT_EQ(righeMostrate(elenco).size(), 3u);
    rt.queueAnswer(forms::Answer::No);
    prova::clicca(f, "cmdEsci2(1)");  // asks; No keeps the editor as it was
  });
  rt.showModal(finestra);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Specificare i criteri di ricerca");
  EXPECT_EQ(rt.messages[1].text,
            "Un riferimento è stato già inserito, sostituire con il riferimento preselezionato?");
  EXPECT_EQ(rt.messages[1].title, "Modifica Riferimento");
  EXPECT_EQ(editor.scritture, 0);
  // The picker is closed even though the answer was No.
  EXPECT_FALSE(finestra.isLoaded());

  // The same window object is shown a second time, so the record is cleared to count this
  // showing's messages alone.
  rt.messages.clear();
  rt.onModal([this](forms::Form& f) {
    auto& elenco = static_cast<ElencoRiferimenti&>(f);
    prova::scrivi(f, "txt_cerca(0)", "nessuno");
    prova::clicca(f, "cmdCerca2");
    EXPECT_TRUE(righeMostrate(elenco).empty());
    // A fruitless search empties both the grid and the search box. Confirming on the empty grid
    // then reports that no reference exists instead of asking the question.
    EXPECT_TRUE(f.control<QLineEdit>("txt_cerca(0)")->text().isEmpty());
    prova::clicca(f, "cmdEsci2(1)");
  });
  rt.showModal(finestra);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Nessun riferimento trovato ");
  EXPECT_EQ(rt.messages[0].title, "Trova Riferimento");
  EXPECT_EQ(rt.messages[1].text, "Nessun riferimento ancora disponibile in base dati");
  EXPECT_EQ(rt.messages[1].title, "Elenco Riferimenti");
  EXPECT_EQ(editor.scritture, 0);
  EXPECT_FALSE(finestra.isLoaded());
}

}  // namespace
}  // namespace vordan::documents
