#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/connessioni.h"
#include "import/copia_indicizzata.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::CopiaIndicizzata;

class CopiaIndicizzataProva : public ConBaseDati {};

// The copy answers a look-up as the table does: texts without regard to case, numbers as
// numbers, the table's first row first; the condition narrows it; it goes with the object.
TEST_F(CopiaIndicizzataProva, TrovaQuelCheTroverebbeLaTabella) {
  esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, AnnGest, NumPratica)"
         " VALUES (7, 'A', 12, 'x-1', '2008', '2008', 'P1'), (3, 'a', 12, 'X-1', '2008', '2008', 'P1'),"
         " (5, 'A', 12, 'x-1', '2008', '2008', 'P2')");
  const std::string cerca = " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrAttivita = ?3 ORDER BY r LIMIT 1";
  {
    CopiaIndicizzata copia(connessione(), "AttivitaProva", "Corsi",
                           {"GrupOpe", "Operatore", "ProgrAttivita", "IdAttivita"}, 3, "NumPratica = ?1", {"P1"});
    const auto id = [&](const std::vector<Variant>& chiave) {
      return connessione().scalar("SELECT IdAttivita FROM " + copia.nome() + cerca, chiave);
    };
    EXPECT_EQ(id({"A", 12, "X-1"}).number(), 7);  // the first inserted, whatever its id
    EXPECT_EQ(id({"a", "12", "x-1"}).number(), 7);
    EXPECT_TRUE(id({"A", 13, "x-1"}).isNull());
    EXPECT_EQ(righe("SELECT count(*) FROM " + copia.nome()), (Righe{{"2"}}));  // only P1
  }
  EXPECT_EQ(righe("SELECT count(*) FROM sqlite_temp_master WHERE name LIKE 'AttivitaProva%'"), (Righe{{"0"}}));
}

}  // namespace
}  // namespace vordan::testing
