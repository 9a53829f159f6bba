#include "core/cfileini.h"

#include "core/cartella_programma.h"
#include "core/stato_globale.h"
#include "platform/settings/profile.h"

namespace vordan {

void cFileINI::setNomeFile(const std::string& valore) {
  std::string nome = percorsoLocale(valore);
  if (nome.find('.') == std::string::npos) nome += ".ini";
  if (nome.find('/') == std::string::npos) nome = stato().gCartellaProgramma + nome;
  nomeFile_ = nome;
}

std::string cFileINI::Leggi(const std::string& chiave, const std::string& predefinito) const {
  return settings::GetPrivateProfileString(sezione_, chiave, predefinito, nomeFile_);
}

long cFileINI::Scrivi(const std::string& chiave, const std::string& valore) const {
  return settings::WritePrivateProfileString(sezione_, chiave, valore, nomeFile_) ? 1 : 0;
}

cFileINI& fileINI() {
  auto& ini = stato().gFileINI;
  if (!ini) ini = std::make_unique<cFileINI>();
  return *ini;
}

}  // namespace vordan
