#pragma once
// Zentri: registers the components listed in Zentri.ini (section DLL, keys File1, File2,
// ...). Each component is moved from the utility's folder into the system folder, loaded,
// and its registration entry point called.
#include <filesystem>
#include <string>

namespace vordan::registrar {

inline constexpr const char* TitoloProgramma = "Zentri";
inline constexpr const char* NomeFileINIZentri = "Zentri.ini";

// The system folder: VORDAN_CARTELLA_SISTEMA, else /usr/local/lib/vordan.
std::filesystem::path cartellaSistema();

// The whole run. Ends through the run time's endProgram when the settings file is
// missing or a registration fails with an error; returns after the last component.
void avviaZentri(const std::filesystem::path& cartellaProgramma,
                 const std::filesystem::path& cartellaSistema);

// Moves the file into the system folder, loads it and calls DllRegisterServer (or
// DllUnregisterServer); true when the entry point exists and answered 0. A missing file
// is reported and skipped; a failed move raises a RuntimeError.
bool AttivaComponente(const std::string& nomeFile, bool registra,
                      const std::filesystem::path& cartellaProgramma,
                      const std::filesystem::path& cartellaSistema);

}  // namespace vordan::registrar
