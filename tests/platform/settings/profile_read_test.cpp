/*
 * Checks GetPrivateProfileString against INI files written byte for byte. It covers section and
 * key matching, the first match winning, quote stripping, the three kinds of line end, odd and
 * Windows-1252 bytes, a leading byte-order mark, truncation to the buffer size, and how the
 * default is handled. Each case rewrites one file in a shared temporary folder and compares the
 * returned string.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/settings/profile.h"
#include "temp_folder.h"

namespace vordan::settings {
namespace {

using namespace std::string_literals;
using testing::TempFolder;
using testing::writeBytes;

// size plays the part of a caller's buffer length, and the result keeps at most size minus one
// characters: 255 gives 254, 3 gives "va", and 1 or 0 give an empty string. The default "DEF"
// tells a missing entry apart from an empty value.
struct ReadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: the file does not exist
  std::string section;
  std::string key;
  std::string expected;
  int size = 255;
  std::string defaultValue = "DEF";
};

TEST(GetPrivateProfileString, ReadsTheFileLayout) {
  // Longer than the 255 buffer, so it can only come back truncated.
  const std::string longValue(300, 'x');
  // Lines far longer than any small read buffer. The case using it checks that such lines do not
  // disturb the lines that follow.
  const std::string longLine(150000, 'z');
  // Only the first section of a given name is searched, so a key that exists only in a later
  // duplicate gives the default. Truncation counts characters, not bytes: three è bytes with size
  // 3 give two è. The default loses its trailing blanks and is then cut, so "abcdef" with size 4
  // gives "abc". A byte-order mark is skipped only at the very start of the file.
  const std::vector<ReadCase> cases = {
      {"plain", "[Sec]\r\nKey=value\r\n", "Sec", "Key", "value"},
      {"names without regard to case", "[sEc]\r\nkEY=v\r\n", "SEC", "key", "v"},
      {"accented names without regard to case", "[Caff\xC8]\r\n\xE0=v\r\n", "caffè", "À", "v"},
      {"blanks around names and value", "  [ Sec ]  \r\n\t Key  =  a value \t\r\n", " Sec ",
       "Key ", "a value"},
      {"first of two sections", "[S]\r\nK=first\r\n[T]\r\nK=t\r\n[s]\r\nK=second\r\n", "S",
       "K", "first"},
      {"second section of a name is never read", "[S]\r\nA=1\r\n[S]\r\nK=second\r\n", "S",
       "K", "DEF"},
      {"first of two keys", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
      {"key of another section", "[A]\r\nK=a\r\n[B]\r\nX=1\r\n", "B", "K", "DEF"},
      {"lines before the first section", "K=top\r\n[S]\r\n", "S", "K", "DEF"},
      {"comment line", "[S]\r\n;K=comment\r\nK=real\r\n", "S", "K", "real"},
      {"comment is never a key", "[S]\r\n;K=comment\r\n", "S", ";K", "DEF"},
      {"line without equals", "[S]\r\nK\r\nK=real\r\n", "S", "K", "real"},
      {"header without bracket", "[S\r\nK=1\r\n", "S", "K", "DEF"},
      {"double quotes removed", "[S]\r\nK= \"a value\" \r\n", "S", "K", "a value"},
      {"single quotes removed", "[S]\r\nK='v'\r\n", "S", "K", "v"},
      {"unmatched quotes kept", "[S]\r\nK=\"v'\r\n", "S", "K", "\"v'"},
      {"lone quote kept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
      {"equals in value", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
      {"empty value is not the default", "[S]\r\nK=\r\n", "S", "K", ""},
      {"missing section", "[S]\r\nK=1\r\n", "T", "K", "DEF"},
      {"missing key", "[S]\r\nK=1\r\n", "S", "J", "DEF"},
      {"missing file", std::nullopt, "S", "K", "DEF"},
      {"empty file", "", "S", "K", "DEF"},
      {"LF line ends", "[S]\nA=1\nK=lf\n", "S", "K", "lf"},
      {"CR line ends", "[S]\rA=1\rK=cr\r", "S", "K", "cr"},
      {"last line without end", "[S]\r\nK=last", "S", "K", "last"},
      {"odd bytes elsewhere", "\xFF\0junk\r\n[S]\r\nX=\0\xFF\r\nK=\xFFv\r\n"s, "S", "K", "ÿv"},
      {"value cut at NUL", "[S]\r\nK=ab\0cd\r\n"s, "S", "K", "ab"},
      {"Windows-1252 value", "[S]\r\nK=caff\xE8 \x80\r\n", "S", "K", "caffè €"},
      {"255 buffer gives 254", "[S]\r\nK=" + longValue + "\r\n", "S", "K",
       longValue.substr(0, 254)},
      {"small buffer", "[S]\r\nK=value\r\n", "S", "K", "va", 3},
      {"buffer of one", "[S]\r\nK=value\r\n", "S", "K", "", 1},
      {"no buffer", "[S]\r\nK=value\r\n", "S", "K", "", 0},
      {"cut counts characters", "[S]\r\nK=\xE8\xE8\xE8\r\n", "S", "K", "èè", 3},
      {"very long lines", "[A]\r\n" + longLine + "\r\n[S]\r\nX=" + longLine + "\r\nK=v", "S",
       "K", "v"},
      {"default loses trailing blanks", "[S]\r\n", "S", "K", " d e", 255, " d e  "},
      {"blank default", "[S]\r\n", "S", "K", "", 255, "   "},
      {"default cut to the buffer", "[S]\r\n", "S", "K", "abc", 4, "abcdef"},
      {"byte-order mark before the first section",
       "\xEF\xBB\xBF[Installazione]\r\nTipo=StandAlone\r\n", "Installazione", "Tipo",
       "StandAlone"},
      {"byte-order mark before a first key line", "\xEF\xBB\xBFK=top\r\n[S]\r\n", "S", "K",
       "DEF"},
      {"byte-order mark skipped only at the start", "[S]\r\n\xEF\xBB\xBF[T]\r\nK=v\r\n", "T",
       "K", "DEF"},
  };

  TempFolder folder;
  for (const ReadCase& c : cases) {
    const auto file = folder / "Vordan.INI";
    // Removed before every case, so the missing-file case never sees a file left by the previous
    // one.
    std::filesystem::remove(file);
    if (c.file) writeBytes(file, *c.file);
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.defaultValue, file, c.size),
              c.expected)
        << c.name;
  }
}

TEST(GetPrivateProfileString, UnreadableFileGivesTheDefault) {
  TempFolder folder;
  // Both a directory and a path under a missing folder read as no file at all, so the default
  // comes back.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "DEF", folder.path()), "DEF");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "DEF", folder / "no" / "such.ini"), "DEF");
}

}  // namespace
}  // namespace vordan::settings
