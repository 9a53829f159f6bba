#pragma once
// The support request's texts: what the form tells of the workstation (operating system,
// browser, memory), the operator line, the subject, and the parameters of the request in
// the order the support service reads them. Plain functions over plain inputs; the three
// readers at the end ask the machine.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/memory_status.h"
#include "platform/system/os_version.h"
#include "server/corpo_richiesta.h"

namespace vordan::server {

// The system's name for the support service: "95", "98", "Me", "NT", "2000", "XP",
// "32s o 3.1x", otherwise "PId=" and the platform id.
std::string NomeSistemaOperativo(long idPiattaforma, long major, long minor);

// Cuts `testo` before the first NUL among its first 255 characters (whole when there is
// none there) and answers it.
std::string TroncaAlNullo(std::string& testo);

// "     WINDOWS <name>   <service pack>" CR LF "     Versione: <major>.<minor>.<build>",
// the build masked to its low twelve bits; "?" and zeros when the system did not answer.
std::string TestoSistemaOperativo(const std::optional<system::OsVersion>& versione);

// "     Internet Explorer ver. <version>", or "     Internet Explorer non trovato" when no
// version was read (the value trimmed of blanks and cut at its first NUL).
std::string TestoBrowser(const std::optional<std::string>& versione);

// Bytes as whole megabytes, halves to the even number. The full 64-bit count: a machine
// with 2 GB or more is shown as it is.
std::uint64_t MegaByte(std::uint64_t byte);

// The four lines of the memory status, each "     <what> = <n>MB", joined by CR LF.
std::string TestoMemoria(const system::MemoryStatus& memoria);

struct Postazione {
  std::string gruppo;
  std::string operatore;
  std::string denominazione;
  std::string sistema;  // TestoSistemaOperativo
  std::string browser;  // TestoBrowser
  std::string memoria;  // TestoMemoria
};
// The text the form shows: "RICHIESTA ASSISTENZA", the operator, the system, the memory.
std::string TestoPostazione(const Postazione& postazione);

// "Vordan (ver. <major>.<minor>.<revision>)", the program's own version.
std::string OggettoRichiesta();

struct DatiAssistenza {
  std::string mittente;
  std::string oggetto;
  Postazione postazione;  // its memory text read at the moment of sending
  std::string telefono;
  std::string riferimento;
  std::string problema;
};
// fr, su, g, c, d, cp (always empty), so, ie, mem, tel, rif, prb, ap ("Vordan").
ParametriRichiesta ParametriAssistenza(const DatiAssistenza& dati);

// The machine's answers, formatted as above.
std::string LeggiSistemaOperativo();
std::string LeggiVersioneInternetExplorer();
std::string LeggiStatoMemoria();

}  // namespace vordan::server
