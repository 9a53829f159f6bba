// The partner step's closing fill on a database that already had some of the step's columns:
// a column the step adds holds its value in every row at once, but one that was there keeps
// the rows an older program left Null or empty, and those must still be filled.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "database/struttura_34x_cup.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"

namespace vordan::database {
namespace {

using prova::righe;
using prova::Righe;

class RiempimentoPartner : public testing::ProgrammaDiProva {};

struct CasoRiempimento {
  const char* nome;
  std::vector<std::pair<const char*, const char*>> toltePrima;  // table, column
};

TEST_F(RiempimentoPartner, LeColonneGiaPresentiSonoRiempiteLeNuoveNasconoPiene) {
  const std::vector<CasoRiempimento> casi = {
      {"documenti gia' con il partner", {{"GiustifCorsi", "QPdelegata"}}},
      {"quote gia' con la delega",
       {{"ElencoGiustif", "PartnerCodFiscale"}, {"ElencoGiustif", "PartnerDenom"}}},
      {"tutte nuove",
       {{"GiustifCorsi", "QPdelegata"},
        {"ElencoGiustif", "PartnerCodFiscale"},
        {"ElencoGiustif", "PartnerDenom"}}},
  };
  for (const CasoRiempimento& caso : casi) {
    SCOPED_TRACE(caso.nome);
    prova::BaseDatiProva altra;
    db::Connection& d = altra.connessione;
    d.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
        "PartnerCodFiscale, PartnerDenom) VALUES ('A', 1, '000001', '2008', NULL, 'Rossi'), "
        "('A', 1, '000002', '2008', 'RSSMRA', NULL)");
    d.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QPdelegata) VALUES "
        "('A', 1, '000001', 1, 'b', 1, '2008', NULL), ('A', 1, '000001', 2, 'b', 1, '2008', ''), "
        "('A', 1, '000001', 3, 'b', 1, '2008', 'S')");
    bool senzaPartner = false;
    bool senzaDelega = false;
    prova::TogliIndiciRicerca(d);
    for (const auto& [tabella, colonna] : caso.toltePrima) {
      db::dropColumn(d, tabella, colonna);
      senzaPartner = senzaPartner || std::string(tabella) == "ElencoGiustif";
      senzaDelega = senzaDelega || std::string(tabella) == "GiustifCorsi";
    }

    ASSERT_TRUE(AggiornaStrutturaPartnerDelega(d));

    EXPECT_EQ(righe(d, "SELECT PartnerCodFiscale, PartnerDenom FROM ElencoGiustif "
                       "ORDER BY ProgrGiustificativo"),
              senzaPartner ? (Righe{{"", ""}, {"", ""}})
                           : (Righe{{"", ""}, {"RSSMRA", "NULL"}}));
    EXPECT_EQ(righe(d, "SELECT QPdelegata FROM GiustifCorsi ORDER BY IdAttivita"),
              senzaDelega ? (Righe{{"N"}, {"N"}, {"N"}}) : (Righe{{"N"}, {"N"}, {"S"}}));
  }
}

}  // namespace
}  // namespace vordan::database
