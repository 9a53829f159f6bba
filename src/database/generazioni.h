#pragma once
// The generations of the database structure: every structure step of the
// ladder, and what each adds to or changes in the tables, columns, indexes and stored
// queries of the current schema. The steps and the builder of older databases read this
// one definition.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database {

// The structure steps after the 2.6.0 structure, in the order the ladder runs them.
enum class PassoStruttura {
  DB310,          // head-office shares, staging tables, per-workstation subtotals
  DB320,          // accounting regime
  DB330,          // auditor
  Direttiva,      // directive columns
  SottoVoci,      // sub-item columns
  PartnerDelega,  // partners and delegations, with the 3.4.5 null fill
  DB332,          // wider codes of Corsi
  DB334,          // printed final statement
  DB351,          // CIF choice tables
  DB353,          // installation version
  DB355,          // admissibility of documents
  DB356,          // path code and certification of activities
  CorsiCUP,       // CUP data of activities
  IndiciRicerca,  // look-up indexes (database/indici_ricerca)
  Corrente,       // after the last step: the current structure
};

// What a step does to one object of the schema.
struct SegnoStruttura {
  enum class Oggetto { Tabella, Colonna, Indice, Query, Relazione };
  PassoStruttura passo;
  Oggetto oggetto;
  std::string tabella;  // the table (Tabella, Colonna, Indice), the query (Query), the relation
  std::string nome;     // the column or index; empty otherwise
  // Set when the step changes an object that existed before it: its definition before.
  std::optional<db::ColumnDef> colonnaPrima;
  std::optional<db::IndexDef> indicePrima;
  std::optional<std::string> sqlPrima;
};

// Every mark, of every step.
const std::vector<SegnoStruttura>& segniStruttura();

// The text of a stored query as the step `passo` leaves it (the generation a step installs
// when it replaces the query's SQL): the text before the next step that changes it, or
// the current text.
std::string TestoQueryDopo(std::string_view nome, PassoStruttura passo);

// The whole stored query (name, column names, text) as the step `passo` leaves it: what a
// step hands to db::replaceQuery. Throws std::out_of_range for a query unknown to the
// current schema or one that does not exist yet after `passo`.
db::QueryDef QueryDopo(std::string_view nome, PassoStruttura passo);

// The stored query as it stood before step `passo` ran (for DB310: the generation every
// database the ladder meets carries); nullopt when it did not exist yet.
std::optional<db::QueryDef> QueryPrima(std::string_view nome, PassoStruttura passo);

}  // namespace vordan::database
