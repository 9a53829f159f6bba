/*
 * Finds the first staged row an engine copy rejects by running the copy once per row, in file
 * order, inside a transaction left uncommitted, so each row meets the rows before it; it also
 * writes the row note the log puts beside a failure.
 */
#include "import/riga_fallita.h"

#include <vector>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

std::optional<std::int64_t> RigaCheFallisce(db::Connection& connessione, const std::string& tabella,
                                            const std::string& copia) {
  struct Riga {
    std::int64_t id, numero;
  };
  std::vector<Riga> righe;
  {
    db::Statement s = connessione.prepare("SELECT rowid, NUM_RIGA FROM " + tabella +
                                          " WHERE ERRORE IS NULL ORDER BY NUM_RIGA, rowid");
    while (s.step()) righe.push_back({s.column(0).asInteger(), static_cast<std::int64_t>(s.column(1).number())});
  }
  const db::Transaction prova(connessione);  // never committed
  db::Statement una = connessione.prepare(copia + " WHERE " + tabella + ".rowid = ?1");
  for (const Riga& r : righe) {
    try {
      // Only a RuntimeError counts as the row's failure; any other exception leaves the function.
      una.execute({r.id});
    } catch (const RuntimeError&) {
      return r.numero;
    }
  }
  return std::nullopt;
}

std::string PressoRiga(std::int64_t riga, std::string_view tipoRecord) {
  // For example, riga 12 and "B" give " - riga 12 del file, record B".
  return " - riga " + std::to_string(riga) + " del file, record " + std::string(tipoRecord);
}

}  // namespace vordan::import
