#pragma once
// The rules of the first-run dialogs, apart from their windows: how the chosen database
// path is shown, the checks of the chosen file, the renames of a CLIENT workstation and
// the question that abandons the installation.
#include <string>

namespace vordan {

inline constexpr const char* TitoloControlloDati = "Controllo dati";
// The help file's name in the program folder.
inline constexpr const char* NomeFileAiuto = "Quinterell.hlp";

// What the path box shows of a chosen path, and its tooltip: a path of up to 55
// characters whole with no tooltip; a longer one cut to 55 characters and "...", the
// whole path in the tooltip.
struct PercorsoMostrato {
  std::string testo;
  std::string suggerimento;
};
PercorsoMostrato percorsoDaMostrare(const std::string& percorso);

// The database file's name without its folder.
std::string nomeFileSenzaCartella(const std::string& percorso);

// The refusal of a database path that the settings file cannot hold as it is.
inline constexpr const char* PercorsoNonRegistrabile =
    "Il percorso della base dati contiene caratteri che il file delle impostazioni non può "
    "registrare, oppure è troppo lungo.\r\nSpostare la base dati in una cartella con un nome "
    "composto da lettere, cifre e segni comuni, quindi selezionarla di nuovo.";

// The refusal of a database path that every start would read as another path: the
// start takes "\" for a folder separator.
inline constexpr const char* PercorsoLettoDiverso =
    "Il percorso della base dati contiene il carattere \"\\\", che il programma legge come "
    "separatore di cartelle: ad ogni avvio la base dati non verrebbe trovata.\r\nRinominare la "
    "cartella o il file senza quel carattere, quindi selezionare di nuovo la base dati.";

// The refusals of a database the program could not write where it lies: the engine writes
// beside the file as it saves.
inline constexpr const char* CartellaDiSolaLettura =
    "La cartella della base dati è di sola lettura: il programma non vi può salvare i dati.\r\n"
    "Spostare la base dati in una cartella in cui sia consentito scrivere, oppure ottenere "
    "quel permesso, quindi selezionarla di nuovo.";
inline constexpr const char* FileDiSolaLettura =
    "Il file della base dati è di sola lettura: il programma non vi può salvare i dati.\r\n"
    "Togliere l'attributo di sola lettura, oppure ottenere il permesso di scrivere nel file, "
    "quindi selezionarlo di nuovo.";

// The checks of "Salva" on the chosen database file: the message that refuses it, or ""
// when the file is acceptable.
std::string controllaBaseDatiScelta(const std::string& percorso);

// A CLIENT works on the SERVER's database: its own copy of the database and of the
// operator files get their client names. A source found in any case is renamed; a missing
// source or a target name already taken skips that file (an existing file is never
// replaced) and the next one is tried.
void rinominaFileClient();

// "Si è sicuri di voler interrompere l'installazione?": Yes ends the program, No returns.
void confermaInterruzioneInstallazione();

}  // namespace vordan
