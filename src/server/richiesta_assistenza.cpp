#include "server/richiesta_assistenza.h"

#include "core/caratteri_utf8.h"
#include "platform/system/registry.h"
#include "platform/text/trim.h"
#include "versione.h"

namespace vordan::server {

namespace {

constexpr const char* Rientro = "     ";
constexpr std::uint64_t UnMegaByte = 1024 * 1024;

}  // namespace

std::string NomeSistemaOperativo(long idPiattaforma, long major, long minor) {
  if (idPiattaforma == 0) return "32s o 3.1x";
  if (idPiattaforma == 1 && major == 4) {
    if (minor == 0) return "95";
    if (minor == 10) return "98";
    if (minor == 90) return "Me";
  }
  if (idPiattaforma == 2) {
    if (major == 3 || major == 4) return "NT";
    if (major == 5 && minor == 0) return "2000";
    if (major == 5 && minor == 1) return "XP";
  }
  return "PId=" + std::to_string(idPiattaforma);
}

std::string TroncaAlNullo(std::string& testo) {
  const std::size_t limite = utf8::byteOffset(testo, 255);
  const std::size_t nullo = testo.find('\0');
  if (nullo != std::string::npos && nullo < limite) testo.erase(nullo);
  return testo;
}

std::string TestoSistemaOperativo(const std::optional<system::OsVersion>& versione) {
  const system::OsVersion v = versione.value_or(system::OsVersion{});
  std::string servicePack = v.servicePack;
  const std::string nome =
      versione ? NomeSistemaOperativo(v.platformId, v.major, v.minor) : std::string("?");
  return std::string(Rientro) + "WINDOWS " + nome + "   " + TroncaAlNullo(servicePack) + "\r\n" +
         Rientro + "Versione: " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
         std::to_string(v.build & 4095);
}

std::string TestoBrowser(const std::optional<std::string>& versione) {
  std::string letta(text::trimBlanks(versione.value_or("")));
  TroncaAlNullo(letta);
  if (letta.empty()) return std::string(Rientro) + "Internet Explorer non trovato";
  return std::string(Rientro) + "Internet Explorer ver. " + letta;
}

std::uint64_t MegaByte(std::uint64_t byte) {
  const std::uint64_t interi = byte / UnMegaByte;
  const std::uint64_t resto = byte % UnMegaByte;
  const std::uint64_t meta = UnMegaByte / 2;
  if (resto > meta || (resto == meta && interi % 2 == 1)) return interi + 1;
  return interi;
}

std::string TestoMemoria(const system::MemoryStatus& memoria) {
  const auto riga = [](const char* cosa, std::uint64_t byte) {
    return std::string(Rientro) + cosa + " = " + std::to_string(MegaByte(byte)) + "MB";
  };
  return riga("Total RAM", memoria.totalPhysical) + "\r\n" +
         riga("Available RAM", memoria.availablePhysical) + "\r\n" +
         riga("Total Virtual Memory", memoria.totalPaging) + "\r\n" +
         riga("Available Virtual Memory", memoria.availablePaging);
}

std::string TestoPostazione(const Postazione& p) {
  return "RICHIESTA ASSISTENZA\r\n\r\nOperatore: " + p.gruppo + " - " + p.operatore + "    " +
         p.denominazione + "\r\n\r\nSistema Operativo: \r\n" + p.sistema + "\r\n" + p.browser +
         "\r\n\r\nStato della Memoria:\r\n" + p.memoria;
}

std::string OggettoRichiesta() {
  return "Vordan (ver. " + std::to_string(versione::Major) + "." +
         std::to_string(versione::Minor) + "." + std::to_string(versione::Revision) + ")";
}

ParametriRichiesta ParametriAssistenza(const DatiAssistenza& d) {
  const Postazione& p = d.postazione;
  return {{"fr", d.mittente},     {"su", d.oggetto},     {"g", p.gruppo},
          {"c", p.operatore},     {"d", p.denominazione}, {"cp", ""},
          {"so", p.sistema},      {"ie", p.browser},      {"mem", p.memoria},
          {"tel", d.telefono},    {"rif", d.riferimento}, {"prb", d.problema},
          {"ap", "Vordan"}};
}

std::string LeggiSistemaOperativo() { return TestoSistemaOperativo(system::osVersion()); }

std::string LeggiVersioneInternetExplorer() {
  return TestoBrowser(system::registryValue(system::RegistryRoot::LocalMachine,
                                            "SOFTWARE\\Microsoft\\Internet Explorer", "Version"));
}

std::string LeggiStatoMemoria() {
  return TestoMemoria(system::memoryStatus().value_or(system::MemoryStatus{}));
}

}  // namespace vordan::server
