#pragma once
// Per-user settings (GetSetting / SaveSetting) of an application, kept by QSettings under
// the organisation "FP": one INI file per application in the user's configuration folder
// (FP/<appName>.ini), a group per section. Section and key names match without regard
// to case and an existing name keeps its first spelling.
#include <string>
#include <string_view>

namespace vordan::settings {

std::string GetSetting(std::string_view appName, std::string_view section,
                       std::string_view key, std::string_view defaultValue = "");
void SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                 std::string_view value);

}  // namespace vordan::settings
