#pragma once
// The settings file's section probe and the completions that append the sections an
// older file lacks. The file is rewritten through VordanNEW.INI; the previous content
// stays in VordanINI.OLD.
#include <string>

namespace vordan {

inline constexpr const char* NomeFileINI = "Vordan.INI";
// The administration's extranet, the host of the default addresses the completions write.
inline constexpr const char* HostExtranet = "extranet.regione.example.it";

bool EsisteSezioneINI(const std::string& sezione);
void CompletaINIApprendistato();
void CompletaINIInstallazione();
void CompletaINIVersione320();

}  // namespace vordan
