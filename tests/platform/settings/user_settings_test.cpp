#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <filesystem>

#include "platform/settings/user_settings.h"
#include "temp_folder.h"

namespace vordan::settings {
namespace {

// Every test keeps its settings in a folder of its own, never in the user's.
class UserSettings : public ::testing::Test {
 protected:
  UserSettings() {
    ::setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(folder_.path().string()));
  }

  testing::TempFolder folder_;
};

TEST_F(UserSettings, MissingKeyGivesTheDefault) {
  EXPECT_EQ(GetSetting("FP", "Vordan", "E-Mail"), "");
  EXPECT_EQ(GetSetting("FP", "Vordan", "OptCambia", "1"), "1");
  SaveSetting("FP", "Vordan", "E-Mail", "a@b.it");
  EXPECT_EQ(GetSetting("FP", "Vordan", "OptCambia", "1"), "1");
  EXPECT_EQ(GetSetting("FP", "PWD", "E-Mail", "none"), "none");
  EXPECT_EQ(GetSetting("Other", "Vordan", "E-Mail", "none"), "none");
}

TEST_F(UserSettings, ValuesComeBackAsSaved) {
  for (const std::string value :
       {"mario.rossi@example.it", "", "a, b, c", "@Invalid()", "àèìòù € Ω", "=x;y#z"}) {
    SaveSetting("FP", "Vordan", "E-Mail", value);
    EXPECT_EQ(GetSetting("FP", "Vordan", "E-Mail", "DEF"), value) << value;
  }
  EXPECT_TRUE(std::filesystem::exists(folder_ / "FP" / "FP.ini"));
}

// Names match without regard to case and keep their first spelling.
TEST_F(UserSettings, NamesMatchWithoutRegardToCase) {
  SaveSetting("FP", "PWD", "A5", "secret");
  EXPECT_EQ(GetSetting("FP", "pwd", "a5"), "secret");
  SaveSetting("FP", "Pwd", "a5", "other");
  EXPECT_EQ(GetSetting("FP", "PWD", "A5"), "other");

  QSettings stored(QSettings::IniFormat, QSettings::UserScope, "FP", "FP");
  EXPECT_EQ(stored.childGroups(), QStringList{"PWD"});
  EXPECT_EQ(stored.value("PWD/A5").toString(), "other");
  EXPECT_FALSE(stored.contains("PWD/a5"));
}

TEST_F(UserSettings, HandEditedListReadsWhole) {
  const auto file = folder_ / "FP" / "FP.ini";
  std::filesystem::create_directories(file.parent_path());
  testing::writeBytes(file, "[Vordan]\nE-Mail=a, b\n");
  EXPECT_EQ(GetSetting("FP", "Vordan", "E-Mail"), "a, b");
}

}  // namespace
}  // namespace vordan::settings
