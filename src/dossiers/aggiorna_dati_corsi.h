#pragma once
// The course-data refresh of dossiers already in the database: which dossiers it works
// on, and how the two files of one dossier's reply (CodiciPercorsoRapporto.txt and
// CodiceCUP.txt) go into Corsi.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// The working list: the dossiers without path code when there is one, else every dossier
// of Corsi (the lists ElencaPraticheSenzaPercorso left in the working state), up to the
// first empty entry. Every one is refreshed: a success is never told for a partial run.
std::vector<std::string> PraticheDaAggiornare();

inline constexpr const char* FilePercorsoRapporto = "CodiciPercorsoRapporto.txt";
inline constexpr const char* FileCodiceCUP = "CodiceCUP.txt";

// Writes path code and relationship type, then CUP code and operation, of the activities
// the two files of `cartella` name (an activity not in Corsi changes nothing), all in one
// transaction, and deletes the two files. False, with nothing written and nothing
// deleted, when either file is missing. A line the columns cannot take (an activity, path
// code or operation that is no whole number, a text too long) raises a RuntimeError
// naming it, with Corsi left as it was and the files in place.
bool CaricaDatiCorsiAggiornati(db::Connection& connessione, const std::filesystem::path& cartella);

// Removes what an earlier reply may have left of the two files, so that a reply that
// lacks one is never completed with another dossier's data.
void RimuoviDatiCorsiPrecedenti(const std::filesystem::path& cartella);

// In a dossier where some activity has a relationship type, the activities with an empty
// one get 'ZZ' and path code 0 (Null ones are left alone).
void SegnaRapportiVuoti(db::Connection& connessione);

}  // namespace vordan::dossiers
