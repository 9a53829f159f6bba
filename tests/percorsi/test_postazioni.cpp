// A workstation that died in the middle of its work, and the starts that come after it on
// the same database: the one that died and another workstation.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "core/connessioni.h"
#include "percorso.h"
#include "platform/db/compact.h"
#include "platform/db/failpoint.h"
#include "processo_ucciso.h"

namespace vordan::percorsi {
namespace {

using testing::uccidiOra;
using testing::uccisoDurante;

struct Installazione {
  const char* tipo;
  const char* ruolo;
};

void PrintTo(const Installazione& i, std::ostream* os) { *os << i.tipo << "_" << i.ruolo; }

class Postazioni : public Percorso, public ::testing::WithParamInterface<Installazione> {
 protected:
  // The settings of the folder say which kind of workstation the next start is.
  void installazione(const Installazione& i) {
    const fs::path ini = demo() / "Vordan.INI";
    std::string testo = testing::readBytes(ini);
    testo = std::regex_replace(testo, std::regex("\nTipo=[^\r\n]*"), std::string("\nTipo=") + i.tipo);
    testo = std::regex_replace(testo, std::regex("\nVersione=[^\r\n]*"), std::string("\nVersione=") + i.ruolo);
    testing::writeBytes(ini, testo);
  }
};

// The compaction (the main window's command, or the daily one) writes its copy beside the
// database and renames it over the file only once the copy is checked. A workstation killed
// before the rename leaves that copy, as large as the database, with nothing that will ever
// need it: the next start that opens the database (no compaction can be running then, as
// one holds the file alone from start to end) takes it away, and the data are those of
// before the compaction.
TEST_P(Postazioni, ACompactionKilledHalfWayLeavesNoCopyToTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_NO_FATAL_FAILURE(scarica(praticheDemo().front()));
  const std::string attivita = valore("SELECT count(*) FROM Corsi");
  ASSERT_NE(attivita, "0");
  esci();

  const fs::path baseDati = demo() / "Quinterell.mdb";
  const fs::path copia = demo() / "~Quinterell.mdb.compatta";
  ASSERT_TRUE(uccisoDurante([&] {
    db::setFailHook([](std::string_view passo) {
      if (passo == "compact:exported") uccidiOra();
    });
    db::compact(baseDati, PasswordBaseDati);
  }));
  ASSERT_TRUE(fs::exists(copia));

  installazione(GetParam());
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_FALSE(fs::exists(copia));
  EXPECT_FALSE(fs::exists(copia.string() + "-journal"));
  EXPECT_EQ(valore("SELECT count(*) FROM Corsi"), attivita);
  EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Avvio, Postazioni,
                         ::testing::Values(Installazione{"StandAlone", "SERVER"},
                                           Installazione{"Multiutenza", "CLIENT"}),
                         [](const auto& info) {
                           return std::string(info.param.tipo) + "_" + info.param.ruolo;
                         });

}  // namespace
}  // namespace vordan::percorsi
