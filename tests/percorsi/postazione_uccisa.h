#pragma once
// A workstation that dies in the middle of its work, as a real second process: a forked
// child runs part of a road and is killed (SIGKILL) at a chosen point of it, so nothing of
// its own clean-up runs; the test process then starts the workstations that come after it
// on the same folder.
//
// Fork only with the program closed in the test process (Percorso::esci): the child would
// otherwise share the parent's database handles and locks.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "percorso.h"
#include "processo_ucciso.h"

namespace vordan::percorsi {

// The settings of the demo folder say which kind of workstation the next start is:
// "StandAlone"/"SERVER" or "Multiutenza"/"CLIENT".
void impostaPostazione(Percorso& percorso, const std::string& tipo, const std::string& ruolo);

// The child that runs part of a road and is killed in it (processo_ucciso.h).
using testing::uccidiOra;
using testing::uccisoDurante;

// From now on, in this process, each flush of a file to disk (fsync, fdatasync) first
// asks `quando` with the file's path, and the process is killed before the flush when it
// answers true: the data it wrote sit in the system's cache, the file's flush and what
// would follow it (the rename of a temporary, the end of a transaction) never happen.
// The database engine flushes its journal before it writes into the database and the
// database before it removes the journal, so a kill at the database's flush leaves a
// transaction half-way, its journal behind it. {} removes the hook.
void uccidiAlloScaricoSe(std::function<bool(const std::filesystem::path& file)> quando);

// What interrupted work may leave in `cartella` (not in its sub-folders): journals and super-journals,
// temporaries of the atomic replace, the mark of an import under way (its safety copy
// stays after a whole import, for the next one to replace), a restore's extraction folder
// and copy, a compaction's copy. Names, sorted.
std::vector<std::string> avanziDiLavoro(const std::filesystem::path& cartella);

}  // namespace vordan::percorsi
