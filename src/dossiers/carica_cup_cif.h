#pragma once
// The two small files of a dossier download that complete the activities just loaded:
// CodiceCUP.txt (operation and CUP code of each activity) and OperForfaitCIF.txt (the
// operator's flat-rate CIF choice). Each loader reports its own failure with a message
// (a refused line named after the description: "Riga <number>: <text>") and answers
// whether its file was loaded; the download goes on with its next step
// whatever happened.
#include <filesystem>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// Writes IdOperazione, denOperazione and CodiceCUP (fields 2, 3 and 4) into the activity of
// Corsi whose IdAttivita is field 0; lines of activities Corsi does not hold are skipped.
// The whole file in one transaction: after a failure (shown as "Errore " with its number,
// CR LF and its description) Corsi is as it was and the file stays; after a load the file
// is deleted.
bool CaricaCodiceCUP(db::Connection& connessione, const std::filesystem::path& file);

// Fills Operatore.ForfaitCIF of the table's first row with the first non-empty choice
// (field 2) when it holds none; a line whose choice differs from the stored one earns the
// incoherence notice and changes nothing. One transaction; the notices are shown after
// it is committed. The file then goes to CAR/OperForfaitCIF.car beside it, or to
// CAR/OperForfaitCIF.bad after a failure (with Operatore as it was).
// The list of dossiers of another lead operator applies the first line only, and a file
// without any line is then a failure like any other.
enum class RigheSceltaCIF { Tutte, Prima };
bool CaricaOperForfaitCIF(db::Connection& connessione, const std::filesystem::path& file,
                          RigheSceltaCIF righe = RigheSceltaCIF::Tutte);

// The same on the files of the program folder, found without regard to case.
bool CaricaCodiceCUP(db::Connection& connessione);
bool CaricaOperForfaitCIF(db::Connection& connessione);

}  // namespace vordan::dossiers
