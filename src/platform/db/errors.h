#pragma once
// The errors of the database layer. They carry the numbers the program tests, as the
// Jet engine numbered them, plus the two numbers that only the provider layer above the
// engine raised:
//
//   number       raised when
//   3001         an argument or a filter/find criterion is not valid
//   3010 / 3012  a table / another object (query, relation, index) already exists
//   3021         a recordset has no current record (BOF, EOF, deleted row)
//   3022         a value would duplicate a unique index or primary key
//   3024         the database file does not exist (it is never created by accident)
//   3027         a write meets a read-only database
//   3045         the file is in use: the lock beside it is held by another connection
//                (exclusive opening while anyone is connected, or any opening while
//                someone holds it exclusively)
//   3051         the file or its folder cannot be opened for reading and writing
//   3058         a primary-key column would be Null
//   3078         a statement names a table or query that does not exist
//   3163         a text is longer than its column's size
//   3191         a column name is used twice
//   3200         a row cannot be deleted or its key changed: related rows exist
//   3201         a row needs a related row that does not exist
//   3218         the database stayed locked by another connection beyond the wait
//   3219         the operation is not allowed in the object's state
//   3251         a recordset cannot be updated (no single base table, computed field)
//   3265         a field, column, index, relation or query of that name does not exist
//   3280         a column that is part of an index cannot be dropped
//   3303         a table or column that is part of a relation cannot be dropped
//   3314         a required column would be Null
//   3317         a value breaks another rule of the table
//   3343         the file is not a database of ours, or the password is wrong (the two
//                cannot be told apart on an encrypted file)
//   3349         a number is out of its column type's range
//   3421         a value cannot be converted to its column's type
//   3704         the connection or recordset is closed
//   -2147217864  the row was changed or deleted by another user since it was read
//   -2147467259  any other engine failure (the engine's own message is the description)
#include <string>

#include "platform/text/runtime_error.h"

namespace vordan::db {

namespace errors {
inline constexpr long InvalidArgument = 3001;
inline constexpr long TableExists = 3010;
inline constexpr long ObjectExists = 3012;
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long DuplicateKey = 3022;
inline constexpr long FileNotFound = 3024;
inline constexpr long ReadOnly = 3027;
inline constexpr long FileInUse = 3045;
inline constexpr long CannotOpen = 3051;
inline constexpr long NullInPrimaryKey = 3058;
inline constexpr long ObjectNotFound = 3078;
inline constexpr long FieldTooSmall = 3163;
inline constexpr long FieldDefinedTwice = 3191;
inline constexpr long RelatedRecordsExist = 3200;
inline constexpr long RelatedRecordRequired = 3201;
inline constexpr long Locked = 3218;
inline constexpr long IllegalOperation = 3219;
inline constexpr long NotUpdatable = 3251;
inline constexpr long ItemNotFound = 3265;
inline constexpr long FieldInIndex = 3280;
inline constexpr long InRelationship = 3303;
inline constexpr long RequiredIsNull = 3314;
inline constexpr long ValidationRule = 3317;
inline constexpr long UnrecognizedFormat = 3343;
inline constexpr long NumericOverflow = 3349;
inline constexpr long ConversionError = 3421;
inline constexpr long ObjectClosed = 3704;
inline constexpr long RowChanged = -2147217864;
inline constexpr long ProviderError = -2147467259;
}  // namespace errors

class DbError : public RuntimeError {
 public:
  // `engineCode` is SQLite's extended result code when the engine reported the failure,
  // 0 when the layer itself refused.
  DbError(long number, const std::string& description, int engineCode = 0)
      : RuntimeError(number, description), engineCode_(engineCode) {}
  int engineCode() const { return engineCode_; }
  // The engine found the disk, or the database at its size limit, full.
  bool engineFull() const;

 private:
  int engineCode_;
};

// The error with its standard Italian description; `subject` (a file, table, column or
// index name) is quoted into it where the description names one.
DbError makeError(long number, const std::string& subject = {}, const std::string& detail = {});

}  // namespace vordan::db
