#pragma once
// A fresh encrypted database in a temporary folder, opened, for one test.
#include <filesystem>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/definitions.h"
#include "platform/db/errors.h"
#include "temp_folder.h"

namespace vordan::db::testing {

inline const std::string kPassword = "Pw-8462";

struct DbFixture {
  vordan::testing::TempFolder folder;
  std::filesystem::path file = folder / "Prova.mdb";
  Connection db;

  DbFixture() { db.open(file, kPassword, Mode::Shared, Create::IfMissing); }
};

inline ColumnDef col(std::string name, JetType type, int size = 0, bool required = false) {
  return ColumnDef{std::move(name), type, size, required, std::nullopt};
}

// The number of the DbError that `action` throws; 0 when it throws nothing.
template <typename F>
long errorNumber(F&& action) {
  try {
    action();
  } catch (const DbError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace vordan::db::testing
