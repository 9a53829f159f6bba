// The partner check of the staged credit notes against the invoice they refer to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "import/contesto_import.h"
#include "import/controllo_partner_note.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// Each test starts from a database holding one invoice, F1 of operator A 1, dated 2008-03-05, with
// tax code 01234567890 and partner ABC; the staged credit notes are compared against it.
class ControlloPartnerNote : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    ctx.TipoTracciato = "Vordan";
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, NumFattura, Data,"
           " Riferimento_CodFisc, PartnerCodFiscale)"
           " VALUES ('A', 1, '000001', '2008', 'F1', '2008-03-05', '01234567890', 'ABC')");
  }
  // Stages a credit note keyed 000003 whose date and tax code always equal the stored invoice's,
  // so whether it names that invoice depends only on `fattura`; `partner` is the value compared
  // with the invoice's PartnerCodFiscale.
  void nota(int riga, const std::string& fattura, const Variant& partner) {
    esegui("INSERT INTO NoteAccredito_PROVVI (NUM_RIGA, ProgrGiustificativo_UT, NumFatturaAcc,"
           " DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale)"
           " VALUES (?1, '000003', ?2, '2008-03-05', '01234567890', ?3)",
           {riga, fattura, partner});
  }
  Righe errori() { return righe("SELECT NUM_RIGA, ERRORE FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"); }
  ContestoImport ctx;
};

// Row 1 matches the invoice's partner exactly. Row 2 is refused, so the partner comparison is
// case-sensitive. Row 3 names no stored invoice and is still refused because it has a partner.
// Rows 4 and 5 carry an empty or NULL partner and stay unmarked whatever invoice they name. Row 6
// shows that a quote in the invoice number is handled as data.
TEST_F(ControlloPartnerNote, SegnaIlPartnerDiverso) {
  nota(1, "F1", "ABC");
  nota(2, "F1", "abc");
  nota(3, "F9", "ABC");
  nota(4, "F9", "");
  nota(5, "F1", Variant(Null{}));
  nota(6, "O'Brien", "X");  // a quote in the value is just a value
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA4(ctx, connessione()));
  const std::string e = "GrupOpe_UT - Partner diverso nella fattura di riferimento.";
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", e}, {"3", e}, {"4", "NULL"}, {"5", "NULL"},
                             {"6", e}}));
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(ControlloPartnerNote, TracciatoRidottoEBlocco) {
  nota(1, "F9", "ABC");
  // Under the reduced layout the check marks nothing: row 1 names no invoice and carries a
  // partner, yet stays unmarked.
  ctx.TipoTracciato = "UT_Vordan";
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA4(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));

  nota(2, "F9", "ABC");
  ctx.TipoTracciato = "Vordan";
  // With stop-on-error set, each refused row is shown to the handler, and the handler answers with
  // the block.
  ctx.gFermaSuErrore = true;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    c.gMessaggioImport = import::BloccaImport;
  };
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_NNAA4(ctx, connessione()));
  ASSERT_EQ(prompt.size(), 1u);
  // The prompt names the row and its file document number, 000003, as its key.
  EXPECT_EQ(prompt[0].rfind("La riga 1 con chiave 000003\r\n", 0), 0u) << prompt[0];
  // Row 2 is after the blocked row, so the check never reaches it and its error stays NULL.
  EXPECT_EQ(errori()[1][1], "NULL");  // not reached
}

// A failure inside the check fails the import with a message; the program goes on.
TEST_F(ControlloPartnerNote, ErroreIntercettato) {
  nota(1, "F9", "ABC");
  // With the invoice table gone the check's query fails. The expected outcome is a false return,
  // ErroreImprevisto set, and one message prefixed with the function's name.
  esegui("DROP TABLE ElencoGiustif");
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_NNAA4(ctx, connessione()));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Controlla_Dati_In_Appoggio_NNAA4 - ", 0), 0u);
}

}  // namespace
}  // namespace vordan::testing
