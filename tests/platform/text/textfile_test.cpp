/*
 * Checks the text-file layer: Windows-1252 conversion both ways, line reading through TextReader
 * and readAllLines, writing through TextWriter in its output and append modes, whole-file reads
 * and replacements, the run-time error numbers raised when opening fails, and lookup by name
 * without regard to case. Each test works in a fresh TempFolder. It writes or reads raw bytes with
 * writeBytes and readBytes, so what lands on disk is compared byte for byte with the encoding
 * expected.
 */
#include "platform/text/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run_time_error_matcher.h"
#include "temp_folder.h"

namespace vordan::text {
namespace {

using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // All 256 byte values decode and encode back to themselves, so conversion loses no byte.
  EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);

  EXPECT_EQ(fromWindows1252("\x80"), "\u20AC");
  // The five bytes Windows-1252 leaves undefined decode to the C1 control characters of the same
  // value.
  EXPECT_EQ(fromWindows1252("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(fromWindows1252("Citt\xE0 \x93x\x94"), "Città “x”");
  // The explicit length 3 keeps the middle zero byte, which a C string literal alone would end at.
  EXPECT_EQ(fromWindows1252(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Windows1252, WritesQuestionMarksForWhatItCannotHold) {
  // Each pair maps UTF-8 input to the bytes expected; any character outside the code page, and
  // each invalid UTF-8 byte, becomes "?".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"è € Ÿ", "\xE8 \x80 \x9F"},
      {"Ω", "?"},
      {"😀", "?"},               // one character, one "?"
      {"\u0080", "?"},          // a C1 control whose byte is the euro sign
      {"\xFF", "?"},            // invalid UTF-8: one "?" per bad byte
      {"a\xE2\x82", "a??"},     // a sequence cut short
      {"\xC0\xAF", "??"},       // an overlong form
      {"\xED\xA0\x80", "???"},  // a surrogate
      {"\xE2\x82\xACx", "\x80x"},
  };
  // Streaming `utf8` names the failing input in the failure message.
  for (const auto& [utf8, bytes] : cases) EXPECT_EQ(toWindows1252(utf8), bytes) << utf8;
}

// Every call writes to the same name, so each case overwrites the previous case's file.
std::vector<std::string> linesOf(const TempFolder& folder, std::string_view bytes) {
  writeBytes(folder / "in.txt", bytes);
  return readAllLines(folder / "in.txt");
}

TEST(TextReader, AcceptsEveryLineEnd) {
  TempFolder folder;
  using Lines = std::vector<std::string>;
  // A final line end adds no empty line, and an empty file gives no lines; "a\n\rb" gives an empty
  // line because LF followed by CR counts as two ends. The last case shows that lines come back
  // decoded to UTF-8.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {"x\xE8\r\n", {"xè"}},
  };
  for (const auto& [bytes, lines] : cases) EXPECT_EQ(linesOf(folder, bytes), lines);
}

TEST(TextReader, KeepsCrLfTogetherAcrossItsReadBlocks) {
  TempFolder folder;
  // Moves the CR LF pair across offsets 65530 to 65540. If the reader's blocks end near 64 KiB, CR
  // and LF fall into different blocks for some length. Reading them as two ends would add an empty
  // line.
  for (std::size_t length = 65530; length < 65540; ++length) {
    const std::string first(length, 'a');
    EXPECT_EQ(linesOf(folder, first + "\r\nb"), (std::vector<std::string>{first, "b"})) << length;
  }
}

TEST(TextReader, ReadsOddBytesAndVeryLongLines) {
  TempFolder folder;
  const std::string longLine(1 << 20, 'x');
  // NUL, 0xFF and 0x1A are kept as ordinary characters. 0xFF decodes to U+00FF, which is two UTF-8
  // bytes, so the three leading bytes become the four expected below.
  const std::string bytes = std::string("\0\xFF\x1A", 3) + longLine + "\r\nend";
  const auto lines = linesOf(folder, bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("\0\u00FF\x1A", 4) + longLine);
  EXPECT_EQ(lines[1], "end");
}

TEST(TextReader, RaisesPastTheEnd) {
  TempFolder folder;
  writeBytes(folder / "one.txt", "only\r\n");
  TextReader reader(folder / "one.txt");
  EXPECT_FALSE(reader.eof());
  EXPECT_EQ(reader.readLine(), "only");
  // eof turns true once the last line is taken, even though the file ends with CR LF; a further
  // read raises an error rather than returning an empty line.
  EXPECT_TRUE(reader.eof());
  EXPECT_RUNTIME_ERROR(reader.readLine(), errors::InputPastEndOfFile);
}

TEST(TextFiles, OpeningFailuresRaiseTheRunTimesFileErrors) {
  TempFolder folder;
  // Each failure has its own number: a missing file, a missing folder in the path, and a folder
  // opened as a file.
  EXPECT_RUNTIME_ERROR(TextReader(folder / "missing.txt"), errors::FileNotFound);
  EXPECT_RUNTIME_ERROR(readAllText(folder / "missing.txt"), errors::FileNotFound);
  EXPECT_RUNTIME_ERROR(TextReader(folder / "no" / "x.txt"), errors::PathNotFound);
  EXPECT_RUNTIME_ERROR(TextReader(folder.path()), errors::PathFileAccess);
  EXPECT_RUNTIME_ERROR(TextWriter(folder / "no" / "x.txt"), errors::PathNotFound);
  EXPECT_RUNTIME_ERROR(TextWriter(folder.path()), errors::PathFileAccess);
  EXPECT_RUNTIME_ERROR(writeAllText(folder / "no" / "x.txt", "x"), errors::PathNotFound);
  if (geteuid() != 0) {  // permissions do not bind root
    writeBytes(folder / "locked.txt", "x");
    // Mode 0 removes every permission, so both opening for reading and opening for writing are
    // refused.
    chmod((folder / "locked.txt").c_str(), 0);
    EXPECT_RUNTIME_ERROR(TextReader(folder / "locked.txt"), errors::PermissionDenied);
    EXPECT_RUNTIME_ERROR(TextWriter(folder / "locked.txt"), errors::PermissionDenied);
  }
}

TEST(TextWriter, WritesWindows1252LinesEndedByCrLfAndAppends) {
  TempFolder folder;
  const auto file = folder / "out.txt";
  {
    TextWriter writer(file);
    // printLine encodes to Windows-1252 and ends with CR LF; print adds no line end.
    writer.printLine("Città €");
    writer.print("a");
    writer.print("b");
    writer.close();
    writer.close();  // a second close does nothing
    // Writing after close raises BadFileNameOrNumber.
    EXPECT_RUNTIME_ERROR(writer.printLine("late"), errors::BadFileNameOrNumber);
  }
  EXPECT_EQ(readBytes(file), "Citt\xE0 \x80\r\nab");
  {
    TextWriter writer(file, TextWriter::Mode::Append);
    // This empty printLine ends the "ab" line that the earlier print calls left open.
    writer.printLine("");
    writer.printLine("more");
  }
  EXPECT_EQ(readBytes(file), "Citt\xE0 \x80\r\nab\r\nmore\r\n");
  // Opening in the default mode and closing at once truncates the file to nothing.
  TextWriter(file).close();
  EXPECT_EQ(readBytes(file), "");
}

// A log or work file the program writes piece by piece: a link at its name is refused, named,
// and neither it nor what it leads to (an existing file, a name not yet there) is touched.
TEST(TextWriter, RefusesALinkNamingIt) {
  // Two modes by two targets make four cases, each in its own folder, so one case leaves nothing
  // behind for the next.
  for (const auto mode : {TextWriter::Mode::Output, TextWriter::Mode::Append}) {
    for (const char* leadsTo : {"reale.txt", "manca.txt"}) {
      SCOPED_TRACE(std::string(mode == TextWriter::Mode::Append ? "append" : "output") + ", " + leadsTo);
      TempFolder folder;
      writeBytes(folder / "reale.txt", "del utente");
      const auto link = folder / "registro.log";
      std::filesystem::create_symlink(leadsTo, link);
      try {
        TextWriter writer(link, mode);
        writer.printLine("riga");
        writer.close();
        ADD_FAILURE() << "written through the link";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PathFileAccess);
        // The error's description has to name the link's path.
        EXPECT_NE(e.description().find(link.string()), std::string::npos) << e.description();
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      EXPECT_EQ(readBytes(folder / "reale.txt"), "del utente");
      EXPECT_FALSE(std::filesystem::exists(folder / "manca.txt"));
    }
  }
}

TEST(TextFiles, WholeFilesAreReadAndReplaced) {
  TempFolder folder;
  const auto file = folder / "all.txt";
  writeBytes(file, "old");
  writeAllText(file, "perché\r\n");
  // "é" is stored as one byte, and readAllText returns CR LF unsplit.
  EXPECT_EQ(readBytes(file), "perch\xE9\r\n");
  EXPECT_EQ(readAllText(file), "perché\r\n");
  std::size_t entries = 0;
  // Only all.txt may remain; any intermediate file used to replace it must be gone.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

// Every name the program writes whole is its own: a link there becomes the program's file,
// and what it led to keeps its bytes.
TEST(TextFiles, WriteAllTextReplacesALinkByTheFileAndRefusesAReadOnlyFile) {
  TempFolder folder;
  const auto real = folder / "reale.txt";
  const auto link = folder / "link.txt";
  writeBytes(real, "old");
  std::filesystem::create_symlink("reale.txt", link);
  writeAllText(link, "new");
  // The link is replaced by a regular file holding the new text, and its former target keeps its
  // old bytes.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readBytes(link), "new");
  EXPECT_EQ(readBytes(real), "old");

  chmod(real.c_str(), 0444);  // read-only for every user, root included
  // A read-only file raises PermissionDenied and keeps its content.
  EXPECT_RUNTIME_ERROR(writeAllText(real, "newer"), errors::PermissionDenied);
  EXPECT_EQ(readBytes(real), "old");
  EXPECT_RUNTIME_ERROR(writeAllText(folder.path(), "x"), errors::PathFileAccess);
}

TEST(FindFileNoCase, FindsNamesWithoutRegardToCasePreferringTheExactOne) {
  TempFolder folder;
  writeBytes(folder / "Dati.TXT", "");
  writeBytes(folder / "dati.txt", "");
  writeBytes(folder / "Città.txt", "");
  EXPECT_EQ(findFileNoCase(folder.path(), "dati.txt"), folder / "dati.txt");
  EXPECT_EQ(findFileNoCase(folder.path(), "Dati.TXT"), folder / "Dati.TXT");
  // With no exact match, the name matching without regard to case is returned.
  EXPECT_EQ(findFileNoCase(folder.path(), "DATI.TXT"), folder / "Dati.TXT");
  // Case folding covers non-ASCII letters, but accents are kept, so "citta" finds nothing.
  EXPECT_EQ(findFileNoCase(folder.path(), "CITTÀ.TXT"), folder / "Città.txt");
  EXPECT_EQ(findFileNoCase(folder.path(), "citta.txt"), std::nullopt);
  EXPECT_EQ(findFileNoCase(folder.path(), "altro.txt"), std::nullopt);
  // A missing folder gives nullopt rather than raising an error.
  EXPECT_EQ(findFileNoCase(folder / "missing", "dati.txt"), std::nullopt);
}

}  // namespace
}  // namespace vordan::text
