#pragma once
// Before the import's safety copy goes back over the database: is it the copy the import
// wrote, and a sound database of ours? Any file can come to bear the copy's name (a disk
// fault, a folder copied by hand, another installation's database), and putting such a
// file back would throw the database away for it.
#include <string>

namespace vordan::import {

// What the check found of the safety copy.
struct VerificaCopia {
  // Why the copy must not go back now; empty when it may.
  std::string difetto;
  // The copy is shown not to be the one the run wrote, or no sound database of ours: it
  // must never go back. False for every other refusal, whose copy is to be kept: the copy
  // or its mark could not be read or opened for a cause of the folder, the disk or the
  // file's availability (a folder or file that cannot be read, the file held, a full disk,
  // memory run out), which names no fault of the copy; or the copy has the size and digest
  // the run recorded, so it is byte for byte the database as it was before the run.
  bool daScartare = false;
};

// The check of the safety copy beside `percorsoDB`. The caller holds the database's
// exclusive lock, so no run writes the copy or its mark meanwhile.
// - When the run's mark is there and records the copy's size and digest, the copy must
//   have them: a copy the run did not write (another database of ours included) is refused.
// - Always, the copy must open with the program's key and pass the engine's quick check.
//   It is opened for reading alone: nothing is written beside it (no lock file, no journal),
//   so a folder that cannot be written takes no part in the check.
// A mark of an earlier version records neither size nor digest: such a copy cannot be told
// from another database of ours, and only the second check applies; so does it for the
// undo at a run's end, whose mark is already gone.
VerificaCopia VerificaCopiaImport(const std::string& percorsoDB);

// The lines that tell the user that the copy is not put back and why, naming the database
// and the copy; each caller adds what is left and what to do.
std::string TestoCopiaRifiutata(const std::string& percorsoDB, const std::string& difetto);

}  // namespace vordan::import
