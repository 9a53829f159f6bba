// The stored queries on one small fixture that exercises their outer joins: documents and
// shares whose decoding rows, totals, site or operator are missing, CIF pools of two
// years, subtotals of two workstations. Each case is a reading of one query and the rows
// it must return on the same data.
#include <gtest/gtest.h>

#include "base_dati_prova.h"

namespace vordan::database {
namespace {

using prova::Righe;

// Activity 200 has no site; 999 does not exist. Operator B/2 has no Operatore row.
// Document 000002 has a type and a payment mode without decoding rows. Share item 'A'
// (upper case) must still meet the decoding and totals rows of 'a'.
constexpr const char* kDati = R"SQL(
INSERT INTO TipoGiustif VALUES (1, 'Fattura');
INSERT INTO ModPag VALUES (1, 'Bonifico', 'Bonifico bancario');
INSERT INTO VociSpesa VALUES ('a', 'Voce A'), ('q', 'Voce Q');
INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)
  VALUES ('a', 1, 'Sotto A1'), ('q', 31, 'Sotto Q31');
INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'Ente uno');
INSERT INTO Componenti (GrupOpe, Operatore, Componente, Denominazione, Indirizzo)
  VALUES ('A', 1, 10, 'Sede centrale', 'Via Drea 1');
INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, Componente, NumPratica)
  VALUES (100, 'A', 1, 10, 'P1'), (200, 'A', 1, 99, 'P1');
INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,
  CodPag, ImportoParziale, PartnerDenom) VALUES
  ('A', 1, '000001', '9999', 1, 1, 1, 'Partner uno'),
  ('A', 1, '000002', '9999', 2, 9, 2, NULL),
  ('A', 1, '000000', '2005', 1, NULL, 5, NULL),
  ('A', 1, '000000', '2006', 1, NULL, 6, NULL),
  ('B', 2, '000001', '9999', 1, 1, 7, NULL);
INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,
  CodVoceSpesa, CodSottoVoceSpesa) VALUES
  ('A', 1, '000001', '9999', 100, 'A', 1),
  ('A', 1, '000002', '9999', 200, 'z', 5),
  ('A', 1, '000001', '9999', 999, 'a', 1),
  ('A', 1, '000000', '2005', 100, 'q', 31),
  ('B', 2, '000001', '9999', 100, 'a', 1);
INSERT INTO GiustifCorsiAssoc (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,
  IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) VALUES
  ('A', 1, '000000', '2005', 100, 'q', 31),
  ('A', 1, '000001', '9999', 200, 'z', 5);
INSERT INTO SommaVociCorsi (IdAttivita, CodVoceSpesa, NumPratica, SommaVoceCorso)
  VALUES (100, 'a', 'P1', 500);
INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,
  CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES
  ('A', 1, '000001', 'q', 31, 100, '2005'),
  ('A', 1, '000001', 'a', 1, 40, '2005'),
  ('A', 1, '000002', 'a', 2, 10, '2005'),
  ('B', 2, '000001', 'a', 1, 5, '2005');
INSERT INTO SubTotaliQP VALUES ('q', 31, 'PC1', 1, 10, 0), ('q', 31, 'PC2', 2, 20, 0),
  ('z', 9, 'PC1', 3, 30, 0);
)SQL";

// One reading of a stored query: the trace label, the SQL that selects from the query, and the
// rows it must return in that order. Cells are compared as text, with a missing value written as
// "NULL".
struct CasoQuery {
  const char* descrizione;
  const char* lettura;
  Righe attese;
};

