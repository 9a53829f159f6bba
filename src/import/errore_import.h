#pragma once
// What an import trap reads of the failure it caught. The database engine tells a full
// disk (or a database at its size limit) in its own English words; the user is told it as
// the program tells a full disk everywhere else, the safety copy and the log included:
// 61 "Disco pieno", so the message names what to free.
#include "core/errore_intercettato.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

// erroreCorrente(), a full disk reported by the engine becoming 61. Call it inside a catch
// block; the end of the program is rethrown, as erroreCorrente() does.
inline ErroreIntercettato ErroreCorrenteImport() {
  try {
    throw;
  } catch (const db::DbError& e) {
    if (e.engineFull())
      return {vordan::errors::DiskFull, errorDescription(vordan::errors::DiskFull)};
  } catch (...) {
    // Read below, as every other failure is.
  }
  return erroreCorrente();
}

}  // namespace vordan::import
