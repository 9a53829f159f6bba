#pragma once
// The staged cost shares of a document that are still importable. No step of the import
// asks for it.
#include <cstdint>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// The sum of QuotaParteEuro of the staged shares on the document (its definitive number)
// that carry no error and an activity, the share on line `numRiga` left out; 0 when there
// is none. Database errors reach the caller.
double SommaQuoteParteImportabili(db::Connection& connessione, const std::string& progrGiustificativo,
                                  std::int64_t numRiga);

}  // namespace vordan::import
