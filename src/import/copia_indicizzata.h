#pragma once
// A copy of some columns of a table in the connection's TEMP schema, indexed on the columns
// the import looks rows up by. The documents and the activities have no index on the keys
// an import file gives, so a look-up for every staged row would read the whole table each
// time; the copy is made once per check and read by the index. It keeps each row's rowid
// (column `r`), so "the first row found" is the table's own first one, and it is dropped
// when the object goes. Columns keep their table's type and text comparison (without
// regard to case), so a look-up finds what the same query on the table finds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/statement.h"
#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// The condition that narrows a copy of stored rows to those sharing, in one of `colonne`,
// a value with some row of `tabellaAppoggio` (one of the program's own tables), compared as
// the copies' look-ups compare them: without regard to case, a missing value as an empty
// one. A copy whose every look-up asks for one of those columns' values of a staged row
// then costs what the file matches rather than what the database holds, and finds what a
// copy of the whole table would.
std::string CondividonoUnValore(const std::string& tabellaAppoggio, const std::vector<std::string>& colonne);

class CopiaIndicizzata {
 public:
  // How rinfresca treats the condition. A copy whose condition merely narrows the table to
  // the rows its look-ups could ever find (their own conditions repeat the whole key) may
  // hold any other row of the table without changing what they find: its rows are copied
  // again by their row id alone, and a condition that reads other tables is not run
  // again for every row written.
  enum class Rinfresco { SecondoCondizione, PerRiga };
  // What the key's index holds: the key and the rowid, or after them every other column
  // copied too, so a look-up by the key that reads them reads that index alone rather
  // than the index and then the copy (a copy asked for one value per staged row).
  enum class Indice { Chiave, Coprente };

  // `colonne`: the columns copied, the first `chiave` of them indexed (in that order);
  // `condizione`: an optional WHERE over the table, program text with ?n for `parametri`.
  CopiaIndicizzata(db::Connection& connessione, std::string nome, std::string_view tabella,
                   const std::vector<std::string>& colonne, std::size_t chiave, std::string_view condizione = {},
                   const std::vector<Variant>& parametri = {}, Rinfresco rinfresco = Rinfresco::SecondoCondizione,
                   Indice indice = Indice::Chiave);
  ~CopiaIndicizzata();
  CopiaIndicizzata(const CopiaIndicizzata&) = delete;
  CopiaIndicizzata& operator=(const CopiaIndicizzata&) = delete;

  // The copy's qualified name, for the look-ups' SQL.
  const std::string& nome() const { return qualificato_; }

  // A further index on `colonne` (and the rowid `r`), for a look-up by another key.
  void indicizza(const std::string& suffisso, const std::vector<std::string>& colonne) const;
  // That index's name, quoted, for a look-up that must go by it (INDEXED BY).
  std::string indice(const std::string& suffisso) const;

  // The table's row `riga` copied again (or dropped from the copy when the table no longer
  // has it, or it falls outside the condition unless copied PerRiga), for a walk that writes the table while it
  // looks rows up in the copy: a row it added or changed is found by the later look-ups.
  void rinfresca(std::int64_t riga) const;
  // A row the table has just been given (a new row id, so not in the copy yet): copied as
  // rinfresca copies it, without first looking for it in the copy.
  void aggiungi(std::int64_t riga) const;

 private:
  db::Connection& connessione_;
  std::string nome_, qualificato_;
  // The copy's statement of the rows, without its WHERE, and its condition with the values.
  std::string copia_, condizione_;
  std::vector<Variant> parametri_;
  Rinfresco rinfresco_;
  // rinfresca's two statements, prepared at its first call: a walk calls it for every row.
  mutable std::optional<db::Statement> togli_, rimetti_;
  void rimetti(std::int64_t riga) const;
};

}  // namespace vordan::import
