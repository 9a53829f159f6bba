// The look-up index step: a database of the generation before it ends with the indexes a
// new database has, its rows kept; an index already there, in any letter case and whatever
// its columns, is left as it is.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "database/indici_ricerca.h"
#include "platform/db/structure.h"

namespace vordan::database {
namespace {

class IndiciRicerca : public testing::ProgrammaDiProva {
 protected:
  // A database of the generation before the step, with the small data set.
  db::Connection& precedente() {
    const auto file = cartella.path() / "precedente.mdb";
    prova::CreaBaseDatiPrecedente(file, PassoStruttura::IndiciRicerca);
    vecchia.open(file, PasswordBaseDati, db::Mode::Exclusive);
    prova::RiempiBaseDatiPrecedente(vecchia, PassoStruttura::IndiciRicerca);
    return vecchia;
  }
  db::Connection vecchia;
};

TEST_F(IndiciRicerca, UnaBaseDatiPrecedenteFinisceConGliIndiciDellaNuova) {
  db::Connection& v = precedente();
  for (const auto& i : indiciRicerca()) EXPECT_FALSE(EsisteIndice(v, i.tabella, i.nome)) << i.nome;
  const auto righePrima = prova::righe(v, "SELECT * FROM GiustifCorsi ORDER BY 1, 2, 3, 4, 5, 6");

  EXPECT_TRUE(AggiornaStrutturaIndici(v));

  EXPECT_TRUE(rt.messages.empty());
  prova::BaseDatiProva nuova;
  EXPECT_EQ(prova::DescriviStruttura(v), prova::DescriviStruttura(nuova.connessione));
  EXPECT_EQ(prova::righe(v, "SELECT * FROM GiustifCorsi ORDER BY 1, 2, 3, 4, 5, 6"), righePrima);
}

TEST_F(IndiciRicerca, UnIndiceGiaPresenteRestaComE) {
  db::Connection& v = precedente();
  const IndiceRicerca& primo = indiciRicerca().front();
  db::IndexDef presente;
  for (const char* c = primo.nome; *c; ++c)
    presente.name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  presente.columns = {db::listColumns(v, primo.tabella).front().name};
  ASSERT_NE(presente.columns, primo.colonne);
  db::createIndex(v, primo.tabella, presente);

  EXPECT_TRUE(AggiornaStrutturaIndici(v));

  std::vector<db::IndexDef> omonimi;
  for (const auto& i : db::listIndexes(v, primo.tabella))
    if (db::sameName(i.name, primo.nome)) omonimi.push_back(i);
  ASSERT_EQ(omonimi.size(), 1u);
  EXPECT_EQ(omonimi[0].name, presente.name);
  EXPECT_EQ(omonimi[0].columns, presente.columns);
}

}  // namespace
}  // namespace vordan::database
