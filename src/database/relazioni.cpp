// Relations of the current database. Only documents and their cost shares are bound with
// cascades: deleting a document deletes its shares, a change of its key is carried into
// them. The others record how activities join their sites and decoding tables; they
// enforce nothing, so an activity may carry codes that the decoding tables lack.
#include "database/schema_gruppi.h"

namespace vordan::database {

namespace {

// A relation that only records how two tables join: it refuses and cascades nothing.
db::RelationDef relazione(std::string nome, std::string tabella, std::string tabellaEsterna,
                          std::initializer_list<const char*> campi) {
  db::RelationDef r;
  r.enforced = false;
  r.name = std::move(nome);
  r.table = std::move(tabella);
  r.foreignTable = std::move(tabellaEsterna);
  for (const char* campo : campi) r.fields.emplace_back(campo, campo);
  return r;
}

}  // namespace

std::vector<db::RelationDef> relazioni() {
  db::RelationDef documentiQuote =
      relazione("ElencoGiustifGiustifCorsi", "ElencoGiustif", "GiustifCorsi",
                {"GrupOpe", "Operatore", "ProgrGiustificativo", "AnnualitaCif"});
  documentiQuote.enforced = true;
  documentiQuote.cascadeDelete = true;
  documentiQuote.cascadeUpdate = true;
  return {
      std::move(documentiQuote),
      relazione("ComponentiCorsi", "Componenti", "Corsi", {"GrupOpe", "Operatore", "Componente"}),
      relazione("AsseCorsi", "Asse", "Corsi", {"CodAsse", "AnnGest"}),
      relazione("MisuraCorsi", "Misura", "Corsi", {"CodAsse", "CodMisura", "AnnGest"}),
      relazione("AzioneCorsi", "Azione", "Corsi", {"CodAsse", "CodMisura", "CodAzione", "AnnGest"}),
  };
}

}  // namespace vordan::database
