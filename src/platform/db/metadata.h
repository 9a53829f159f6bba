#pragma once
// The internal tables inside the database, hidden from the table list: the layer's own
// relations (one row per pair of fields) and names and texts of the stored queries, and
// the mark of the start-up checks (maintenance/segno_controlli).
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/session.h"

namespace vordan::db::detail {

inline constexpr std::string_view kRelationsTable = "_Relazioni";
inline constexpr std::string_view kQueriesTable = "_Query";
inline constexpr std::string_view kStartupChecksTable = "_ControlliAvvio";

bool isInternalTable(std::string_view name);
void ensureMetadata(Session& session);

// The name as stored of a schema object of that type ("table", "view", "index",
// "trigger"), found without regard to case.
std::optional<std::string> storedName(const SessionPtr& session, std::string_view type,
                                      std::string_view name);

}  // namespace vordan::db::detail
