#pragma once
// Before the import's safety copy goes back over the database: is it the copy the import
// wrote, and a sound database of ours? Any file can come to bear the copy's name (a disk
// fault, a folder copied by hand, another installation's database), and putting such a
// file back would throw the database away for it.
#include <string>

namespace vordan::import {

// Why the safety copy beside `percorsoDB` must not go back over it; empty when it may.
// The caller holds the database's exclusive lock, so no run writes the copy or its mark
// meanwhile.
// - When the run's mark is there and records the copy's size and digest, the copy must
//   have them: a copy the run did not write (another database of ours included) is refused.
// - Always, the copy must open with the program's key and pass the engine's quick check.
// A mark of an earlier version records neither size nor digest: such a copy cannot be told
// from another database of ours, and only the second check applies; so does it for the
// undo at a run's end, whose mark is already gone.
std::string DifettoCopiaImport(const std::string& percorsoDB);

// The lines that tell the user that the copy is not put back and why, naming the database
// and the copy; each caller adds what is left and what to do.
std::string TestoCopiaRifiutata(const std::string& percorsoDB, const std::string& difetto);

}  // namespace vordan::import
