#pragma once
// The rows of a stored query held in memory with a current position: the share list and
// the summary of the activity form. Columns are found by name; a name the query shows twice
// (two tables' "Descrizione") is found by its qualified name, the first one by the bare name.
#include <map>
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

class RigheQuote {
 public:
  using Riga = std::map<std::string, Variant>;
  void apri(db::Connection& connessione, const std::string& sql, const std::vector<Variant>& p);
  void chiudi() { righe_.clear(); pos_ = 0; }
  bool vuoto() const { return righe_.empty(); }
  int conta() const { return static_cast<int>(righe_.size()); }
  int posizione() const { return pos_; }  // 0-based; conta() when past the last row
  bool eof() const { return pos_ >= conta(); }
  void primo() { pos_ = 0; }
  void ultimo() { pos_ = vuoto() ? 0 : conta() - 1; }
  void successivo() { if (pos_ < conta()) ++pos_; }
  void precedente() { if (pos_ > 0) --pos_; }
  // Moves to the first row from the current one whose CodGiustificativo is `cod`; false
  // (and past the last row) when none.
  bool trova(long cod);
  // The column of the current row; Null when the column does not exist.
  Variant campo(const std::string& nome) const;
  const std::vector<Riga>& righe() const { return righe_; }

 private:
  std::vector<Riga> righe_;
  int pos_ = 0;
};

}  // namespace vordan::shares
