#pragma once
// What the partner and delegation controls share: reading their downloaded file into
// checked lines before anything is written, the line named in a failure, the failure
// message, and where the file goes afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vordan {
class RuntimeError;
}

namespace vordan::dossiers {

// One record line of a downloaded file: its number in the file (from 1), its trimmed text
// and its first fields.
struct RigaScaricata {
  long numero = 0;
  std::string testo;
  std::vector<std::string> campi;
};

// Every line of `file` that is not blank, trimmed and parsed. A line with fewer than
// `campiAttesi` fields, an unclosed field (6) or more fields than a record holds (9) is
// refused with its line named; a missing file raises 53.
std::vector<RigaScaricata> LeggiRigheScaricate(const std::filesystem::path& file,
                                               std::size_t campiAttesi);

// The failure `errore` again, with the line's number and text (cut as every outside text
// in a message) after its description, so that the message says which line was refused.
[[noreturn]] void RilanciaConRiga(const RuntimeError& errore, const RigaScaricata& riga);

// A whole number written in a field (blanks around allowed); anything else, "" included,
// raises 3421 naming `colonna`. The range of its column is the database's to check.
std::int64_t NumeroIntero(std::string_view campo, std::string_view colonna);

// Inside a catch block: "Errore " with the number, CR LF and the description, titled
// "Errore", with the stop icon.
void SegnalaErroreCaricamento();

// Under "DEBUG" the developer may run the failed load again, or give up.
bool RiprovaCaricamento();

// Moves the loaded file into CAR beside it as <nome>.car. A move that fails is reported
// and leaves the file where it is (its rows are loaded: it was not refused); false then.
bool ArchiviaCaricato(const std::filesystem::path& file, const std::string& nome);

// Moves a refused file into CAR as <nome>.bad (nothing to do when it is missing); a move
// that fails is reported.
void ArchiviaScartato(const std::filesystem::path& file, const std::string& nome);

// One control of a downloaded file, as both controls run it: the file found in `cartella`
// without regard to case, read and checked whole, then applied (`applica`, one unit of
// work answering the list to report). A failure is reported and, under "DEBUG", may be
// tried again; given up, the file goes to CAR as .bad and nothing after it runs. Applied,
// the file goes to CAR as .car, the report `nomeReport` is written (removed when the list
// is empty) and `avvisa` tells the user when the list names something. True when the file
// was loaded and filed.
struct ControlloFileScaricato {
  std::string file;        // the downloaded file's name
  std::string archivio;    // its name in CAR, without extension
  std::string nomeReport;  // the report's name in `cartella`
  std::size_t campiAttesi = 0;
  std::function<std::string(const std::vector<RigaScaricata>&)> applica;
  std::function<void(const std::string& elenco)> avvisa;
};
bool EseguiControlloFileScaricato(const std::filesystem::path& cartella,
                                  const ControlloFileScaricato& controllo);

}  // namespace vordan::dossiers
