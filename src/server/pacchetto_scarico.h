#pragma once
// The reply bundle of the download services: lines that name a file, record lines
// ("#...") copied into the file named last, and empty or "EOF" lines that close it.
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan {

// Whether a bundle may create a file of that name: a plain name in the program folder,
// no folder part and no "." or "..".
bool NomeFilePacchettoAmmesso(std::string_view nome);

// Splits the bundle held in the text file at `percorso` into files of the program folder,
// written as Windows-1252 with CR LF. Reports nothing: an unreadable file yields no files,
// a record line with no file open is dropped, a file-name line while a file is open creates
// nothing (its records go on into the open file), and a name that is not a plain file name
// creates nothing (its records are dropped). The last file is closed at the end even when
// no empty or "EOF" line follows it. Reads line by line, so memory does not grow with the
// bundle.
void ScomponiPacchettoScarico(const std::filesystem::path& percorso);

}  // namespace vordan
