/*
 * Maps an SQLite result code and message onto the layer's numbered DbError. engineError takes the
 * connection's message, or the code's generic text when there is no connection, and dispatches on
 * the primary code. For constraint and generic errors it parses the message to find the subject: a
 * rule and column, a trigger's number and table, or a table or column name. The mapped number and
 * description are then rebuilt with the full extended code attached, which engineFull and other
 * callers can inspect.
 */
#include "platform/db/engine_error.h"

namespace vordan::db::detail {

namespace {

// Returns the text after the first occurrence of prefix anywhere in text. If prefix is absent the
// result is empty, so an unexpected message gives an empty subject.
std::string after(std::string_view text, std::string_view prefix) {
  const auto at = text.find(prefix);
  return at == std::string_view::npos ? std::string() : std::string(text.substr(at + prefix.size()));
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "main.Tabella" -> "Tabella"
std::string withoutSchema(std::string name) {
  if (startsWith(name, "main.")) name.erase(0, 5);
  return name;
}

// A named CHECK constraint of a column ("size:Descrizione") or another rule.
DbError checkError(const std::string& message) {
  // The constraint name splits at its first colon: "size:Descrizione" gives rule "size" and column
  // "Descrizione", hence 3163 naming that column. A name with no colon or an unknown rule becomes
  // 3317 naming the whole constraint.
  const std::string name = after(message, "CHECK constraint failed: ");
  const auto colon = name.find(':');
  if (colon != std::string::npos) {
    const std::string rule = name.substr(0, colon);
    const std::string column = name.substr(colon + 1);
    if (rule == "size") return makeError(errors::FieldTooSmall, column);
    if (rule == "range") return makeError(errors::NumericOverflow, column);
    if (rule == "type") return makeError(errors::ConversionError, column);
    if (rule == "pk") return makeError(errors::NullInPrimaryKey, column);
  }
  return makeError(errors::ValidationRule, name);
}

// A relation trigger raises "<number>|<table>" (relation_triggers.cpp).
DbError triggerError(const std::string& message) {
  const auto bar = message.find('|');
  if (bar != std::string::npos) {
    const std::string number = message.substr(0, bar);
    const std::string table = message.substr(bar + 1);
    if (number == "3200") return makeError(errors::RelatedRecordsExist, table);
    if (number == "3201") return makeError(errors::RelatedRecordRequired, table);
  }
  return makeError(errors::ValidationRule, message);
}

DbError constraintError(int rc, const std::string& message) {
  switch (rc) {
    case SQLITE_CONSTRAINT_CHECK: return checkError(message);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
      // The failed columns that follow "failed: " in the message are appended in parentheses after
      // the fixed description.
      return makeError(errors::DuplicateKey, {}, "(" + after(message, "failed: ") + ")");
    case SQLITE_CONSTRAINT_NOTNULL:
      return makeError(errors::RequiredIsNull, after(message, "NOT NULL constraint failed: "));
    case SQLITE_CONSTRAINT_TRIGGER: return triggerError(message);
    default: return makeError(errors::ValidationRule, message);
  }
}

DbError errorFromMessage(const std::string& message) {
  if (startsWith(message, "no such table: "))
    return makeError(errors::ObjectNotFound, withoutSchema(after(message, "no such table: ")));
  if (startsWith(message, "table ") && message.find(" already exists") != std::string::npos) {
    // In "table \"Clienti\" already exists" the name starts at offset 6 and ends at the phrase.
    // The quotes around it are then dropped, giving Clienti.
    std::string name = message.substr(6, message.find(" already exists") - 6);
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    return makeError(errors::TableExists, name);
  }
  if (startsWith(message, "duplicate column name: "))
    return makeError(errors::FieldDefinedTwice, after(message, "duplicate column name: "));
  return DbError(errors::ProviderError, "Errore della base dati: " + message);
}

}  // namespace

DbError engineError(sqlite3* db, int rc, std::string_view file) {
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const std::string subject(file);
  DbError mapped = [&]() -> DbError {
    // Masking to the low byte reduces an extended code to its primary one: SQLITE_CONSTRAINT_CHECK
    // (275) becomes SQLITE_CONSTRAINT (19).
    switch (rc & 0xff) {
      case SQLITE_CONSTRAINT: return constraintError(rc, message);
      case SQLITE_NOTADB: return makeError(errors::UnrecognizedFormat, subject);
      case SQLITE_CANTOPEN: return makeError(errors::CannotOpen, subject, message);
      case SQLITE_READONLY: return makeError(errors::ReadOnly);
      case SQLITE_BUSY: return makeError(errors::Locked);
      case SQLITE_ERROR: return errorFromMessage(message);
      default: return DbError(errors::ProviderError, "Errore della base dati: " + message);
    }
  }();
  // Keeps the mapped number and description but replaces the 0 that makeError leaves with the
  // original rc, so the extended code survives.
  return DbError(mapped.number(), mapped.description(), rc);
}

void throwEngineError(sqlite3* db, int rc, std::string_view file) {
  throw engineError(db, rc, file);
}

}  // namespace vordan::db::detail
