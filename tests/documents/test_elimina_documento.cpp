// Deleting a document from the register: the refusals in their order, the delete by the
// whole key in one transaction, and the neighbour the register stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "documents/elimina_documento.h"
#include "registro_prova.h"

namespace vordan::documents {
namespace {

using database::prova::righe;

// SetUp loads the document types and activity 11 under pratica "P/1", which prova::quota uses when
// it records a share on that activity.
class EliminaDocumentoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prova::tipiGiustificativo(c);
    prova::attivita(c, 11, "P/1");
  }
  // A credit note of operator A/7 on the invoice "F/1" of 15/03/2010 from RSSMRA.
  void notaSu(const std::string& progr, double importo) {
    // The note takes the default key parts A/7/9999 that the fattura key below also uses. It is
    // then pointed at its invoice by number, date and tax code, and its total is set to the given
    // amount.
    prova::inserisci(c, {.progr = progr, .tipo = 4});
    c.execute("UPDATE ElencoGiustif SET NumFatturaAcc = 'F/1', DataFatturaAcc = '2010-03-15',"
              " CodFiscFatturaAcc = 'RSSMRA', ImportoTotaleEuro = ? WHERE ProgrGiustificativo = ?",
              {importo, progr});
  }
  database::prova::BaseDatiProva base;
  db::Connection& c = base.connessione;
  // The defaults of prova::inserisci give group A, operator 7 and year 9999, as the expected rows
  // in DeletesOnlyTheSelectedKey show. So this key matches a row inserted with progr "000001"
  // alone.
  const ChiaveDocumento fattura{"A", "7", "000001", "9999"};
};

// Each step adds a stronger reason, and the refusal's text switches to it. Head-office shares
// alone refuse. A credit note with a nonzero total outranks them, and an activity share outranks
// both.
TEST_F(EliminaDocumentoTest, RefusalsComeInTheirOrder) {
  const std::string nonCancellabile = "\r\nIl giustificativo non può essere cancellato.";
  const std::string quote = "Attenzione, esistono quote parte riferite al giustificativo selezionato." + nonCancellabile;
  const std::string note =
      "Attenzione, esiste almeno una Nota di Accredito che fa riferimento al giustificativo selezionato." +
      nonCancellabile;
  const std::string sede =
      "Attenzione, esistono quote parte a livello Sede/Operatore riferite al giustificativo selezionato." +
      nonCancellabile;

  prova::inserisci(c, {.progr = "000001", .tipo = 1, .numFattura = "F/1", .codFisc = "RSSMRA"});
  EXPECT_FALSE(MotivoRifiuto(c, fattura));

  // A note with total 0 is not counted as a reference that blocks the delete.
  notaSu("000002", 0);  // credit notes that add up to nothing refuse nothing
  EXPECT_FALSE(MotivoRifiuto(c, fattura));

  c.execute("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) "
            "VALUES ('A', 7, '000001', 'C', 1, 5, '9999')");
  ASSERT_TRUE(MotivoRifiuto(c, fattura));
  // The refusal is computed twice, so the check has no side effects.
  EXPECT_EQ(MotivoRifiuto(c, fattura)->testo, sede);

  notaSu("000003", 100);
  EXPECT_EQ(MotivoRifiuto(c, fattura)->testo, note);

  prova::quota(c, "000001", 11);
  const auto rifiuto = MotivoRifiuto(c, fattura);
  EXPECT_EQ(rifiuto->testo, quote);
  EXPECT_EQ(rifiuto->titolo, "Giustificativi");

  // A refusal found at the delete itself (a share recorded meanwhile) writes nothing.
  EXPECT_EQ(EliminaDocumento(c, fattura).esito, EsitoEliminazione::Rifiutato);
  // Three rows remain: the invoice and both credit notes. The refused delete wrote nothing.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ElencoGiustif").number(), 3);
}

