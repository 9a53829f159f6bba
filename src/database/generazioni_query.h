#pragma once
// The generations of the stored queries. Internal to the generations' sources.
#include <vector>

#include "database/generazioni.h"

namespace vordan::database {

// The marks of every step group (tables, columns, indexes, relations), without the queries.
const std::vector<SegnoStruttura>& segniTabelle();

// The marks of the stored queries: a query that a step creates, and for each step that
// replaces a query's text, the text before it. Worked out against the marks of the tables:
// a query that reads a table a step creates comes with that step, and QryCorsiComp, which
// shows every column of Corsi, gets a generation from each step that adds one.
std::vector<SegnoStruttura> segniQuery(const std::vector<SegnoStruttura>& segniTabelle);

}  // namespace vordan::database