// Built once, on the first call, as a function-local static. Every reading has an ORDER BY, so the
// row comparison does not depend on the order the engine returns. The data set shows the outer
// joins at work. In QryTipoGiustificativi, document 000002 has type 2 and payment mode 9, and
// neither has a decoding row. The document still appears, with Descr and DesPagStampa NULL. In
// QryRiepilogo, share item 'A' still meets the 'a' rows, giving "Voce A" and the total 500. Pool
// 000000 appears only for 2005, while QryRiepilogoR lists it for 2005 and 2006, with amounts 5 and
// 6.
const std::vector<CasoQuery>& casi() {
  static const std::vector<CasoQuery> elenco = {
      {"ogni documento, anche con tipo e pagamento senza decodifica",
       "SELECT GrupOpe, ProgrGiustificativo, AnnualitaCif, Descr, DesPagStampa, PartnerDenom "
       "FROM QryTipoGiustificativi ORDER BY GrupOpe, ProgrGiustificativo, AnnualitaCif",
       {{"A", "000000", "2005", "Fattura", "NULL", "NULL"},
        {"A", "000000", "2006", "Fattura", "NULL", "NULL"},
        {"A", "000001", "9999", "Fattura", "Bonifico bancario", "Partner uno"},
        {"A", "000002", "9999", "NULL", "NULL", "NULL"},
        {"B", "000001", "9999", "Fattura", "Bonifico bancario", "NULL"}}},
      {"quote con documento, attività e operatore; il pool CIF solo della sua annualità",
       "SELECT GrupOpe, ProgrGiustificativo, AnnualitaCif, IdAttivita, CodVoceSpesa, "
       "\"VociSpesa.Descrizione\", \"SottoVociSpesa.Descrizione\", Descr, DesPagStampa, "
       "SommaVoceCorso, Denominazione, PartnerDenom FROM QryRiepilogo "
       "ORDER BY GrupOpe, ProgrGiustificativo, IdAttivita",
       {{"A", "000000", "2005", "100", "q", "Voce Q", "Sotto Q31", "Fattura", "NULL", "NULL",
         "Ente uno", "NULL"},
        {"A", "000001", "9999", "100", "A", "Voce A", "Sotto A1", "Fattura", "Bonifico bancario",
         "500", "Ente uno", "Partner uno"},
        {"A", "000002", "9999", "200", "z", "NULL", "NULL", "NULL", "NULL", "NULL", "Ente uno",
         "NULL"}}},
      {"quote con la sede dell'attività; senza operatore; il pool CIF di ogni annualità",
       "SELECT GrupOpe, ProgrGiustificativo, IdAttivita, ImportoParziale, Denominazione, "
       "\"VociSpesa.Descrizione\", \"SottoVociSpesa.Descrizione\" FROM QryRiepilogoR "
       "ORDER BY GrupOpe, ProgrGiustificativo, IdAttivita, ImportoParziale",
       {{"A", "000000", "100", "5", "Sede centrale", "Voce Q", "Sotto Q31"},
        {"A", "000000", "100", "6", "Sede centrale", "Voce Q", "Sotto Q31"},
        {"A", "000001", "100", "1", "Sede centrale", "Voce A", "Sotto A1"},
        {"A", "000002", "200", "2", "NULL", "NULL", "NULL"},
        {"B", "000001", "100", "7", "Sede centrale", "Voce A", "Sotto A1"}}},
      {"la copia raggruppata delle quote con l'impaginazione del riepilogo",
       "SELECT ProgrGiustificativo, AnnualitaCif, IdAttivita, \"VociSpesa.Descrizione\", "
       "Denominazione, PartnerDenom FROM QryRiepilogoAssoc ORDER BY ProgrGiustificativo",
       {{"000000", "2005", "100", "Voce Q", "Ente uno", "NULL"},
        {"000001", "9999", "200", "NULL", "Ente uno", "Partner uno"}}},
      {"quote di sede per ogni postazione con subtotali, o una sola senza",
       "SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, "
       "IdPostazione, SubTotaleQPEuro, \"SottoVociSpesa.Descrizione\", Denominazione, "
       "AnnualitaCif FROM QryRiepilogoCIFSede ORDER BY CodVoceSpesa, CodSottoVoceSpesa, "
       "IdPostazione",
       {{"000001", "a", "1", "40", "NULL", "NULL", "Sotto A1", "Ente uno", "2005"},
        {"000001", "q", "31", "100", "PC1", "10", "Sotto Q31", "Ente uno", "2005"},
        {"000001", "q", "31", "100", "PC2", "20", "Sotto Q31", "Ente uno", "2005"}}},
      {"subtotali con la descrizione della sottovoce quando c'è",
       "SELECT CodVoceSpesa, CodSottoVoceSpesa, Descrizione, IdPostazione FROM QrySubTotaliQP "
       "ORDER BY IdPostazione, CodVoceSpesa",
       {{"q", "31", "Sotto Q31", "PC1"},
        {"z", "9", "NULL", "PC1"},
        {"q", "31", "Sotto Q31", "PC2"}}},
      {"ogni attività, anche senza sede",
       "SELECT IdAttivita, ProgrAttivita, Denominazione, Indirizzo FROM QryCorsiComp "
       "ORDER BY IdAttivita",
       {{"100", "NULL", "Sede centrale", "Via Drea 1"}, {"200", "NULL", "NULL", "NULL"}}},
  };
  // In QryRiepilogoCIFSede, sub-item q/31 has two SubTotaliQP rows, PC1 and PC2, so its share of
  // 100 appears twice. Item a/1 has none, so it appears once with IdPostazione NULL.
  return elenco;
}

// One fixture database serves all seven readings. Each failure is labelled with its case's
// description and does not stop the cases after it.
TEST(Query, RighePrevisteSuDatiConJoinEsterni) {
  prova::BaseDatiProva base;
  // The whole INSERT script runs before the first reading, so every query sees the same rows.
  base.connessione.execute(kDati);
  for (const auto& caso : casi()) {
    SCOPED_TRACE(caso.descrizione);
    EXPECT_EQ(prova::righe(base.connessione, caso.lettura), caso.attese);
  }
}

}  // namespace
}  // namespace vordan::database
