#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/connessioni.h"
#include "import/copia_indicizzata.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::CondividonoUnValore;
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

// A row written meanwhile is copied again by rinfresca (dropped when the table no longer has
// it or, by default, when it leaves the condition) and a new one by aggiungi; a copy that
// refreshes PerRiga keeps a row whatever the condition says of it now.
TEST_F(CopiaIndicizzataProva, RigheScritteDopoLaCopia) {
  esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, AnnGest, NumPratica)"
         " VALUES (7, 'A', 12, 'x-1', '2008', '2008', 'P1'), (3, 'A', 12, 'x-2', '2008', '2008', 'P1')");
  const auto riga = [](int id) { return connessione().scalar("SELECT rowid FROM Corsi WHERE IdAttivita = ?1", {id}); };
  for (const auto rinfresco : {CopiaIndicizzata::Rinfresco::SecondoCondizione, CopiaIndicizzata::Rinfresco::PerRiga}) {
    const bool perRiga = rinfresco == CopiaIndicizzata::Rinfresco::PerRiga;
    SCOPED_TRACE(perRiga ? "PerRiga" : "SecondoCondizione");
    esegui("UPDATE Corsi SET NumPratica = 'P1', ProgrAttivita = 'x-1' WHERE IdAttivita = 7");
    esegui("DELETE FROM Corsi WHERE IdAttivita NOT IN (3, 7)");
    CopiaIndicizzata copia(connessione(), "AttivitaProva", "Corsi", {"ProgrAttivita", "IdAttivita"}, 1,
                           "NumPratica = ?1", {"P1"}, rinfresco);
    const auto contenuto = [&] {
      return righe("SELECT ProgrAttivita, IdAttivita FROM " + copia.nome() + " ORDER BY IdAttivita");
    };
    esegui("UPDATE Corsi SET ProgrAttivita = 'x-9' WHERE IdAttivita = 7");
    copia.rinfresca(riga(7).asInteger());
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, AnnGest, NumPratica)"
           " VALUES (9, 'A', 12, 'x-3', '2008', '2008', 'P1')");
    copia.aggiungi(riga(9).asInteger());
    EXPECT_EQ(contenuto(), (Righe{{"x-2", "3"}, {"x-9", "7"}, {"x-3", "9"}}));
    // Out of the condition: dropped, or kept by a copy that refreshes PerRiga.
    esegui("UPDATE Corsi SET NumPratica = 'P2' WHERE IdAttivita = 7");
    copia.rinfresca(riga(7).asInteger());
    EXPECT_EQ(contenuto(), perRiga ? (Righe{{"x-2", "3"}, {"x-9", "7"}, {"x-3", "9"}})
                                   : (Righe{{"x-2", "3"}, {"x-3", "9"}}));
    // No longer in the table: dropped either way.
    const std::int64_t tolta = riga(3).asInteger();
    esegui("DELETE FROM Corsi WHERE IdAttivita = 3");
    copia.rinfresca(tolta);
    EXPECT_EQ(contenuto(), perRiga ? (Righe{{"x-9", "7"}, {"x-3", "9"}}) : (Righe{{"x-3", "9"}}));
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, AnnGest, NumPratica)"
           " VALUES (3, 'A', 12, 'x-2', '2008', '2008', 'P1')");
  }
}

// The stored rows sharing a value with some staged row in one of the columns: without
// regard to case, a missing value (Null or empty, on either side) matching a missing one.
TEST_F(CopiaIndicizzataProva, CondividonoUnValoreComeLeRicerche) {
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, Riferimento_CodFisc,"
         " Riferimento) VALUES ('A', 1, '000001', '9999', 'abc', 'r1'), ('A', 1, '000002', '9999', NULL, 'r2'),"
         " ('A', 1, '000003', '9999', '', NULL), ('A', 1, '000004', '9999', 'xyz', 'R1'),"
         " ('A', 1, '000005', '9999', 'q', 'r5')");
  const std::string scelte = "SELECT ProgrGiustificativo FROM ElencoGiustif WHERE " +
                             CondividonoUnValore("ElencoGiustif_PROVVI", {"Riferimento_CodFisc", "Riferimento"}) +
                             " ORDER BY 1";
  struct Caso {
    const char* appoggio;  // the staged rows' (Riferimento_CodFisc, Riferimento)
    Righe attese;
  };
  const Caso casi[] = {
      {"", {}},
      {"('ABC', 'zz')", {{"000001"}}},
      {"(NULL, 'zz')", {{"000002"}, {"000003"}}},
      {"('', 'zz')", {{"000002"}, {"000003"}}},
      {"('zz', NULL)", {{"000003"}}},
      {"('zz', '')", {{"000003"}}},
      {"('zz', 'R1'), ('Q', 'zz')", {{"000001"}, {"000004"}, {"000005"}}},
      {"('zz', 'r')", {}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.appoggio);
    esegui("DELETE FROM ElencoGiustif_PROVVI");
    if (*caso.appoggio)
      esegui(std::string("INSERT INTO ElencoGiustif_PROVVI (Riferimento_CodFisc, Riferimento) VALUES ") +
             caso.appoggio);
    EXPECT_EQ(righe(scelte), caso.attese);
  }
}

}  // namespace
}  // namespace vordan::testing
