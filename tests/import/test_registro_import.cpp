#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"
#include "numero_errore.h"

namespace vordan {
namespace {

using import::ContestoImport;
using import::ScriviRigaFileLog;
using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

using testing::numeroErrore;

TEST(RegistroImport, OgniRigaSiAggiungeInCodaConIlSuoFineRiga) {
  TempFolder cartella;
  ContestoImport ctx;
  ctx.PercorsoFileLog = (cartella / "import.log").string();
  ScriviRigaFileLog(ctx, "Annualità CIF");
  ScriviRigaFileLog(ctx, "");
  ScriviRigaFileLog(ctx, "prima\r\ndopo");
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "Annualit\xE0 CIF\r\n\r\nprima\r\ndopo\r\n");
}

TEST(RegistroImport, UnaRigaNonScrittaPerInteroSiRitira) {
  TempFolder cartella;
  ContestoImport ctx;
  ctx.PercorsoFileLog = (cartella / "import.log").string();
  writeBytes(ctx.PercorsoFileLog, "riga 1\r\n");

  // Room for a few bytes only, as on a disk that fills up in the middle of the line.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit prima{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  rlimit limite = prima;
  limite.rlim_cur = 12;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const long errore = numeroErrore([&] { ScriviRigaFileLog(ctx, "una riga che non entra"); });
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &prima), 0);
  EXPECT_EQ(errore, 61);
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "riga 1\r\n");

  // A log in a folder that does not exist is not created.
  ctx.PercorsoFileLog = (cartella / "manca" / "import.log").string();
  EXPECT_EQ(numeroErrore([&] { ScriviRigaFileLog(ctx, "riga"); }), 76);
  EXPECT_FALSE(std::filesystem::exists(cartella / "manca"));
}

}  // namespace
}  // namespace vordan
