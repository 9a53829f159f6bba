#pragma once
// The metadata rows and the triggers that keep an enforced relation (structure.h).
// Trigger names are "rel:<relation>:<what>"; a trigger refuses with the message
// "<3200|3201>|<table>", which engine_error.cpp turns into the numbered error.
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/db/session.h"

namespace vordan::db::detail {

std::vector<RelationDef> readRelations(const SessionPtr& session);
void writeRelation(const SessionPtr& session, const RelationDef& relation);
void deleteRelation(const SessionPtr& session, std::string_view name);

void createRelationTriggers(const SessionPtr& session, const RelationDef& relation);
void dropRelationTriggers(const SessionPtr& session, std::string_view name);
// After a table was rebuilt: the triggers of every relation it takes part in, again.
void refreshRelationTriggers(const SessionPtr& session, std::string_view table);

bool inRelation(const RelationDef& relation, std::string_view table, std::string_view column = {});
void renameRelationColumn(const SessionPtr& session, std::string_view table, std::string_view from,
                          std::string_view to);

}  // namespace vordan::db::detail
