#pragma once
// Compaction of a closed database file: its content is exported into a new file in the
// same folder (every table, index, view and trigger, rewritten without free space),
// the copy is opened with the password and checked, and only then renamed over the
// original in one step. Until that rename the original is untouched, so any failure
// leaves it as it was; the temporary file is removed. The file must not be in use:
// the exclusive lock is held throughout (3045 otherwise).
#include <filesystem>
#include <string>

namespace vordan::db {

void compact(const std::filesystem::path& database, const std::string& password);

// Removes the copy (and its journal) that a compaction killed before its rename left beside
// `database`. Call it only while holding the database open: a compaction holds the file
// alone from start to end, so none is running then, and the copy is nobody's.
void removeAbandonedCompaction(const std::filesystem::path& database);

}  // namespace vordan::db
