#pragma once
// How the program ends through its main window: this workstation's work rows go, the
// connections close, and the database file is copied into one of three rotating slots in
// the program folder ("backup.001" .. "backup.003"), a marker "00n.lst" naming the slot
// written last.
#include <filesystem>
#include <optional>
#include <string>

namespace vordan {

// The slot of the next exit copy, from the first file of the folder named like "00?.lst"
// (without regard to case): after slot n comes slot n + 1, after 3 comes 1; no marker, or
// a name that is not one of the three, gives slot 1.
struct TurnoCopiaRiserva {
  std::optional<std::filesystem::path> vecchioSegnaposto;  // a recognised marker, to remove
  std::string copia;                                        // "backup.00n"
  std::string segnaposto;                                   // "00n.lst"
};
TurnoCopiaRiserva ScegliTurnoCopiaRiserva(const std::filesystem::path& cartella);

// The marker's one line.
inline constexpr const char* TestoSegnaposto = "\"ultimo backup\"\r\n";

// The rotating copy of `baseDati` into `cartella`. The old marker goes first; the copy
// replaces its slot only once it is complete, and the new marker is written only after
// it, so a failed copy leaves no marker and every earlier copy whole. A database that
// another connection still holds, or a permission refusal, passes in silence; any other
// failure is reported ("Errore durante la copia di riserva"). Never raises.
void CopiaRiservaUscita(const std::filesystem::path& cartella,
                        const std::filesystem::path& baseDati);

// This workstation's subtotal rows removed and both database handles closed, so the file
// is free. Never raises: a connection already closed or broken does not stop an exit.
void ChiusuraOrdinata();

// The Unload of the main window: ChiusuraOrdinata, the exit copy of gPercorsoDB into the
// program folder, then the end of the program (EndProgram).
[[noreturn]] void UscitaDalProgramma();

}  // namespace vordan
