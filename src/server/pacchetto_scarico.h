#pragma once
// The reply bundle of the download services: lines that name a file, record lines
// ("#...") copied into the file named last, and empty or "EOF" lines that close it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vordan {

// Whether a bundle may name a file: one of the files the services send (the operator's
// and the dossiers' data files, the reference tables and their markers, the CIF choices,
// the office-check outcomes), compared without regard to case; trailing blanks and dots
// are not part of the name, as on the peers' file system.
bool NomeFilePacchettoAmmesso(std::string_view nome);

// Splits the bundle held in the text file at `percorso` into files of the program folder,
// written as Windows-1252 with CR LF. A bundle that names any file not admitted is refused
// whole before anything is written: RuntimeError 52 naming the file, which the callers
// report as a failed download. So is a bundle that cannot be opened or read to its end,
// with the reading's error: a file is put in place only whole, and the one being written
// when the reading fails is dropped. So is a bundle whose file cannot be written (a full
// disk, a folder or file that refuses it), with the writing's error naming the file: each
// file replaces the old one in one step (atomic_replace.h), so the failing one stays as it
// was, the ones before it are in place whole and the ones after it are not written.
// Otherwise it reports nothing: a record line with no file open is dropped, and a file-name line while a file is open creates nothing (its
// records go on into the open file). The last file is closed at the end even when no
// empty or "EOF" line follows it. Reads line by line, so memory does not grow with the
// bundle.
void ScomponiPacchettoScarico(const std::filesystem::path& percorso);

// Seam for tests: called before each line of the bundle is read (both readings, the names'
// check and the split); an exception it throws is that read's failure. {} removes it.
void impostaGuastoLetturaPacchetto(std::function<void()> guasto);

}  // namespace vordan
