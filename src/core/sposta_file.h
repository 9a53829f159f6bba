#pragma once
// File moves and replacements that never leave the target missing or half-written.
#include <filesystem>

namespace vordan {

// Moves `origine` to `destinazione` when the source exists (creating the target's folder,
// one level, when missing; a file already at the target is replaced); does nothing when
// the source does not exist. Failures raise a RuntimeError to the caller.
void SpostaFile(const std::filesystem::path& origine, const std::filesystem::path& destinazione);

// Copies `origine` over `destinazione` through a temporary file beside the target and a
// rename, so the target is either the old file or the whole new one.
void CopiaSostituendo(const std::filesystem::path& origine,
                      const std::filesystem::path& destinazione);

// Renames `origine` over `destinazione` in one step; on failure the source is removed
// and a RuntimeError raised, the target untouched.
void RinominaSostituendo(const std::filesystem::path& origine,
                         const std::filesystem::path& destinazione);

}  // namespace vordan
