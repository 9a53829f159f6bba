#pragma once
// The super-journals a transaction over two files (the compaction's) leaves beside the
// database when it is killed: "<file>-mj" and eight hexadecimal digits in the engine's older
// versions, nine in the later ones, of which the seventh is always "9".
#include <filesystem>

namespace vordan {

// Removes them, beside the path given and beside the file it leads to. Only for a caller
// that holds the database alone, after its opening: the opening has played back the
// database's own journal (which needs its super-journal to know it must), and no other
// connection can be writing one.
void RimuoviSuperGiornali(const std::filesystem::path& baseDati);

}  // namespace vordan
