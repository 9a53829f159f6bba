#pragma once
// How Jet's column types live in SQLite. The declared type keeps the Jet type and size
// (so the structure can be read back), gives SQLite the right affinity, and each column
// carries named CHECK constraints for the rules Jet enforced on writes:
//
//   JetType    declared type    affinity  rules (constraint name -> error)
//   Boolean    BIT              NUMERIC   type:<col> whole number (-1 True, 0 False)
//   Byte       TINYINT          INTEGER   type:<col>, range:<col> 0..255
//   Integer    SMALLINT         INTEGER   type:<col>, range:<col> -32768..32767
//   Long       INT              INTEGER   type:<col>, range:<col> 32-bit
//   Counter    INTEGER PRIMARY KEY AUTOINCREMENT (the table's rowid; one per table)
//   Currency   CURRENCY         NUMERIC   type:<col>, range:<col> +-922337203685477.5807
//   Single     REAL             REAL      type:<col>, range:<col> +-3.402823466e38
//   Double     DOUBLE           REAL      type:<col> finite
//   DateTime   DATETIME         NUMERIC   type:<col> ISO text 'YYYY-MM-DD[ HH:MM[:SS]]'
//   Text(n)    TEXT(n)          TEXT      size:<col> at most n characters; COLLATE NOCASE
//   Memo       LONGTEXT         TEXT      COLLATE NOCASE
//   Binary     BLOB             BLOB
//
// A column of a primary index also carries pk:<col> (not Null). type: failures raise
// 3421, range: 3349, size: 3163, pk: 3058. The rules are plain SQL (jet_checks.h) that
// follow what SQLite's affinity will store (the text '12' is a fine Long), so any tool
// with the password writes rows under the same rules.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/definitions.h"

namespace vordan::db {

inline constexpr int kDefaultTextSize = 255;  // Text declared without a size

std::string declaredType(JetType type, int size);

struct DeclaredType {
  JetType type;
  int size = 0;  // Text only
};
// The Jet type behind a declared type (case-insensitive; also the usual SQL synonyms).
// `rowidAlias`: the column is the table's INTEGER PRIMARY KEY, i.e. a Counter.
std::optional<DeclaredType> jetTypeOf(std::string_view declared, bool rowidAlias = false);

// The column's definition inside CREATE TABLE / ADD COLUMN.
std::string columnDefinitionSql(const ColumnDef& column, bool inPrimaryKey);

}  // namespace vordan::db
