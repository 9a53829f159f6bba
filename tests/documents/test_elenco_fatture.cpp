// The invoice picker: the searches on the list, and the window driven with a caller double.
#include "documents/elenco_fatture.h"

#include <QTableWidget>
#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "comandi_form.h"

namespace vordan::documents {
namespace {

// Stands in for the window's caller: numeroRif is the reference number the editor reports, and
// scelta records the key handed back. "prima" survives only if fatturaScelta is never called.
struct ChiamanteFinto : ChiamanteElencoFatture {
  std::string numeroRif;
  std::string scelta = "prima";
  std::string numeroFatturaRif() const override { return numeroRif; }
  void fatturaScelta(const std::string& chiave) override { scelta = chiave; }
};

class ElencoFattureProva : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Four rows: two invoices of A/1, one of another operator, and a type-4 credit note that the
    // picker leaves out.
    documento("A", 1, "000001", 1, "10", "Rossi");
    documento("B", 2, "000002", 1, "110", "Bianchi");  // another operator: listed
    documento("A", 1, "000003", 1, "20", "Verdi");
    documento("A", 1, "000004", 4, "10", "Nota");  // a credit note: not listed
  }
  // Every row gets CIF year '9999', the date 2010-01-05 and 12.5 as its amount. Numbers are text,
  // so "110" contains "10", which the searches below rely on.
  static void documento(const char* grup, int oper, const char* progr, int tipo, const char* num,
                        const char* rif) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
           "TipoGiustif, NumFattura, Riferimento, Data, ImportoParzialeEuro) "
           "VALUES (?1, ?2, ?3, '9999', ?4, ?5, ?6, '2010-01-05', 12.5)",
           {Variant(grup), Variant(oper), Variant(progr), Variant(tipo), Variant(num),
            Variant(rif)});
  }
  static QTableWidget* griglia(forms::Form& f) { return f.control<QTableWidget>("grdGiustif"); }
  ChiamanteFinto editor;
};

// The three rows come back in progressive order, which here is also the text order of their
// numbers (10, 110, 20). The stored ISO date is shown as dd/mm/yyyy, and the remaining amount
// equals the 12.5 stored.
TEST_F(ElencoFattureProva, OnlyInvoicesOfEveryOperatorOrderedByNumber) {
  const auto elenco = CaricaFatture(connessione());
  ASSERT_EQ(elenco.size(), 3u);
  EXPECT_EQ(elenco[0].progrGiustificativo, "000001");
  EXPECT_EQ(elenco[1].progrGiustificativo, "000002");
  EXPECT_EQ(elenco[2].progrGiustificativo, "000003");
  EXPECT_EQ(elenco[0].data, "05/01/2010");
  EXPECT_DOUBLE_EQ(elenco[0].importoRimanenteEuro, 12.5);
}

TEST_F(ElencoFattureProva, TheNumberWinsOverTheNameAndFindingGoesForwardOnly) {
  // Blank criteria give no criterion at all. When both boxes are filled, the trimmed number is
  // used and the name is ignored.
  EXPECT_FALSE(CriterioRicercaFattura("  ", ""));
  const auto perNumero = CriterioRicercaFattura(" 10 ", "Verdi");
  ASSERT_TRUE(perNumero);
  EXPECT_TRUE(perNumero->perNumero);
  EXPECT_EQ(perNumero->testo, "10");
  const auto elenco = CaricaFatture(connessione());
  const std::vector<std::size_t> tutte = {0, 1, 2};
  // The search starts at the given position and moves only forward. From 0 it finds row 0; from 1
  // it finds row 1, since "110" holds "10"; from 2 ("20") it finds nothing and never wraps back.
  // "1*" matches nothing, so the asterisk is not a wildcard.
  EXPECT_EQ(TrovaFattura(elenco, tutte, 0, *perNumero), std::optional<std::size_t>(0));
  EXPECT_EQ(TrovaFattura(elenco, tutte, 1, *perNumero), std::optional<std::size_t>(1));
  EXPECT_FALSE(TrovaFattura(elenco, tutte, 2, *perNumero));
  EXPECT_FALSE(TrovaFattura(elenco, tutte, 0, CriterioFattura{true, "1*"}));
}

// Finding "verdi" by name moves the selection to row 2. Find-next by "10" keeps only the two
// matching rows, and confirming row 1 hands "000002" to the caller without any message.
TEST_F(ElencoFattureProva, FindThenFindNextThenConfirmHandsBackTheKey) {
  ElencoFatture finestra(connessione(), editor);
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "txt_cerca(1)", "verdi");
    prova::clicca(f, "cmdCerca2");
    EXPECT_EQ(griglia(f)->currentRow(), 2);
    prova::scrivi(f, "txt_cerca(1)", "");
    prova::scrivi(f, "txt_cerca(0)", "10");
    prova::clicca(f, "cmdCercaSucc");  // narrows to 10 and 110
    EXPECT_EQ(griglia(f)->rowCount(), 2);
    griglia(f)->setCurrentCell(1, 0);
    prova::clicca(f, "cmdEsci2(1)");
  });
  rt.showModal(finestra);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(editor.scelta, "000002");
}

// The three queued answers are taken in order by the three boxes shown: two OK notices, then No to
// the question about changing a selection the caller already holds ("10").
TEST_F(ElencoFattureProva, FailedSearchesAndAnsweringNoLeaveTheChoiceAlone) {
  editor.numeroRif = "10";
  ElencoFatture finestra(connessione(), editor);
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::No);
  rt.onModal([](forms::Form& f) {
    // Row 2 is selected and the forward search for "10" starts there, but the matches are rows 0
    // and 1. So it finds nothing, leaves all three rows and empties the search box.
    griglia(f)->setCurrentCell(2, 0);
    prova::scrivi(f, "txt_cerca(0)", "10");  // matches only above the selected row
    prova::clicca(f, "cmdCerca2");
    EXPECT_EQ(griglia(f)->rowCount(), 3);
    EXPECT_TRUE(f.control<QLineEdit>("txt_cerca(0)")->text().isEmpty());
    prova::scrivi(f, "txt_cerca(1)", "nessuno");
    prova::clicca(f, "cmdCercaSucc");
    // A find-next that matches nothing empties the grid.
    EXPECT_EQ(griglia(f)->rowCount(), 0);
    // The grid is reset before confirming. Because the caller already reports a reference number,
    // confirming asks "Modifica Selezione", and the queued No leaves scelta untouched.
    static_cast<ElencoFatture&>(f).ResettaGriglia();
    prova::clicca(f, "cmdEsci2(1)");
  });
  rt.showModal(finestra);
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, "Nessuna Fattura trovata ");
  EXPECT_EQ(rt.messages[0].title, "Trova Fattura");
  EXPECT_EQ(rt.messages[1].text, "Nessun'altra corrispondenza trovata.");
  EXPECT_EQ(rt.messages[1].title, "Trova Fattura successiva");
  EXPECT_EQ(rt.messages[2].title, "Modifica Selezione");
  EXPECT_EQ(editor.scelta, "prima");
}

}  // namespace
}  // namespace vordan::documents
