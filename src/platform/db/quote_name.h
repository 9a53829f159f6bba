#pragma once
// A table or column name written into SQL text: quoted, inner quotes doubled. Only the
// program's own names go into SQL this way; values always go in as bound parameters.
#include <string>
#include <string_view>

namespace vordan::db {

std::string quoteName(std::string_view name);

}  // namespace vordan::db
