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
  // The copy is shown not to be the one the run wrote (a link, the database's own file,
  // another file), or no sound database of ours: it must never go back. False for every
  // other refusal, whose copy is to be kept: the copy or its mark could not be read or
  // opened for a cause of the folder, the disk or the file's availability (a folder or
  // file that cannot be read, the file held, a journal beside the copy that a reading
  // alone cannot play back, a full disk, memory run out), which names no fault of the copy.
  bool daScartare = false;
};

// The check of the safety copy beside `percorsoDB`. The caller holds the database's
// exclusive lock, so no run writes the copy or its mark meanwhile.
// - First, the copy must be a file of its own: a link under its name (wherever it leads)
//   or the database's file under a second name is refused before anything is read.
// - When the run's mark is there and records the copy's size and digest, the copy must
//   have them: a copy the run did not write (another database of ours included) is refused.
//   One that has them is byte for byte the database as it was before the run, and goes
//   back whatever the engine would say of it (damage already there before the run).
// - Otherwise the copy must open with the program's key and pass the engine's quick check.
//   It is opened for reading alone: nothing is written beside it (no lock file, no journal),
//   so a folder that cannot be written takes no part in the check.
// A mark of an earlier version records neither size nor digest: such a copy cannot be told
// from another database of ours, and only the engine's check applies; so does it for the
// undo at a run's end, whose mark is already gone.
VerificaCopia VerificaCopiaImport(const std::string& percorsoDB);

// The lines that tell the user that the copy is not put back and why, naming the database
// and the copy; each caller adds what is left and what to do.
std::string TestoCopiaRifiutata(const std::string& percorsoDB, const std::string& difetto);

}  // namespace vordan::import
