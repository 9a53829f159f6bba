// The number a new document takes: the operator's highest stored number plus one, and the
// register's highest of the whole table plus one. The highest is the last in the text order
// of the six-character number (the column's collation), read as the run time's Val reads
// it; gaps stay, and a number beyond 999999 is refused for a new document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "documents/salva_documento.h"
#include "documents/servizi_registro.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace vordan::documents {
namespace {

struct Riga {
  const char* gruppo;
  long operatore;
  const char* progr;
  const char* annualita = "9999";
};

// "" for the operator: no number is left, the save is refused.
constexpr const char* Rifiutato = "";

struct Caso {
  const char* nome;
  std::vector<Riga> righe;
  const char* operatoreA7;  // ProssimoNumeroGiustificativo(c, "A", 7)
  const char* registro;     // CalcolaProssimoProgressivo(c)
};

std::string numeroOperatore(db::Connection& c) {
  try {
    return ProssimoNumeroGiustificativo(c, "A", 7);
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.number(), db::errors::ValidationRule);
    return Rifiutato;
  }
}

TEST(NumerazioneDocumenti, TheNextNumberFollowsTheHighestInTextOrder) {
  const Caso casi[] = {
      {"tabella vuota", {}, "000001", "000001"},
      {"solo righe del fondo CIF", {{"A", 7, "000000", "2010"}, {"A", 7, "000000", "2011"}}, "000001", "000001"},
      {"lacune mantenute",
       {{"A", 7, "000001"}, {"A", 7, "000002"}, {"A", 7, "000005"}, {"A", 7, "000009"}},
       "000010",
       "000010"},
      {"stesso numero in piu annualita",
       {{"A", 7, "000000", "2010"}, {"A", 7, "000041", "2010"}, {"A", 7, "000041"}, {"A", 7, "000003"}},
       "000042",
       "000042"},
      {"altri operatori",
       {{"A", 7, "000012"}, {"A", 8, "000090"}, {"B", 7, "000300"}, {"A", 6, "000400"}},
       "000013",
       "000401"},
      {"gruppo in minuscolo", {{"a", 7, "000050"}, {"A", 7, "000020"}}, "000051", "000051"},
      {"ordine del testo, non del numero", {{"A", 7, "000099"}, {"A", 7, "5"}}, "000006", "000006"},
      {"ordine del testo tra operatori", {{"A", 7, "000099"}, {"B", 9, "5"}}, "000100", "000006"},
      {"cifre seguite da lettere", {{"A", 7, "000041"}, {"A", 7, "12A"}}, "000013", "000013"},
      {"lettera in testa", {{"A", 7, "000005"}, {"A", 7, "A12"}}, "000001", "000001"},
      {"lettera in testa di un altro operatore", {{"A", 7, "000005"}, {"B", 9, "A12"}}, "000006", "000001"},
      {"spazio tra le cifre", {{"A", 7, "000012"}, {"A", 7, "1 5"}}, "000016", "000016"},
      {"vicino al limite", {{"A", 7, "000001"}, {"A", 7, "999998"}}, "999999", "999999"},
      {"limite raggiunto", {{"A", 7, "999999"}, {"A", 7, "000000", "2010"}}, Rifiutato, "1000000"},
      {"limite di un altro operatore", {{"A", 7, "000010"}, {"B", 9, "999999"}}, "000011", "1000000"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    database::prova::BaseDatiProva base;
    db::Connection& c = base.connessione;
    for (const Riga& r : caso.righe)
      c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
                " VALUES (?1, ?2, ?3, ?4)",
                {std::string(r.gruppo), r.operatore, std::string(r.progr), std::string(r.annualita)});
    EXPECT_EQ(numeroOperatore(c), caso.operatoreA7);
    EXPECT_EQ(CalcolaProssimoProgressivo(c), caso.registro);
  }
}

}  // namespace
}  // namespace vordan::documents
