#pragma once
// The record line format that every downloaded file, reference-table file and the
// transmission file are written in (#f0#,#f1#,...,#fn#, at most 51 fields, no escaping),
// and the small text routines that go with reading and naming those files.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vordan {

inline constexpr std::size_t NumeroCampiRecord = 51;
using CampiRecord = std::array<std::string, NumeroCampiRecord>;

// Splits a record line into `campi`: every slot is emptied first (keeping its capacity),
// then fields 0, 1, ... are filled. The first character is skipped unread, and after each
// field the closing "#" and the next two characters are stepped over unexamined.
// A non-empty field number 51 or higher raises run-time error 9; a last field without its
// closing "#" raises error 6 with that field holding the rest of the line. Either way the
// slots filled before the error keep their values.
void ScomponiRecord(std::string_view riga, CampiRecord& campi);
// The same into the shared gCampiRecord.
void ScomponiRecord(std::string_view riga);

// The piece number `posizione` (from 1) of a text cut after every `separatore`; a position
// below 1 or beyond the pieces gives the last piece; an empty text gives "". A separator at
// the very end closes the last piece and starts none.
std::string EstraiCampoSeparato(std::string_view testo, char separatore, long posizione);

// Element `indice` (from 0) of the text split at every `separatore`, without leading and
// trailing blanks; an empty text gives "", an index outside the elements raises error 9.
std::string EstraiElemento(std::string_view testo, std::string_view separatore, int indice);

// Puts `riempitivo` in front of the text while it is shorter than `lunghezza` characters
// (so a filler of several characters may overshoot). An empty filler raises error 5.
std::string RiempiStringa(std::string_view testo, int lunghezza, std::string_view riempitivo);

// The text without its leading "0" characters ("000" gives "").
std::string TogliZeriIniziali(std::string_view testo);

// Every "\" and "/" becomes "-", so that a dossier number can be part of a file name.
std::string SostituisciBarre(std::string_view testo);

// dd/mm/yyyy to dd-mon-yyyy with the English month abbreviation in lower case
// (05/03/2004 gives 05-mar-2004); a month outside 01..12 leaves the name empty.
std::string ConvertiDataMese(std::string_view data);

// The date and time stamp of file names: ddmmyyyy_hhmmss from the program's clock.
std::string CreaMarcaTemporale();

}  // namespace vordan
