#pragma once
// Names of tables, columns and queries are compared as Jet compared them: without regard
// to the case of ASCII letters.
#include <string_view>

#include "platform/db/structure.h"

namespace vordan::database {

inline bool stessoNome(std::string_view a, std::string_view b) { return db::sameName(a, b); }

}  // namespace vordan::database
