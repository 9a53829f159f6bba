#pragma once
// A core test whose per-user settings (application "FP") live in a folder of its own,
// never in the user's configuration.
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cartella_temporanea.h"
#include "platform/settings/user_settings.h"
#include "temp_folder.h"

namespace vordan::testing {

class ConImpostazioniUtente : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    ::setenv("XDG_CONFIG_HOME", cartellaUtente.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(cartellaUtente.path().string()));
  }

  static constexpr std::string_view Assente = "<assente>";
  static std::string impostazione(std::string_view sezione, std::string_view chiave) {
    return settings::GetSetting("FP", sezione, chiave, Assente);
  }
  static void salvaImpostazione(std::string_view sezione, std::string_view chiave,
                                std::string_view valore) {
    settings::SaveSetting("FP", sezione, chiave, valore);
  }

  TempFolder cartellaUtente;
};

}  // namespace vordan::testing
