#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"
#include "disco_pieno.h"
#include "numero_errore.h"

namespace vordan {
namespace {

using import::ContestoImport;
using import::ScriviRigaFileLog;
using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

using testing::numeroErrore;
using testing::conDiscoPienoOltre;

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
  long errore = 0;
  conDiscoPienoOltre(12, [&] { errore = numeroErrore([&] { ScriviRigaFileLog(ctx, "una riga che non entra"); }); });
  EXPECT_EQ(errore, 61);
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "riga 1\r\n");

  // A log in a folder that does not exist is not created.
  ctx.PercorsoFileLog = (cartella / "manca" / "import.log").string();
  EXPECT_EQ(numeroErrore([&] { ScriviRigaFileLog(ctx, "riga"); }), 76);
  EXPECT_FALSE(std::filesystem::exists(cartella / "manca"));
}

}  // namespace
}  // namespace vordan