// The note made by notaSu belongs to A/7. It blocks A/7's invoice F/1 but not B/7's invoice, even
// though the number and tax code are the same.
TEST_F(EliminaDocumentoTest, CreditNotesOfAnotherOperatorsInvoiceDoNotRefuse) {
  prova::inserisci(c, {.progr = "000001", .tipo = 1, .numFattura = "F/1", .codFisc = "RSSMRA"});
  prova::inserisci(c, {.progr = "000005", .tipo = 1, .numFattura = "F/1", .codFisc = "RSSMRA", .grupOpe = "B"});
  notaSu("000002", 50);
  EXPECT_TRUE(MotivoRifiuto(c, {"A", "7", "000001", "9999"}));
  EXPECT_FALSE(MotivoRifiuto(c, {"B", "7", "000005", "9999"}));
}

// Each of the four rows shares the progressive and differs from the selected key in one part only.
// The delete must match group, operator, progressive and year together.
TEST_F(EliminaDocumentoTest, DeletesOnlyTheSelectedKey) {
  // The same number belongs to another operator and to another CIF year of this one.
  prova::inserisci(c, {.progr = "000001"});
  prova::inserisci(c, {.progr = "000001", .grupOpe = "B"});
  prova::inserisci(c, {.progr = "000001", .annualita = "2010"});
  prova::inserisci(c, {.progr = "000001", .operatore = 8});

  EXPECT_EQ(EliminaDocumento(c, fattura).esito, EsitoEliminazione::Eliminato);
  EXPECT_EQ(righe(c, "SELECT GrupOpe, Operatore, AnnualitaCif FROM ElencoGiustif ORDER BY 1, 2, 3"),
            (database::prova::Righe{{"A", "7", "2010"}, {"A", "8", "9999"}, {"B", "7", "9999"}}));
}

TEST_F(EliminaDocumentoTest, CreditNoteGoesWithoutTouchingItsInvoice) {
  prova::inserisci(c, {.progr = "000001", .tipo = 1, .numFattura = "F/1", .codFisc = "RSSMRA"});
  notaSu("000002", 100);
  const auto prima = righe(c, "SELECT * FROM ElencoGiustif WHERE ProgrGiustificativo = '000001'");
  EXPECT_EQ(EliminaDocumento(c, {"A", "7", "000002", "9999"}).esito, EsitoEliminazione::Eliminato);
  // The snapshot is taken before the delete, so the invoice's row must be unchanged column for
  // column, and it is the only row left.
  EXPECT_EQ(righe(c, "SELECT * FROM ElencoGiustif"), prima);
}

// Only 000002 exists, so the key of 000001 finds no row. The result is GiaEliminato with its
// message, and the one row stays.
TEST_F(EliminaDocumentoTest, DocumentDeletedMeanwhileIsReportedAndNothingWritten) {
  prova::inserisci(c, {.progr = "000002"});
  const Eliminazione esito = EliminaDocumento(c, fattura);
  EXPECT_EQ(esito.esito, EsitoEliminazione::GiaEliminato);
  EXPECT_EQ(esito.rifiuto.testo,
            "Il giustificativo selezionato non è più presente: è stato cancellato da un'altra postazione.");
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ElencoGiustif").number(), 1);
}

// The neighbour is the row before the deleted position, or the row at position 1 when the first is
// deleted. A one-row list has no neighbour.
TEST_F(EliminaDocumentoTest, NeighbourIsThePreviousRowOrTheNextForTheFirst) {
  const std::vector<ChiaveDocumento> tre = {{"A", "7", "1", "9999"}, {"A", "7", "2", "9999"}, {"A", "7", "3", "9999"}};
  EXPECT_EQ(VicinoDopoEliminazione(tre, 0), tre[1]);
  EXPECT_EQ(VicinoDopoEliminazione(tre, 1), tre[0]);
  EXPECT_EQ(VicinoDopoEliminazione(tre, 2), tre[1]);
  EXPECT_FALSE(VicinoDopoEliminazione({tre[0]}, 0));
}

}  // namespace
}  // namespace vordan::documents
