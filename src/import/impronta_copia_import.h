#pragma once
// What the import's safety copy is when it has just been written: its size and its SHA-256
// digest. The mark of a run under way carries them, so that whoever puts the copy back can
// tell the file the run wrote from any other that has come to bear its name (a disk fault,
// a folder copied by hand, another installation's database).
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace vordan::import {

struct ImprontaCopia {
  std::uintmax_t dimensione = 0;
  std::string sha256;  // 64 lower-case hexadecimal digits
  bool operator==(const ImprontaCopia&) const = default;
};

// The file's size and digest as it reads now; `errore` set when it cannot be read whole.
ImprontaCopia LeggiImpronta(const std::string& percorso, std::error_code& errore);

// The text of the mark: the line every version writes, then the copy's size and digest.
std::string TestoSegnoImport(const ImprontaCopia& impronta);

// The copy's size and digest that a mark's text records; nothing for a mark that records
// none (the first line only, as earlier versions wrote it) or whose record is not whole.
std::optional<ImprontaCopia> ImprontaDelSegno(const std::string& testo);

}  // namespace vordan::import
