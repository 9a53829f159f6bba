// QryCorsiComp: every activity with the name and address of its site; an activity whose
// site is unknown is still listed, with those two columns empty.
#include "database/queries_comuni.h"
#include "database/schema.h"

namespace vordan::database {

db::QueryDef qryCorsiComp() {
  std::vector<std::string> colonne;
  for (const auto& c : tabella("Corsi").columns) colonne.push_back("Corsi." + c.name);
  colonne.emplace_back("Componenti.Denominazione");
  colonne.emplace_back("Componenti.Indirizzo");
  return vista("QryCorsiComp", colonne,
               "FROM Corsi"
               " LEFT JOIN Componenti ON Componenti.Componente = Corsi.Componente"
               " AND Componenti.Operatore = Corsi.Operatore"
               " AND Componenti.GrupOpe = Corsi.GrupOpe");
}

}  // namespace vordan::database
