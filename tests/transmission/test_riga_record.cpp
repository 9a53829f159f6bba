// How values are written into a record line.
#include <gtest/gtest.h>

#include "transmission/riga_record.h"

namespace vordan::testing {
namespace {

using namespace transmission;

// A value that rounds to zero loses its minus sign, as -0.004 gives "0.00", and 2.345 is expected
// as "2.35".
TEST(RigaRecord, ImportiConPuntoDueDecimaliESenzaSeparatoreDelleMigliaia) {
  const std::pair<double, const char*> casi[] = {
      {1234.5, "1234.50"}, {0.0, "0.00"},      {-12.3, "-12.30"},          {-7.1, "-7.10"},
      {0.004, "0.00"},     {-0.004, "0.00"},   {1234567.891, "1234567.89"}, {2.345, "2.35"},
      {0.5, "0.50"},       {99999999999.99, "99999999999.99"}};
  for (const auto& [valore, atteso] : casi) EXPECT_EQ(TestoImporto(valore), atteso) << valore;
}

TEST(RigaRecord, CampiComeStannoEDateGiornoMeseAnno) {
  // Each field is wrapped in "#" and joined by commas with nothing escaped, so quotes, "%", "#"
  // and spaces pass unchanged and an empty field becomes "##".
  EXPECT_EQ(RecordCancelletto({"B", "", " a\"b'%#c ", "7"}), "#B#,##,# a\"b'%#c #,#7#");
  EXPECT_EQ(TestoCampo(Null{}), "");
  EXPECT_EQ(TestoCampo(Variant(std::int64_t{-42})), "-42");
  // A whole double is written without decimals.
  EXPECT_EQ(TestoCampo(31.0), "31");
  EXPECT_EQ(TestoCampo("007"), "007");
  // Text in year-month-day form comes out as day/month/year.
  EXPECT_EQ(TestoData("2005-03-05"), "05/03/2005");
  EXPECT_EQ(TestoData(Variant(*Date::fromParts(2004, 12, 31))), "31/12/2004");
  EXPECT_EQ(TestoData(Null{}), "");
  EXPECT_FALSE(valoreData(Null{}));
  EXPECT_FALSE(valoreData("3/4"));  // text that merely looks like a date is no date
}

}  // namespace
}  // namespace vordan::testing
