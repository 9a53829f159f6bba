#pragma once
// Building a stored query from its select list. Internal to the query sources.
#include <string>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database {

// The view's column names for a select list of "Table.Col" references: a column keeps its
// bare name unless another reference of the list has the same column name (compared
// without regard to case); then both are named "Table.Col".
std::vector<std::string> nomiColonneVista(const std::vector<std::string>& riferimenti);

// A view named `nome` selecting `riferimenti` (each aliased to its column name) followed
// by `sorgente` (the FROM clause and what follows it).
db::QueryDef vista(std::string nome, const std::vector<std::string>& riferimenti,
                   const std::string& sorgente);

// The stored queries by family.
db::QueryDef qryTipoGiustificativi();
db::QueryDef qryRiepilogo();
db::QueryDef qryRiepilogoR();
db::QueryDef qryRiepilogoAssoc();
db::QueryDef qryRiepilogoCIFSede();
db::QueryDef qrySubTotaliQP();
db::QueryDef qryCorsiComp();

}  // namespace vordan::database
