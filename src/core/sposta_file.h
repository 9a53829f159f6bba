#pragma once
// File moves and replacements that never leave the target missing or half-written: each
// goes through platform/text/atomic_replace.h (a temporary file beside the target, flushed,
// renamed over it). A read-only target is refused (70).
#include <filesystem>
#include <system_error>

#include "platform/text/atomic_replace.h"

namespace vordan {

// Moves `origine` to `destinazione` when the source exists (creating the target's folder,
// one level, when missing; a file already at the target is replaced); does nothing when
// the source does not exist. Within one file system the move is a rename; across file
// systems the file is copied beside the target, renamed over it, and only then is the
// source removed. Failures raise a RuntimeError to the caller and keep the source.
// `collegamenti` says what a link at the target stands for: Follow puts the file where the
// link leads and the link stays (the database put back where the workstations share it),
// Replace makes the file take the link's place (a name the program gives its own files).
void SpostaFile(const std::filesystem::path& origine, const std::filesystem::path& destinazione,
                text::Links collegamenti);

// The program's error number for a failed file operation: a full disk 61, a denied or
// read-only target 70, a missing path 76, anything else 75.
long NumeroErroreFile(const std::error_code& ec);
// Raises that error for `percorso`: its number, its description and the path.
[[noreturn]] void SollevaErroreFile(const std::error_code& ec, const std::filesystem::path& percorso);
// Removes the file when it is there (a link, not what it leads to); a failure raises the
// program's file error.
void RimuoviSePresente(const std::filesystem::path& percorso);

// Copies `origine` over `destinazione` through a temporary file beside the target and a
// rename, so the target is either the old file or the whole new one. `collegamenti` as for
// SpostaFile: a target reached through a link is replaced where the link leads (Follow), or
// a link at a name of the program's own gives way to the copy (Replace).
void CopiaSostituendo(const std::filesystem::path& origine,
                      const std::filesystem::path& destinazione,
                      text::Links collegamenti);

}  // namespace vordan
