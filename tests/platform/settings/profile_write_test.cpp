/*
 * Checks WritePrivateProfileString: edits that keep every other byte of the file, refusal of names
 * and values that would alter its layout, and failure without side effects where the file or
 * folder cannot be written. It also checks that permissions and symbolic links survive. After each
 * write the folder must hold the INI file alone, so no temporary or backup file may remain. Some
 * values are read back through GetPrivateProfileString to check that the two functions agree.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/profile.h"
#include "permessi_proprietario.h"
#include "temp_folder.h"

namespace vordan::settings {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Names come in directory_iterator order, which is unspecified. Callers only compare against a
// single name, so the order never matters.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct WriteCase {
  const char* name;
  // after is the exact byte content expected once the write is done.
  std::optional<std::string> before;  // nothing: the file does not exist
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(WritePrivateProfileString, WritesIntoTheFileLayout) {
  // A replaced line becomes KEY=new with no blanks, keeping the key's existing spelling. A new key
  // goes after the section's last non-blank line. A final line without an end first gets CR LF.
  // Section and key names are trimmed. Added lines always end in CR LF, even in an LF file. Values
  // go out in Windows-1252, with ? for characters outside it, and otherwise exactly as given,
  // quotes and blanks included.
  const std::vector<WriteCase> cases = {
      {"replaced in place keeping the key's spelling",
       "; top\r\n[Sec]\r\n  KEY = old \r\nOther=1\r\n", "sec", "key", "new",
       "; top\r\n[Sec]\r\nKEY=new\r\nOther=1\r\n"},
      {"added after the section's last line, blank lines kept",
       "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "a", "K", "v",
       "[A]\r\nX=1\r\nK=v\r\n\r\n[B]\r\nY=2\r\n"},
      {"added to an empty section", "[A]\r\n\r\n[B]\r\n", "A", "K", "v",
       "[A]\r\nK=v\r\n\r\n[B]\r\n"},
      {"added after a last line without end", "[A]\r\nX=1", "A", "K", "v",
       "[A]\r\nX=1\r\nK=v\r\n"},
      {"section created at the end", "[A]\r\nX=1\r\n", "B", "K", "v",
       "[A]\r\nX=1\r\n[B]\r\nK=v\r\n"},
      {"section created after a last line without end", "[A]\r\nX=1", " B ", " K ", "v",
       "[A]\r\nX=1\r\n[B]\r\nK=v\r\n"},
      {"file created", std::nullopt, "B", "K", "v", "[B]\r\nK=v\r\n"},
      {"empty file", "", "B", "K", "v", "[B]\r\nK=v\r\n"},
      {"first of two sections replaced", "[S]\r\nK=1\r\n[S]\r\nK=2\r\n", "S", "K", "9",
       "[S]\r\nK=9\r\n[S]\r\nK=2\r\n"},
      {"first of two sections extended", "[S]\r\nA=1\r\n[T]\r\n[s]\r\nK=2\r\n", "S", "K", "9",
       "[S]\r\nA=1\r\nK=9\r\n[T]\r\n[s]\r\nK=2\r\n"},
      {"first of two keys replaced", "[S]\r\nk=1\r\nK=2\r\n", "S", "K", "9",
       "[S]\r\nk=9\r\nK=2\r\n"},
      {"comment is not the key", "[S]\r\n;K=c\r\n", "S", "K", "v", "[S]\r\n;K=c\r\nK=v\r\n"},
      {"LF file keeps its line ends", "[S]\nA=1\nK=old\n", "S", "K", "new",
       "[S]\nA=1\nK=new\n"},
      {"LF file gets a CR LF line", "[S]\nA=1\n", "S", "K", "v", "[S]\nA=1\nK=v\r\n"},
      {"odd bytes kept", "\0\xFF top\r\n[S]\r\nX=\xFF\0\r\n"s, "S", "K", "v",
       "\0\xFF top\r\n[S]\r\nX=\xFF\0\r\nK=v\r\n"s},
      {"Windows-1252 value, '?' for the rest", "[S]\r\n", "S", "K", "caffè €Ω",
       "[S]\r\nK=caff\xE8 \x80?\r\n"},
      {"accented section matched", "[CAFF\xC8]\r\n", "caffè", "K", "v",
       "[CAFF\xC8]\r\nK=v\r\n"},
      {"value written as given", "[S]\r\n", "S", "K", " \"q\" ", "[S]\r\nK= \"q\" \r\n"},
      {"empty value", "[S]\r\nK=old\r\n", "S", "K", "", "[S]\r\nK=\r\n"},
      {"byte-order mark kept, first section's key replaced", "\xEF\xBB\xBF[S]\r\nK=old\r\n",
       "S", "K", "new", "\xEF\xBB\xBF[S]\r\nK=new\r\n"},
      {"byte-order mark kept, key added to the first section",
       "\xEF\xBB\xBF[S]\r\nA=1\r\n[T]\r\n", "s", "K", "v",
       "\xEF\xBB\xBF[S]\r\nA=1\r\nK=v\r\n[T]\r\n"},
      {"byte-order mark alone", "\xEF\xBB\xBF", "S", "K", "v", "\xEF\xBB\xBF[S]\r\nK=v\r\n"},
  };

  TempFolder folder;
  const auto file = folder / "Vordan.INI";
  for (const WriteCase& c : cases) {
    // Each case starts from its own before content, or from no file at all.
    fs::remove(file);
    if (c.before) writeBytes(file, *c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.name;
    EXPECT_EQ(readBytes(file), c.after) << c.name;
    // No leftover temporary file may sit beside the INI file.
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"Vordan.INI"}) << c.name;
  }
}

TEST(WritePrivateProfileString, ReadsBackWhatItWrote) {
  TempFolder folder;
  const auto file = folder / "Vordan.INI";
  const std::string longValue(400, 'x');
  // The empty value checks that an empty entry reads back as empty rather than as the default.
  for (const std::string value : {"StandAlone", "C:\\Dati\\Vordan.mdb", "àèìòù €", ""}) {
    ASSERT_TRUE(WritePrivateProfileString("Installazione", "Tipo", value, file));
    EXPECT_EQ(GetPrivateProfileString("installazione", "TIPO", "DEF", file), value);
  }
  ASSERT_TRUE(WritePrivateProfileString("Installazione", "Tipo", longValue, file));
  // The full 400 characters are written, but reading with the default buffer of 255 returns only
  // 254.
  EXPECT_EQ(GetPrivateProfileString("Installazione", "Tipo", "", file), longValue.substr(0, 254));
}

// A name or value that would add lines or keys of its own is refused, not written.
TEST(WritePrivateProfileString, RefusesWhatWouldBreakTheLayout) {
  struct Refused {
    const char* name;
    std::string section, key, value;
  };
  // Refused: line ends or NUL in a value, and in a key an equals sign, a leading ';' or '[', or a
  // line end. A ']' in a section name is refused too, as is a key or section that is empty once
  // blanks are trimmed.
  const std::vector<Refused> cases = {
      {"line end in value", "S", "K", "x\r\n[Installazione]\r\nTipo=y"},
      {"lone LF in value", "S", "K", "x\ny"},
      {"NUL in value", "S", "K", "x\0y"s},
      {"equals in key", "S", "K=J", "v"},
      {"comment key", "S", ";K", "v"},
      {"header key", "S", "[K]", "v"},
      {"line end in key", "S", "K\r\nJ", "v"},
      {"bracket in section", "S]x", "K", "v"},
      {"empty key", "S", " ", "v"},
      {"empty section", "", "K", "v"},
  };
  TempFolder folder;
  const auto file = folder / "Vordan.INI";
  const std::string before = "[S]\r\nK=old\r\n";
  writeBytes(file, before);
  for (const Refused& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.name;
    // Every refusal must leave the file byte for byte as before.
    EXPECT_EQ(readBytes(file), before) << c.name;
  }
}

TEST(WritePrivateProfileString, FailsWhereTheFileCannotBeWritten) {
  TempFolder folder;
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", folder / "missing" / "Vordan.INI"));
  // A missing parent folder is not created.
  EXPECT_FALSE(fs::exists(folder / "missing"));

  // Both a directory path and an empty path fail.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", folder.path()));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", ""));
}

// The owner's permissions bind the test, root included.
TEST(WritePrivateProfileString, FailsInAReadOnlyFolderOrFile) {
  TempFolder folder;
  const testing::SoloPermessiDelProprietario soloProprietario;
  const auto file = folder / "Vordan.INI";
  const std::string before = "[S]\r\nK=old\r\n";
  writeBytes(file, before);

  // The file alone is read-only here: the write fails and the content stays unchanged.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", file));
  EXPECT_EQ(readBytes(file), before);
  // Write access comes back before the next step, so the failures that follow come from the folder
  // alone.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

  // With the folder not writable, both updating the existing file and creating a new one fail.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", file));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", folder / "New.INI"));
  // Full owner access is restored before checking that the file and the folder's contents are
  // unchanged.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"Vordan.INI"});
}

// A file with no write permission bit is read-only for everyone, the superuser included.
TEST(WritePrivateProfileString, RefusesAFileMarkedReadOnlyForEveryUser) {
  TempFolder folder;
  const auto file = folder / "Vordan.INI";
  const std::string before = "[S]\r\nK=old\r\n";
  writeBytes(file, before);
  // No write bit is set for anyone. Replacing a key and adding a new section must both fail.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);

  EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", file));
  EXPECT_FALSE(WritePrivateProfileString("T", "K", "new", file));
  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"Vordan.INI"});
}

TEST(WritePrivateProfileString, KeepsPermissionsAndLinks) {
  TempFolder folder;
  const auto file = folder / "Vordan.INI";
  writeBytes(file, "[S]\r\n");
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, mode);
  const auto link = folder / "link.ini";
  // Writing through the link must update the target while the link stays a link, and the target
  // keeps its mode.
  fs::create_symlink(file, link);

  ASSERT_TRUE(WritePrivateProfileString("S", "K", "v", link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(file), "[S]\r\nK=v\r\n");
  EXPECT_EQ(fs::status(file).permissions(), mode);
}

}  // namespace
}  // namespace vordan::settings
