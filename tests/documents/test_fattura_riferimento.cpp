// The reference invoice of a credit note: finding the invoice's key from the stored
// reference, showing an invoice by its key, and the CIF flag of a chosen invoice.
#include "documents/fattura_riferimento.h"

#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "platform/text/date.h"

namespace vordan::documents {
namespace {

class FatturaRiferimentoProva : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Two operators' invoices with the same number, date and tax code: only the
    // operator's own counts. The tax code holds a quote.
    fattura("A", 1, "000010", 1, "F/1", "O'NEIL12345", "S", 1220.5);
    fattura("A", 2, "000011", 1, "F/1", "O'NEIL12345", "N", 99);
    fattura("A", 1, "000012", 2, "F/1", "PAYSLIP", "N", 10);  // a payslip is no invoice
    esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'PCF', PartnerDenom = 'Partner srl' "
           "WHERE ProgrGiustificativo = '000010' AND Operatore = 1");
  }
  static void fattura(const char* grup, int oper, const char* progr, int tipo, const char* num,
                      const char* codFisc, const char* cif, double totale) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
           "TipoGiustif, NumFattura, Data, Riferimento_CodFisc, CostoIndirettoFunzionamento, "
           "ImportoTotaleEuro) VALUES (?1, ?2, ?3, '9999', ?4, ?5, '2010-02-28', ?6, ?7, ?8)",
           {Variant(grup), Variant(oper), Variant(progr), Variant(tipo), Variant(num),
            Variant(codFisc), Variant(cif), Variant(totale)});
  }
};

TEST_F(FatturaRiferimentoProva, TheOperatorsInvoiceIsFoundByItsReferenceWhateverTheDateForm) {
  const struct {
    Variant data;
  } casi[] = {{Variant("28/02/2010")}, {Variant(*Date::fromParts(2010, 2, 28))}};
  for (const auto& caso : casi) {
    EXPECT_EQ(CercaChiaveFatturaRif(connessione(), "A", "1", "F/1", caso.data, "O'NEIL12345"),
              std::optional<std::string>("000010"));
    EXPECT_EQ(CercaChiaveFatturaRif(connessione(), "A", "2", "F/1", caso.data, "O'NEIL12345"),
              std::optional<std::string>("000011"));
  }
  // The payslip of operator 1 with the same reference is never the invoice.
  EXPECT_FALSE(CercaChiaveFatturaRif(connessione(), "A", "1", "F/1", Variant("28/02/2010"),
                                     "PAYSLIP"));
  // Dates that are no dates find nothing rather than failing.
  for (const char* data : {"31/02/2010", "__/__/____", ""}) {
    EXPECT_FALSE(CercaChiaveFatturaRif(connessione(), "A", "1", "F/1", Variant(data),
                                       "O'NEIL12345"))
        << data;
  }
}

TEST_F(FatturaRiferimentoProva, AReferenceMatchingNoInvoiceIsToldAndGivesNoKey) {
  std::string chiave = "x";
  EXPECT_FALSE(terminaProgramma([&] {
    chiave = RecuperaChiaveFR(connessione(), "A", "1", "F/1", Variant("28/02/2010"), "ALTRO");
  }));
  EXPECT_EQ(chiave, "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "RecuperaChiaveFR");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[0].text.rfind("Si è verificato un errore nella individuazione della "
                                      "fattura di riferimento\r\nF/1 - 28/02/2010 - ALTRO\r\n"
                                      "3021 - ",
                                      0),
            0u)
      << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].text.find("terminato"), std::string::npos);
  // A match answers silently.
  rt.messages.clear();
  EXPECT_EQ(RecuperaChiaveFR(connessione(), "A", "1", "F/1", Variant("28/02/2010"), "O'NEIL12345"),
            "000010");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(FatturaRiferimentoProva, AnInvoiceIsShownOnlyForItsOperatorWithItsPartner) {
  const auto fattura = LeggiFatturaRiferimento(connessione(), "A", "1", "000010");
  ASSERT_TRUE(fattura);
  EXPECT_EQ(fattura->numFattura, "F/1");
  EXPECT_EQ(fattura->data, "28/02/2010");
  EXPECT_EQ(fattura->codFiscale, "O'NEIL12345");
  EXPECT_EQ(fattura->importoTotaleEuro, "1220,5");
  EXPECT_EQ(fattura->partnerCodFiscale, "PCF");
  EXPECT_EQ(fattura->partnerDenom, "Partner srl");
  EXPECT_FALSE(LeggiFatturaRiferimento(connessione(), "A", "2", "000010"));
  EXPECT_FALSE(LeggiFatturaRiferimento(connessione(), "A", "1", ""));
}

TEST_F(FatturaRiferimentoProva, AChosenInvoiceSetsTheCifBoxAndChangesTheKeyOnlyWhenItDiffers) {
  auto esito = ApplicaSceltaFattura(connessione(), "A", "1", "", "");
  EXPECT_FALSE(esito.cambia);

  esito = ApplicaSceltaFattura(connessione(), "A", "1", "", "000010");
  EXPECT_TRUE(esito.cambia);
  EXPECT_TRUE(esito.costoIndiretto);
  EXPECT_EQ(esito.nuovaChiave, std::optional<std::string>("000010"));

  // The same invoice again: only the CIF box is set again.
  esito = ApplicaSceltaFattura(connessione(), "A", "1", "000010", "000010");
  EXPECT_TRUE(esito.cambia);
  EXPECT_TRUE(esito.costoIndiretto);
  EXPECT_FALSE(esito.nuovaChiave);

  EXPECT_FALSE(ApplicaSceltaFattura(connessione(), "A", "1", "000010", "000012").costoIndiretto);
}

}  // namespace
}  // namespace vordan::documents
