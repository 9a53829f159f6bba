#include "platform/settings/user_settings.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vordan::settings {

namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The settings of one application, in the user's configuration folder: FP/<app>.ini.
class ApplicationSettings {
 public:
  explicit ApplicationSettings(std::string_view appName)
      : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FP"),
                  toQString(appName)) {}

  // Enters the section; sections and keys match without regard to case, and an existing
  // one keeps its spelling.
  void enterSection(std::string_view section) {
    settings_.beginGroup(spelled(settings_.childGroups(), toQString(section)));
  }
  QString keyName(std::string_view key) const {
    return spelled(settings_.childKeys(), toQString(key));
  }
  QSettings& settings() { return settings_; }

 private:
  static QString spelled(const QStringList& existing, const QString& name) {
    for (const QString& candidate : existing) {
      if (candidate.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    }
    return name;
  }

  QSettings settings_;
};

// The stored text; a value edited by hand with commas in it reads as a list and comes
// back whole.
QString storedText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ");
  return value.toString();
}

}  // namespace

std::string GetSetting(std::string_view appName, std::string_view section,
                       std::string_view key, std::string_view defaultValue) {
  ApplicationSettings app(appName);
  app.enterSection(section);
  const QString name = app.keyName(key);
  if (!app.settings().contains(name)) return std::string(defaultValue);
  return storedText(app.settings().value(name)).toStdString();
}

void SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                 std::string_view value) {
  ApplicationSettings app(appName);
  app.enterSection(section);
  app.settings().setValue(app.keyName(key), toQString(value));
  app.settings().sync();
}

}  // namespace vordan::settings
