// The CIF (indirect running costs) choice of each dossier, its scratch copy used while the
// operator changes the choice, and the dossiers of temporary associations.
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

std::vector<db::ColumnDef> colonneSceltaPratica() {
  return {richiesta(testo("NumPratica", 20)), richiesta(byte("CodDiret")),
          richiesta(testo("AnnGest", 4)), testo("ForfaitCIF", 1)};
}

db::TableDef convenzioneSceltaCIF() {
  auto colonne = colonneSceltaPratica();
  // Read by the developer chart of the CIF choices (bar dates and row order); the
  // administration's archive carries them, no upgrade step adds them.
  colonne.push_back(dataOra("dataDA"));
  colonne.push_back(dataOra("dataA"));
  colonne.push_back(intero("StatoAvanzamento"));
  colonne.push_back(dataOra("DataAllegAutor"));
  return tabella("ConvenzioneSceltaCIFAnnualita", std::move(colonne), {chiaveID({"NumPratica"})});
}

db::TableDef praticheATS() {
  auto colonne = colonneSceltaPratica();
  colonne.push_back(testo("GrupOpeCapofila", 1));
  colonne.push_back(lungo("OperatoreCapofila"));
  return tabella("PraticheATS", std::move(colonne), {chiaveID({"NumPratica"})});
}

}  // namespace

std::vector<db::TableDef> tabelleSceltaCIF() {
  return {convenzioneSceltaCIF(),
          tabella("VariazioneSceltaCIFAnnualita", colonneSceltaPratica(),
                  {chiaveID({"NumPratica"})}),
          praticheATS()};
}

}  // namespace vordan::database
