#pragma once
// The schema-editing routines of the structure steps: add a column, change the length of a
// text column, test for a relation or a stored query, drop a table or a stored query, copy
// a table or its rows. They work on the exclusively opened structure connection
// (gDatabaseDAO, or the one passed), which the caller opens and closes. Names are compared
// exactly, letter case included. Also the reader of the user's short-date format.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/variant.h"

namespace vordan {

namespace db {
class Connection;
}

// The column type codes the steps pass (the DAO field types).
namespace tipo_campo {
inline constexpr int SiNo = 1;
inline constexpr int Byte = 2;
inline constexpr int Intero = 3;
inline constexpr int Lungo = 4;
inline constexpr int Doppio = 7;
inline constexpr int DataOra = 8;
inline constexpr int Testo = 10;
}  // namespace tipo_campo

// Adds the column `Name` to the table `TableDef` of `Database`: of type `Type` (a code
// above), with `Size` unless Null, at the 0-based position `OrdinalPosition` unless 0,
// `Required`, and the default `DefaultValue` unless Null (for new rows). A Text column is
// then set to its default (the empty text when Null) in every existing row; a column of
// another type stays Null there. `AllowZeroLength` is accepted for the callers' sake: the
// engine always allows the empty text. The column and its filling are one unit of work.
// 0: created; 1: it existed (with LasciaSeEsiste False the Text filling still runs);
// 2: the table is missing ("Aggiunta campo" message) or a failure ("AddField" message).
std::uint8_t AddField(const std::string& Name, const Variant& Type, const Variant& Size,
                      const Variant& OrdinalPosition, const Variant& Required, const Variant& AllowZeroLength,
                      const Variant& DefaultValue, std::string_view TableDef, db::Connection& Database,
                      bool LasciaSeEsiste);

// Changes the Text column `Field` of `TableDef` from `VecchiaDimensione` characters to
// `NuovaDimensione`, at the 0-based position `OrdinalPosition`, keeping its values; the new
// column is not required and has no default. 0: changed; 1: the column's size is not
// VecchiaDimensione, nothing changed; 2: a failure ("EditFLength" message), nothing changed.
std::uint8_t EditFLength(std::string_view Field, int OrdinalPosition, int VecchiaDimensione,
                         int NuovaDimensione, std::string_view TableDef, db::Connection& Database);

// Whether gDatabaseDAO holds a relation / stored query of that name. A failure shows its
// message and answers False.
bool EsisteRelazione(std::string_view Nome);
bool EsisteQuery(std::string_view Nome);

// Drop the table / stored query of gDatabaseDAO when it exists; errors reach the caller.
void EliminaTabella(std::string_view Nome);
void EliminaQuery(std::string_view Nome);

// Only when `Origine` exists and `Destinazione` does not: a new table `Destinazione` with
// the columns (counters as plain Long; no key, index or default) and rows of `Origine`.
void CopiaTabella(std::string_view Origine, std::string_view Destinazione);

// Replaces the rows of `Destinazione` with those of `Origine`, column by column name, in
// one unit of work; errors reach the caller and leave `Destinazione` as it was.
void CopiaDatiTabella(std::string_view Destinazione, std::string_view Origine);

// The user's short-date format in the Windows notation ("dd/MM/yyyy"); "" when the system
// gives none.
std::string LeggiFormatoDataSistema();

// Where LeggiFormatoDataSistema reads the format, in the C library's notation ("%d/%m/%Y"):
// by default the date format of the user's locale (LC_TIME as the environment sets it).
// Tests put their own source; an empty function restores the default.
void impostaFonteFormatoData(std::function<std::string()> fonte);

}  // namespace vordan
