// The partner and delegation lookups that the document editor, the pickers, the cost-share
// forms and the import ask.
#include "dossiers/cerca_partner.h"

#include <gtest/gtest.h>

#include "mondo_partner.h"

namespace vordan::dossiers {
namespace {

class CercaPartner : public prova::MondoPartner {
 protected:
  void SetUp() override {
    MondoPartner::SetUp();
    partner(10, "CFA", "Alfa");
    partner(11, "CFB", "Beta");
    partner(12, "CFA", "Alfa");
    voceDelega(10, "B", 5);
  }
};

TEST_F(CercaPartner, PartnerRegistratoMatchesActivityAndCodeAsGiven) {
  struct Caso {
    long attivita;
    std::string codFiscale;
    bool atteso;
  };
  const std::vector<Caso> casi{
      {10, "CFA", true}, {10, "cfa", true},   // text compared without regard to case
      {11, "CFA", false}, {10, "CFA ", false},  // not trimmed
      {10, "", false},   {99, "CFA", false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::to_string(caso.attivita) + " '" + caso.codFiscale + "'");
    EXPECT_EQ(PartnerRegistrato(connessione(), caso.attivita, caso.codFiscale), caso.atteso);
  }
}

TEST_F(CercaPartner, VerificaPartnerAttivitaDocumentoNeedsThePartnerOnEveryActivity) {
  documento("000001", "CFA", "Alfa");
  quota("000001", 10);
  quota("000001", 12);
  documento("000002", "CFA", "Alfa");
  quota("000002", 10);
  quota("000002", 11);  // CFA is not a partner of 11
  documento("000003", "CFA", "Alfa");  // no cost share

  struct Caso {
    const char* progr;
    const char* codFiscale;
    bool atteso;
  };
  const std::vector<Caso> casi{
      {"000001", "CFA", true}, {"000001", "CFB", false}, {"000001", "", false},
      {"000002", "CFA", false}, {"000003", "QUALSIASI", true}, {"000003", "", true},
      {"999999", "CFA", true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::string(caso.progr) + " " + caso.codFiscale);
    EXPECT_EQ(VerificaPartnerAttivitaDocumento(connessione(), caso.progr, caso.codFiscale),
              caso.atteso);
  }
}

TEST_F(CercaPartner, EsisteDelegaReadsTheSubItemAsANumber) {
  struct Caso {
    const char* voce;
    const char* sottoVoce;
    long attivita;
    bool atteso;
  };
  const std::vector<Caso> casi{
      {"B", "5", 10, true},  {"B", "05", 10, true}, {"b", "5", 10, true},
      {"B", "6", 10, false}, {"C", "5", 10, false}, {"B", "5", 11, false},
      {"B", "x", 10, false}, {"B", "", 10, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::string(caso.voce) + " '" + caso.sottoVoce + "'");
    EXPECT_EQ(EsisteDelega(connessione(), caso.voce, caso.sottoVoce, caso.attivita), caso.atteso);
  }
}

// Every reader of the document's partner answers for the first row carrying the number,
// whatever its operator, untrimmed, and "" for Null or a number no document has.
TEST_F(CercaPartner, TheDocumentPartnerReadersAgree) {
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
         "PartnerCodFiscale, PartnerDenom) VALUES ('B', 7, '000001', '2005', ' CFZ ', 'Zeta ')");
  documento("000001", "CFA", "Alfa");
  documento("000002", Variant(), Variant());
  documento("000003", "", "");

  struct Caso {
    const char* progr;
    const char* codice;
    const char* nome;
  };
  const std::vector<Caso> casi{
      {"000001", " CFZ ", "Zeta "}, {"000002", "", ""}, {"000003", "", ""}, {"000009", "", ""}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.progr);
    EXPECT_EQ(LeggiPartnerCodFiscale(connessione(), caso.progr), caso.codice);
    EXPECT_EQ(LeggiPartnerDocumento(connessione(), caso.progr), caso.codice);
    EXPECT_EQ(LeggiPartnerCodFiscale2(connessione(), caso.progr), caso.codice);
    EXPECT_EQ(LeggiPartnerDenom(connessione(), caso.progr), caso.nome);
    EXPECT_EQ(LeggiPartnerDenom2(connessione(), caso.progr), caso.nome);
  }
}

}  // namespace
}  // namespace vordan::dossiers
