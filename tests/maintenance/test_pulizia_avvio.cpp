// The start-up's sweep of what killed work left beside the database: the super-journal of
// a transaction over two files (the compaction's) goes only while the start holds the
// database alone, and nothing that merely looks like one goes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/pulizia_avvio.h"
#include "temp_folder.h"

namespace vordan::maintenance {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> fileRimasti(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

TEST(PuliziaAvvio, SuperJournalsGoOnlyWithTheDatabaseHeldExclusively) {
  const std::vector<std::string> superGiornali = {
      "Quinterell.mdb-mj0A1B2C94F",  // as the engine names them now
      "Quinterell.mdb-mj7e0d41a3",   // as older versions did
  };
  const std::vector<std::string> altri = {
      "Altro.mdb-mj0A1B2C94F",       // another database's
      "Quinterell.mdb",
      "Quinterell.mdb-journal",
      "Quinterell.mdb-mj0A1B2C3",    // too few digits
      "Quinterell.mdb-mj0A1B2C84F",  // nine, without the engine's "9"
      "Quinterell.mdb-mj0A1B2C94F0", // too many
      "Quinterell.mdb-mjQ1B2C3D4",   // not hexadecimal
      "Quinterell.mdb_IMPORT",
  };
  for (const bool esclusiva : {false, true}) {
    SCOPED_TRACE(esclusiva ? "exclusive" : "shared");
    testing::TempFolder cartella;
    for (const auto* elenco : {&superGiornali, &altri})
      for (const std::string& nome : *elenco) testing::writeBytes(cartella / nome, "x");
    PulisciFileAbbandonati(cartella.path(), cartella / "Quinterell.mdb", esclusiva);
    std::vector<std::string> attesi = altri;
    if (!esclusiva) attesi.insert(attesi.end(), superGiornali.begin(), superGiornali.end());
    std::sort(attesi.begin(), attesi.end());
    EXPECT_EQ(fileRimasti(cartella.path()), attesi);
  }
}

}  // namespace
}  // namespace vordan::maintenance
