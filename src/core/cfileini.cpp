/*
 * Implements the settings-file class over the private-profile functions, the check of which values
 * come back unchanged from the file, and the shared instance created on first use.
 */
#include "core/cfileini.h"

#include "core/cartella_programma.h"
#include "core/stato_globale.h"
#include "platform/settings/profile.h"
#include "platform/text/textfile.h"

namespace vordan {

void cFileINI::setNomeFile(const std::string& valore) {
  std::string nome = percorsoLocale(valore);
  // "Vordan" becomes "Vordan.ini", while "Vordan.INI" is kept as written.
  if (nome.find('.') == std::string::npos) nome += ".ini";
  // Backslashes were turned into "/" just above, so both separators count as a folder.
  if (nome.find('/') == std::string::npos) nome = stato().gCartellaProgramma + nome;
  nomeFile_ = nome;
}

std::string cFileINI::Leggi(const std::string& chiave, const std::string& predefinito) const {
  return settings::GetPrivateProfileString(sezione_, chiave, predefinito, nomeFile_);
}

long cFileINI::Scrivi(const std::string& chiave, const std::string& valore) const {
  // The profile writer's success becomes 1 and its failure 0.
  return settings::WritePrivateProfileString(sezione_, chiave, valore, nomeFile_) ? 1 : 0;
}

bool ContenibileNelFileINI(std::string_view valore) {
  if (valore.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  const std::string byte = text::toWindows1252(valore);
  // The round trip through Windows-1252 catches characters that would change, and the byte length
  // there equals the character count.
  return byte.size() <= cFileINI::CaratteriLetti && text::fromWindows1252(byte) == valore;
}

cFileINI& fileINI() {
  auto& ini = stato().gFileINI;
  if (!ini) ini = std::make_unique<cFileINI>();
  return *ini;
}

}  // namespace vordan
