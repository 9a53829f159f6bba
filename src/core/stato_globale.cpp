/*
 * Holds the process-wide working state in a function-local static and hands out its two database
 * connections, each created on first request. resetStato and resetStatoCerca replace the whole
 * state, or only its picker part, with default-constructed values.
 */
#include "core/stato_globale.h"

#include "core/cfileini.h"
#include "platform/db/connection.h"

namespace vordan {

StatoGlobale::StatoGlobale() = default;
StatoGlobale::~StatoGlobale() = default;
StatoGlobale::StatoGlobale(StatoGlobale&&) noexcept = default;
StatoGlobale& StatoGlobale::operator=(StatoGlobale&&) noexcept = default;

StatoGlobale& stato() {
  static StatoGlobale instance;
  return instance;
}

db::Connection& connessione() {
  auto& c = stato().gConnessione;
  if (!c) c = std::make_unique<db::Connection>();
  return *c;
}

db::Connection& databaseDAO() {
  auto& c = stato().gDatabaseDAO;
  if (!c) c = std::make_unique<db::Connection>();
  return *c;
}

void resetStato() { stato() = StatoGlobale{}; }

StatoCerca& statoCerca() { return stato().cerca; }
void resetStatoCerca() { stato().cerca = StatoCerca{}; }

}  // namespace vordan
