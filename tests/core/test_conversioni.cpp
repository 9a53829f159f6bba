/*
 * Tests how variant values become text or numbers and how decimal separators are swapped.
 * ConvertiInTesto picks the output by the kind "num" or "str", while ConvertiInTestoPerTipo also
 * accepts "date". ConvertiInNumero reads comma decimals and raises TypeMismatch on text. The Caso
 * table drives the text conversions with a value, a kind and the expected string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/conversioni.h"
#include "platform/text/runtime_error.h"

namespace vordan {
namespace {

const Date Marzo5 = *Date::fromParts(2004, 3, 5);

struct Caso {
  Variant valore;
  std::string tipo;
  std::string atteso;
};

TEST(ConvertiInTesto, ConvertsByKindAndWritesDatesAsDates) {
  // "num" writes a dot decimal and "str" a comma. An unknown or empty kind gives "". Null gives ""
  // for both kinds, while an empty Variant gives "0" as a number. A Date is written dd/mm/yyyy
  // whatever the kind.
  const std::vector<Caso> casi = {
      {Null{}, "num", ""},
      {Null{}, "str", ""},
      {12.5, "num", "12.5"},
      {12.5, "str", "12,5"},
      {-3, "num", "-3"},
      {1234567.25, "num", "1234567.25"},
      {"12,5", "num", "12.5"},
      {"abc", "num", "0"},
      {"abc", "str", "abc"},
      {"abc", "altro", ""},
      {12.5, "", ""},
      {Variant{}, "num", "0"},
      {Variant{}, "str", ""},
      {Marzo5, "str", "05/03/2004"},
      {Marzo5, "num", "05/03/2004"},
      {Marzo5, "altro", "05/03/2004"},
  };
  for (const Caso& caso : casi) {
    EXPECT_EQ(ConvertiInTesto(caso.valore, caso.tipo), caso.atteso)
        << "kind " << caso.tipo << ", expected " << caso.atteso;
  }
}

// An invoice number "3/4" or a time-like code "10:15" must never come out as a date.
TEST(ConvertiInTesto, TextThatLooksLikeADateStaysText) {
  // "3/4" and "10:15" stay as text under "str", and under "num" they read as non-numbers and give
  // "0".
  const std::vector<Caso> casi = {
      {"3/4", "str", "3/4"},
      {"10:15", "str", "10:15"},
      {"5/3/2004", "str", "5/3/2004"},
      {"3/4", "num", "0"},
      {"10:15", "num", "0"},
  };
  for (const Caso& caso : casi) {
    EXPECT_EQ(ConvertiInTesto(caso.valore, caso.tipo), caso.atteso)
        << caso.valore.asString() << " as " << caso.tipo;
  }
}

TEST(ConvertiInTestoPerTipo, FormatsDatesOnlyWhenAskedAndOnlyForDates) {
  // Only kind "date" with a real Date value gives dd/mm/yyyy. Text, even text shaped like a date,
  // and numbers give "". A Date asked as "num" comes out as a number.
  const std::vector<Caso> casi = {
      {Null{}, "date", ""},
      {Marzo5, "date", "05/03/2004"},
      {"abc", "date", ""},
      {"05/03/2004", "date", ""},
      {12.5, "date", ""},
      {"abc", "num", "0"},
      {"abc", "str", "abc"},
      {12.5, "num", "12.5"},
      {"3/4", "str", "3/4"},
      {Marzo5, "num", "38051"},
      {12.5, "altro", ""},
  };
  for (const Caso& caso : casi) {
    EXPECT_EQ(ConvertiInTestoPerTipo(caso.valore, caso.tipo), caso.atteso)
        << "kind " << caso.tipo << ", expected " << caso.atteso;
  }
}

TEST(ConvertiInNumero, ReadsRegionalNumbersAndRefusesText) {
  EXPECT_EQ(ConvertiInNumero(Null{}), 0.0);
  EXPECT_EQ(ConvertiInNumero(Variant{}), 0.0);
  EXPECT_EQ(ConvertiInNumero("12,5"), 12.5);
  EXPECT_EQ(ConvertiInNumero(7), 7.0);
  EXPECT_EQ(ConvertiInNumero(0.25), 0.25);
  // Both non-numeric text and an empty string must raise TypeMismatch. Reaching ADD_FAILURE means
  // the call returned without one.
  for (const char* testo : {"abc", ""}) {
    try {
      ConvertiInNumero(testo);
      ADD_FAILURE() << "no error for \"" << testo << "\"";
    } catch (const RuntimeError& errore) {
      EXPECT_EQ(errore.number(), errors::TypeMismatch);
    }
  }
}

TEST(SeparatorSwaps, ReplaceOnlyTheFirstSeparatorBeforeTheLastCharacter) {
  // Only the first separator is swapped, and only when it is not the last character. So "12,"
  // stays as it is and "1,2,3" becomes "1.2,3".
  EXPECT_EQ(ConvertiVirgolaInPunto("1234,56"), "1234.56");
  EXPECT_EQ(ConvertiVirgolaInPunto("12,"), "12,");
  EXPECT_EQ(ConvertiVirgolaInPunto("1,2,3"), "1.2,3");
  EXPECT_EQ(ConvertiVirgolaInPunto("150"), "150");
  EXPECT_EQ(ConvertiVirgolaInPunto(""), "");

  EXPECT_EQ(ConvertiPuntoInVirgola("0.5"), "0,5");
  EXPECT_EQ(ConvertiPuntoInVirgola("5."), "5.");
  EXPECT_EQ(ConvertiPuntoInVirgola("1.2.3"), "1,2.3");
  EXPECT_EQ(ConvertiPuntoInVirgola(0.5), "0,5");
  EXPECT_EQ(ConvertiPuntoInVirgola(""), "");
}

}  // namespace
}  // namespace vordan
