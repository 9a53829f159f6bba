#pragma once
// Text reports written for the user (lists of the start-up and download checks) and the
// developer's extra messages.
#include <string>

namespace vordan {

// Writes `testo` into <program folder>/<cartella>/<lista>dd-mm-yyyy-hh-mm-ss.txt (the
// folder created when missing, an older file of that name replaced) and tells the user
// where it is, followed by `messaggio`.
void SalvaTestoSuFile(const std::string& lista, const std::string& cartella,
                      const std::string& testo, const std::string& messaggio);

// Under the command line "DEBUG" only: "MODALITA' DEBUG:" and the text.
void MsgDebug(const std::string& testo);

// The three lines shown when a row changed on another workstation between its reading and
// its writing (OK, no icon, the program's title): the user reopens to see the change.
inline constexpr const char* MsgConflittoSalvataggio =
    "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
    "modificato da un altro utente.\r\nPrendere visione delle variazioni.";
void MostraConflittoSalvataggio();

// True when the program was started with the command line exactly "DEBUG".
bool ModalitaDebug();

// After a failure already told, under "DEBUG" only: asks `domanda` with OK and Cancel; true
// (OK) when the developer wants the failed step run again. Cancel gives the step up, so a
// failure that does not go away cannot hold the program in a loop. False outside "DEBUG",
// where nothing is asked.
bool RiprendiInDebug(const std::string& domanda);

}  // namespace vordan
