#pragma once
// The small tests the import applies to its file and to single field values: two scans of
// the whole file and the one-value tests of the staging loaders. None shows a message or
// writes the log; a file that cannot be read raises its error to the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// The number of fields of every record line of ctx.PercorsoFileImport against the layout
// ctx.TipoTracciato: "" when all agree, else "Riga num" + the line's number + " " + the
// trimmed line, for the first that does not. Counts the file's lines and records into
// ctx.NumRigheFile and ctx.NumRecordFile (up to the failing line) and sets the expected
// field counts of the context.
std::string NumeroCampiRecord(ContestoImport& ctx);

// Whether every line of the file is empty or begins with "#Z#", "#A#", "#B#", "#E#" or
// "#G#" (the records a file of head-office indirect costs may hold).
bool ControllaTipiRecord(const std::string& percorso);

// Every "/" and "\" becomes "-".
std::string SostituisciSeparatori(std::string_view testo);

// Whether the value suits the kind: "long", "integer", "byte" (whole, not negative, no "," or
// "."; at most 32767 and 255 for the last two), "single", "double" (a number, not negative);
// any other kind accepts every value but Null.
bool ControllaTipoDato(const Variant& valore, std::string_view tipo);

// The whole number a code field of the file spells ("+ 5", "1e3", "0042" alike), read by
// the one rule every loader applies: ControllaTipoDato with the whole-number kind `tipo`
// ("long", "integer", "byte"), then the range of a long. Nothing when the text is no such
// number.
std::optional<std::int64_t> NumeroIntero(std::string_view testo, std::string_view tipo);

// Whether every character is a digit 0 to 9 ("" is).
bool SoloCifre(std::string_view testo);

// The shape of a tax code: 16 characters as a person's, 11 as a company's number.
bool ControllaCodiceFiscale(std::string_view testo);

// Whether the text is a date written dd/mm/yyyy.
bool ControllaFormatoData(std::string_view testo);

// Whether the CIF year is 0 (flat rate) or from 2004 to the current year + 2.
bool ControllaAnnualitaCIF(int anno);

// Whether exactly one document was imported under this number of the file. A failure of
// the database answers false.
bool ContaGiustificativiUT(db::Connection& connessione, const std::string& numero);

// --- Tests of the same kind that no step of the import runs.

// Whether the text is a well-formed e-mail address (the rules of VerificaIndirizzoEMail; the
// empty text is not). Sets gEMailValida to false first and never back to true.
bool ControllaIndirizzoImport(std::string_view indirizzo);

// Whether the text is a payslip month "mm/yyyy": a month from 00 to 12 and a year within
// ten years of the current one.
bool formatoMeseCedolino(std::string_view testo);

// "dd/mm/yyyy" written "mm/dd/yyyy"; a shorter text gives what its pieces hold.
std::string InvertiGiornoMese(std::string_view testo);

// The number written as text, "0" put in front up to 7 characters.
std::string RiempiConZeri(double numero);

// Whether the file's dossier, directive and year name an activity: never looks, answers false.
bool ContaCorsiPratica(const ContestoImport& ctx);

}  // namespace vordan::import
