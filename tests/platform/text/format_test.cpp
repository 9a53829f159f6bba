#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "run_time_error_matcher.h"

namespace vordan::text {
namespace {

struct NumberCase {
  double value;
  const char* mask;
  const char* expected;
};

const std::vector<NumberCase> kNumberCases = {
    {0, "##,###,###,###", ""},
    {1234567, "##,###,###,###", "1.234.567"},
    {123456789012.0, "###,###,###,###", "123.456.789.012"},
    {1e15, "##,###,###,###", "1.000.000.000.000.000"},
    {0.5, "###,###.00", ",50"},
    {1800, "###,###.00", "1.800,00"},
    {0, "###,##0.00", "0,00"},
    {1234.5, "###,##0.00", "1.234,50"},
    {-1234.5, "###,##0.00", "-1.234,50"},
    {999.995, "###,##0.00", "1.000,00"},
    {-0.004, "###,##0.00", "0,00"},  // rounds to zero: no sign
    {1234.5 * 1936.27, "###,###,###,##0", "2.390.325"},
    {290440.5, "###,###,###,##0", "290.441"},  // lire: halves away from zero
    {-2.5, "##########", "-3"},
    {1234.5, "#######.00", "1234,50"},
    {0.5, "#######.00", ",50"},
    {-1234.567, "###########0.00", "-1234,57"},
    {0, "###########0.00", "0,00"},
    {2.345, "0.00", "2,35"},  // 2.345 is stored a little below: the 15-digit form decides
    {1.005, "0.00", "1,01"},
    {0.125, "0.00", "0,13"},
    {42, "000000", "000042"},
    {1234567, "000000", "1234567"},
    {1.5, "0.##", "1,5"},
    {1, "#.##", "1,"},
    {5, "\"L. \"#,##0", "L. 5"},
    // Amounts whose digits need no rounding, and their neighbours that do.
    {-0.0, "###,##0.00", "0,00"},
    {-0.0, "###,###,###,##0", "0"},
    {0.07, "###,##0.00", "0,07"},
    {-0.07, "###,##0.00", "-0,07"},
    {-1200, "###,##0.00", "-1.200,00"},
    {-2323524, "###,###,###,##0", "-2.323.524"},
    {1234.56, "###,##0.00", "1.234,56"},
    {1234.565, "###,##0.00", "1.234,57"},
    {0.1 + 0.2, "###,##0.00", "0,30"},
    {999999999999999.0, "###,###,###,##0", "999.999.999.999.999"},
    {9999999999999.99, "###,##0.00", "9.999.999.999.999,99"},
    {99999999999999.99, "###,##0.00", "100.000.000.000.000,00"},
    {123456789012345678.0, "###,###,###,##0", "123.456.789.012.346.000"},
    {-1e20, "###,###,###,##0", "-100.000.000.000.000.000.000"},
    {2.5, "###,###,###,##0", "3"},
    {0.4, "###,###,###,##0", "0"},
    {-0.4, "###,###,###,##0", "0"},
    {1.5, "0.0000", "1,5000"},
    {1.23456, "0.0000", "1,2346"},
    {1.5, "0.00000", "1,50000"},
};

TEST(FormatNumber, AppliesTheMasksWithItalianSeparators) {
  for (const auto& c : kNumberCases) {
    EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
  }
}

TEST(FormatNumber, AMaskReadOnceGivesEachValueTheSameText) {
  std::map<std::string, NumberFormat> formats;  // one per mask, used for every value in turn
  for (const auto& c : kNumberCases) {
    const NumberFormat& format = formats.try_emplace(c.mask, c.mask).first->second;
    std::string cell = "|";
    format.appendTo(cell, c.value);
    EXPECT_EQ(cell, std::string("|") + c.expected) << c.value << " with " << c.mask;
  }
}

TEST(FormatNumber, ReapplyingAMaskToItsOwnTextChangesNothing) {
  // Amount boxes re-format themselves on every change; the chain must end.
  for (const auto& c : kNumberCases) {
    const std::string once = Format(c.value, c.mask);
    if (once.empty() || c.mask[0] == '"') continue;
    EXPECT_EQ(Format(Variant(once), c.mask), once) << once << " with " << c.mask;
  }
}

TEST(FormatDate, AppliesTheDateMasks) {
  const Date date = *Date::fromParts(2004, 3, 5, 14, 7, 9);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"dd/mm/yyyy", "05/03/2004"},
      {"ddmmyyyy", "05032004"},
      {"dd-mm-yyyy", "05-03-2004"},
      {"hh:mm:ss", "14:07:09"},
      {"hhmmss", "140709"},
      {"hh-mm-ss", "14-07-09"},
      {"yyyy", "2004"},
      {"MM/DD/YYYY", "03/05/2004"},
      {"d/m/yy", "5/3/04"},
      {"hh:mm", "14:07"},
      {"nn:ss", "07:09"},
      {"mm:ss", "07:09"},
      {"dd/mm/yyyy hh:nn", "05/03/2004 14:07"},
      {"y", "65"},
      {"\\d\"mm\" d", "dmm 5"},
  };
  for (const auto& [mask, expected] : cases) EXPECT_EQ(Format(date, mask), expected) << mask;
}

TEST(FormatVariant, FormatsByWhatTheValueReadsAs) {
  const Date date = *Date::fromParts(2004, 3, 5);
  EXPECT_EQ(Format(Variant(Null{}), "###,##0.00"), "");
  EXPECT_EQ(Format(Variant(), "###,##0.00"), "");
  EXPECT_EQ(Format(Variant("1234567"), "##,###,###,###"), "1.234.567");
  EXPECT_EQ(Format(Variant("1234,5"), "###,##0.00"), "1.234,50");
  EXPECT_EQ(Format(Variant("abc"), "###,##0.00"), "abc");
  EXPECT_EQ(Format(Variant("05/03/2004"), "dd/mm/yyyy"), "05/03/2004");
  EXPECT_EQ(Format(Variant(38051), "dd/mm/yyyy"), "05/03/2004");
  EXPECT_EQ(Format(Variant(date), "###,##0.00"), "38.051,00");
  EXPECT_EQ(Format(Variant(date), "dd-mm-yyyy"), "05-03-2004");
  EXPECT_EQ(Format(Variant(12.5), ""), "12,5");
  EXPECT_RUNTIME_ERROR(Format(1e10, "dd/mm/yyyy"), errors::Overflow);
}

}  // namespace
}  // namespace vordan::text
