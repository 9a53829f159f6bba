// The form of a reference tax code: the places of letters and digits of a 16-character
// fiscal code, no letter in 11 characters, nothing else; and the save's rule on it.
#include <gtest/gtest.h>

#include "documents/codice_fiscale.h"

namespace vordan::documents {
namespace {

// The table covers the two layouts the check accepts. The first is sixteen characters with capital
// letters and digits in fixed places, where some digit places also take a capital ("0B0", "0BA",
// "V501"). The second is eleven characters with no capital letter, where anything else passes
// ("00000.00000", "0000000000a"). Lowercase, surrounding spaces, other lengths and a non-ASCII
// first letter fail; "ÀAAAAA00A00A000" is sixteen bytes in UTF-8 but still fails.
TEST(VerificaCodiceFiscale, JudgesThePlacesOfLettersAndDigits) {
  const struct {
    const char* codice;
    bool atteso;
  } casi[] = {
      {"AAAAAA00A00A000A", true},   {"AAAAAA00A00A0B0A", true},  {"AAAAAA0BA00A000A", true},
      {"RSSMRA80A01V501U", true},   {"AAAA0A00A00A000A", false}, {"AAAAAA00000A000A", false},
      {"AAAAAA00A00A0-0A", false},  {"aaaaaa00a00a000a", false}, {"AAAAAA00A00A000a", false},
      {"AAAAAA00A000000A", false},  {"AAAAAA00A00A0000", false}, {"A0000000000", false},
      {"0000000000Z", false},       {"00000.00000", true},       {"0000000000a", true},
      {"12345678901", true},        {"", false},                 {"AAAAAA00A00A00A", false},
      {" AAAAAA00A00A000A", false}, {"AAAAAA00A00A000A ", false}, {"ÀAAAAA00A00A000", false},
  };
  // Streaming the code names the failing case in the test output.
  for (const auto& c : casi) EXPECT_EQ(VerificaCodiceFiscale(c.codice), c.atteso) << c.codice;
}

// An all-digit code is judged only by its count, so 5 or 12 digits give the partita iva message. A
// code with any non-digit goes to the fiscal layout, so the eleven-character "1234567890A" gets
// the format message, not the digit-count one. An empty result means the code is accepted.
TEST(ControllaCodiceFiscaleRiferimento, NumericCodesNeedElevenDigitsOthersTheFiscalLayout) {
  const std::string iva = "Attenzione: una partita iva deve essere composta di 11 cifre";
  const std::string formato = "Attenzione: formato del CODICE FISCALE del RIFERIMENTO non valido";
  EXPECT_EQ(ControllaCodiceFiscaleRiferimento("12345"), iva);
  EXPECT_EQ(ControllaCodiceFiscaleRiferimento("123456789012"), iva);
  EXPECT_FALSE(ControllaCodiceFiscaleRiferimento("12345678901"));
  EXPECT_FALSE(ControllaCodiceFiscaleRiferimento("RSSMRA80A01V501U"));
  // The last place of the sixteen must be a letter, so a final "0" fails the layout.
  EXPECT_EQ(ControllaCodiceFiscaleRiferimento("RSSMRA80A01V5010"), formato);
  EXPECT_EQ(ControllaCodiceFiscaleRiferimento("1234567890A"), formato);
}

}  // namespace
}  // namespace vordan::documents
