/*
 * Checks the record-line parser and the small text routines against tables of input and expected
 * output. ScomponiRecord splits a line of '#'-quoted fields into the fixed slots of a CampiRecord,
 * either one the caller passes or the shared one in the global state. The tests pin down which
 * characters it skips, how many slots it fills and which malformed lines raise which error number.
 * Errors are compared by the number numeroErrore gives for the call, and the clock is fixed for
 * the timestamp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/stato_globale.h"
#include "platform/text/clock.h"
#include "platform/text/runtime_error.h"
#include "numero_errore.h"

namespace vordan {
namespace {

// The fields a parse should give; every later slot must be empty.
void expectFields(const CampiRecord& campi, const std::vector<std::string>& attesi,
                  const std::string& riga) {
  // Walks all slots, not only the expected ones, so a slot still holding an earlier value fails
  // the check.
  for (std::size_t i = 0; i < campi.size(); ++i) {
    // Slots past the expected list must be empty strings.
    const std::string atteso = i < attesi.size() ? attesi[i] : "";
    EXPECT_EQ(campi[i], atteso) << "line \"" << riga << "\", slot " << i;
  }
}

// A line of `n` fields f0, f1, ... as the writers build it, `ultimo` as the last field.
std::string rigaDiCampi(std::size_t n, const std::string& ultimo) {
  // Example: n = 3 and ultimo = "z" give "#", then "f0#,#" and "f1#,#", then "z#", so
  // "#f0#,#f1#,#z#"; for n of 0 or 1 the loop does not run and the line is "#ultimo#".
  std::string riga = "#";
  for (std::size_t i = 0; i + 1 < n; ++i) riga += "f" + std::to_string(i) + "#,#";
  return riga + ultimo + "#";
}

using testing::numeroErrore;

// The expectations show the parse rule: the first character is skipped, a field runs to the next
// '#', and the two characters after that '#' are skipped as characters, not bytes, before the next
// field; an empty line, or one that ends inside that skip, adds no field.
TEST(ScomponiRecord, SplitsLinesIntoSlots) {
  struct Caso {
    std::string riga;
    std::vector<std::string> campi;
  };
  const std::vector<Caso> casi = {
      {"#A#,#12#,#Corso#", {"A", "12", "Corso"}},
      {"#Z#,#EOF#", {"Z", "EOF"}},
      {"#a#,##,#b#", {"a", "", "b"}},
      {"", {}},
      {"#", {}},
      {"##", {}},
      {"#a#,#", {"a"}},
      {"Xa#,#b#", {"a", "b"}},  // the first character is never looked at
      {"#a#;;b#", {"a", "b"}},  // nor are the separators
      {"#città#,#perché#,#€ 1.000,50#", {"città", "perché", "€ 1.000,50"}},
      {"éa#,#b#", {"a", "b"}},   // a multi-byte first character is skipped whole
      {"#a#é#b#", {"a", "b"}},   // a multi-byte separator is stepped over whole
      {"#a#,é", {"a"}},          // the line ends inside the skip after a field
      {"#a#é", {"a"}},
      {"#a#€", {"a"}},
  };
  CampiRecord campi;
  for (const Caso& caso : casi) {
    // Pre-filling makes any slot the parse fails to clear show up as "stale".
    campi.fill("stale");
    ScomponiRecord(caso.riga, campi);
    expectFields(campi, caso.campi, caso.riga);
  }
}

// The one-argument form writes into stato().gCampiRecord; the shorter second line must clear slots
// 1 and 2 left by the first.
TEST(ScomponiRecord, EachParseOfTheSharedSlotsStartsEmpty) {
  resetStato();
  ScomponiRecord("#A#,#12#,#Corso#");
  expectFields(stato().gCampiRecord, {"A", "12", "Corso"}, "first");
  ScomponiRecord("#B#");
  expectFields(stato().gCampiRecord, {"B"}, "second");
}

TEST(ScomponiRecord, TakesFiftyOneFieldsAndSkipsEmptyOnesBeyond) {
  CampiRecord campi;
  // Slots run from 0 to 50, so the 51st field lands in slot 50.
  ScomponiRecord(rigaDiCampi(51, "ultimo"), campi);
  EXPECT_EQ(campi[0], "f0");
  EXPECT_EQ(campi[49], "f49");
  EXPECT_EQ(campi[50], "ultimo");

  // Fifty-two fields with the last one empty, then two more empty ones: empty fields past slot 50
  // are dropped without error, and slot 50 still holds f50.
  ScomponiRecord(rigaDiCampi(52, "") + ",##,##", campi);
  EXPECT_EQ(campi[50], "f50");
}

// A non-empty 52nd field raises error 9, and the slots read before it keep their values.
TEST(ScomponiRecord, AFilledFieldBeyondTheFiftyFirstIsError9) {
  CampiRecord campi;
  EXPECT_EQ(numeroErrore([&] { ScomponiRecord(rigaDiCampi(52, "x"), campi); }),
            errors::SubscriptOutOfRange);
  EXPECT_EQ(campi[0], "f0");
  EXPECT_EQ(campi[50], "f50");
}

TEST(ScomponiRecord, AFieldWithoutItsClosingMarkIsError6KeepingWhatWasRead) {
  CampiRecord campi;
  ScomponiRecord("#x#,#y#,#z#", campi);
  // "#a#,#b" has no '#' after b, so it raises error 6; slot 2, left as "z" by the line before,
  // must already be empty.
  EXPECT_EQ(numeroErrore([&] { ScomponiRecord("#a#,#b", campi); }), errors::Overflow);
  expectFields(campi, {"a", "b"}, "#a#,#b");
}

TEST(ScomponiRecord, NeverReadsPastTheEndOfTheLine) {
  // The line is a view on a longer buffer: what follows it must stay unread.
  const std::string buffer = "#a#,#bc#,#d#";
  CampiRecord campi;
  // The view is "#a#,#b", so the parser must stop at its end: b lacks its closing mark and gives
  // Overflow instead of being read on as "bc".
  EXPECT_EQ(numeroErrore([&] { ScomponiRecord(std::string_view(buffer).substr(0, 6), campi); }),
            errors::Overflow);
  expectFields(campi, {"a", "b"}, "view of 6");

  // The view "#a#" parses to a single field.
  ScomponiRecord(std::string_view(buffer).substr(0, 3), campi);
  expectFields(campi, {"a"}, "view of 3");
}

TEST(ScomponiRecord, ReadsLinesLongerThanAnyFixedCounter) {
  // A field of 100000 characters is read whole, and the fields on both sides stay in place.
  const std::string lungo(100'000, 'x');
  CampiRecord campi;
  ScomponiRecord("#A#,#" + lungo + "#,#fine#", campi);
  expectFields(campi, {"A", lungo, "fine"}, "long line");
}

// Position is 1-based over the pieces between separators: "#a#,#b#" on '#' gives "", "a", ",",
// "b". A trailing separator adds no piece, so "a;b;" has two. A position of 0, a negative one or
// one past the count gives the last piece, and text without the separator is its only piece.
TEST(EstraiCampoSeparato, GivesThePieceAtAPositionOrTheLastOne) {
  struct Caso {
    std::string testo;
    char separatore;
    long posizione;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"#a#,#b#", '#', 2, "a"},  {"#a#,#b#", '#', 4, "b"},  {"#a#,#b#", '#', 3, ","},
      {"#a#,#b#", '#', 1, ""},   {"#a#,#b#", '#', 9, "b"},  {"#a#,#b#", '#', 0, "b"},
      {"a;b;c", ';', 3, "c"},    {"a;b;c", ';', 1, "a"},    {"a;b;c", ';', -2, "c"},
      {"a;b;", ';', 5, "b"},     {"a;;c", ';', 2, ""},      {"abc", ';', 2, "abc"},
      {"", ';', 1, ""},
  };
  for (const Caso& caso : casi) {
    EXPECT_EQ(EstraiCampoSeparato(caso.testo, caso.separatore, caso.posizione), caso.atteso)
        << caso.testo << " at " << caso.posizione;
  }
}

TEST(EstraiElemento, GivesTheTrimmedElement) {
  // The index is 0-based, and the element is trimmed of the spaces around it: "a - b" at 1 gives
  // "b".
  EXPECT_EQ(EstraiElemento("a - b", "-", 1), "b");
  EXPECT_EQ(EstraiElemento("12 - Formazione - continua", "-", 0), "12");
  EXPECT_EQ(EstraiElemento("ok;TOKEN123;fine", ";", 1), "TOKEN123");
  EXPECT_EQ(EstraiElemento("a::b", "::", 1), "b");
  // An empty text gives "" even at index 3, unlike the out-of-range cases below.
  EXPECT_EQ(EstraiElemento("", "-", 3), "");
  // The separator "B" does not match "b", so the whole text is element 0.
  EXPECT_EQ(EstraiElemento("A-b", "B", 0), "A-b");  // case-sensitive
}

// With two elements, both index 2 and index -1 raise error 9.
TEST(EstraiElemento, AnIndexOutsideTheElementsIsError9) {
  EXPECT_EQ(numeroErrore([] { EstraiElemento("a-b", "-", 2); }), errors::SubscriptOutOfRange);
  EXPECT_EQ(numeroErrore([] { EstraiElemento("a-b", "-", -1); }), errors::SubscriptOutOfRange);
}

TEST(RiempiStringa, FillsOnTheLeftUpToTheLength) {
  EXPECT_EQ(RiempiStringa("42", 6, "0"), "000042");
  EXPECT_EQ(RiempiStringa("1234567", 6, "0"), "1234567");
  EXPECT_EQ(RiempiStringa("5", 2, " "), " 5");
  // The filler is added whole until the length is reached: "5" plus "ab" makes 3 characters, still
  // under 4, so a second "ab" gives 5.
  EXPECT_EQ(RiempiStringa("5", 4, "ab"), "abab5");  // a long filler may overshoot
  // "è" counts as one character though it takes two bytes, so only two zeros are added.
  EXPECT_EQ(RiempiStringa("è", 3, "0"), "00è");     // characters, not bytes
  // An empty filler could never lengthen the text, so the call raises InvalidProcedureCall.
  EXPECT_EQ(numeroErrore([] { RiempiStringa("5", 4, ""); }), errors::InvalidProcedureCall);
}

TEST(TextRoutines, ZerosBarsAndMonthNames) {
  // Every leading zero goes, so "000" becomes empty; zeros after the first other digit stay.
  EXPECT_EQ(TogliZeriIniziali("000"), "");
  EXPECT_EQ(TogliZeriIniziali("0105"), "105");
  EXPECT_EQ(TogliZeriIniziali("100"), "100");
  EXPECT_EQ(TogliZeriIniziali(""), "");

  EXPECT_EQ(SostituisciBarre("12/2004\\3"), "12-2004-3");
  // No length limit: a long text is not an overflow.
  std::string lungo(300, '/');
  EXPECT_EQ(SostituisciBarre(lungo), std::string(300, '-'));

  // Turns dd/mm/yyyy into dd-mon-yyyy, with a lowercase English month abbreviation.
  EXPECT_EQ(ConvertiDataMese("05/03/2004"), "05-mar-2004");
  EXPECT_EQ(ConvertiDataMese("31/12/2010"), "31-dec-2010");
  EXPECT_EQ(ConvertiDataMese("01/01/2011"), "01-jan-2011");
  // Month 13 has no name, so the middle part is empty.
  EXPECT_EQ(ConvertiDataMese("05/13/2004"), "05--2004");
}

TEST(CreaMarcaTemporale, StampsDateAndTimeWithoutSeparators) {
  // The clock is fixed at 5 March 2004 14:07:09. It is reset with an empty function before the
  // check, so later tests see the normal clock.
  text::setClock([] { return *Date::fromParts(2004, 3, 5, 14, 7, 9); });
  const std::string marca = CreaMarcaTemporale();
  text::setClock({});
  // Day, month and year come first, then the time after an underscore.
  EXPECT_EQ(marca, "05032004_140709");
}

}  // namespace
}  // namespace vordan
