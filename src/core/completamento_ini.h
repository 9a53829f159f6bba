#pragma once
// The settings file's section probe and the completions that append the sections an
// older file lacks. The file is replaced in one step through a temporary file beside it;
// the previous content stays in VordanINI.OLD. A completion that cannot replace the file
// (missing, read-only, its folder read-only) raises a RuntimeError naming it (70 for a
// read-only file or folder) and leaves every file as it was.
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
