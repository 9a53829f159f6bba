#pragma once
// What interrupted work leaves behind, dealt with at start-up: the temporary files of
// writers killed half-way, the extraction folder of a restore cut off, a compaction's copy
// never put in place, and the database a restore replaced, kept until a start has opened
// the restored one.
#include <filesystem>
#include <string>

namespace vordan::maintenance {

// Removes from the program folder and the database's folder the temporary files that no
// writer holds any more, the restore's extraction folder and the copy of a compaction
// killed before its rename. Called with the database open: a restore or a compaction
// holds it exclusively, so none is running then. With the database held
// exclusively (`baseDatiEsclusiva`) it also removes the super-journals beside it, which a
// transaction over two files (the compaction's) leaves when it is killed: the opening has
// already played back the database's own journal, and no other connection can be writing.
void PulisciFileAbbandonati(const std::filesystem::path& cartellaProgramma,
                            const std::filesystem::path& baseDati, bool baseDatiEsclusiva);

// The restored database has opened and its structure has been checked: the one it
// replaced is no longer needed.
void ScartaBaseDatiPrimaDelRecupero(const std::filesystem::path& baseDati);

// What to add to the message of a start that could not open the database: where the
// database replaced by the last restore is kept; empty when there is none.
std::string AvvisoBaseDatiPrimaDelRecupero(const std::filesystem::path& baseDati);

}  // namespace vordan::maintenance
