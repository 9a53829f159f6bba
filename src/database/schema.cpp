// The current schema put together, and its lookups.
//
// Columns read by the program that no upgrade step creates. A database brought up to date
// by the upgrade steps lacks them; the empty database carries them, nullable, so that the
// statements that name them work:
//   Operatore.SceltaGestioneForfait           Text(1)   one statement of the CIF choice
//   ConvenzioneSceltaCIFAnnualita.dataDA      Date/Time developer chart of the CIF choices
//   ConvenzioneSceltaCIFAnnualita.dataA       Date/Time   "
//   ConvenzioneSceltaCIFAnnualita.StatoAvanzamento Integer "
//   ConvenzioneSceltaCIFAnnualita.DataAllegAutor   Date/Time (the chart's row order)
#include "database/schema.h"

#include <stdexcept>

#include "database/indici_ricerca.h"
#include "database/nomi.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

namespace {

void aggiungi(std::vector<db::TableDef>& tabelle, std::vector<db::TableDef> gruppo) {
  for (auto& t : gruppo) tabelle.push_back(std::move(t));
}

// The look-up indexes go on their tables beside the keys.
void aggiungiIndiciRicerca(std::vector<db::TableDef>& tabelle) {
  for (const IndiceRicerca& indice : indiciRicerca())
    for (auto& t : tabelle)
      if (stessoNome(t.name, indice.tabella)) t.indexes.push_back(definizioneIndice(indice));
}

std::vector<db::TableDef> componiTabelle() {
  std::vector<db::TableDef> tabelle;
  aggiungi(tabelle, tabelleRiferimento());
  aggiungi(tabelle, tabelleOperatoreCorsi());
  aggiungi(tabelle, tabelleGiustificativi());
  aggiungi(tabelle, tabelleTrasmissione());
  aggiungi(tabelle, tabelleSceltaCIF());
  aggiungi(tabelle, tabelleAppoggioImport());
  aggiungi(tabelle, tabelleLavoroPermanenti());
  aggiungiIndiciRicerca(tabelle);
  return tabelle;
}

}  // namespace

const db::TableDef& trovaTabella(const std::vector<db::TableDef>& tabelle, std::string_view nome) {
  for (const auto& t : tabelle)
    if (stessoNome(t.name, nome)) return t;
  throw std::out_of_range("Tabella sconosciuta: " + std::string(nome));
}

const std::vector<db::TableDef>& tabelleCorrenti() {
  static const std::vector<db::TableDef> tabelle = componiTabelle();
  return tabelle;
}

const std::vector<db::RelationDef>& relazioniCorrenti() {
  static const std::vector<db::RelationDef> elenco = relazioni();
  return elenco;
}

const db::TableDef& tabella(std::string_view nome) { return trovaTabella(tabelleCorrenti(), nome); }

const db::RelationDef& relazioneCorrente(std::string_view nome) {
  for (const auto& r : relazioniCorrenti())
    if (stessoNome(r.name, nome)) return r;
  throw std::out_of_range("Relazione sconosciuta: " + std::string(nome));
}

const db::ColumnDef& colonna(std::string_view nomeTabella, std::string_view nomeColonna) {
  const auto& t = tabella(nomeTabella);
  for (const auto& c : t.columns)
    if (stessoNome(c.name, nomeColonna)) return c;
  throw std::out_of_range("Colonna sconosciuta: " + t.name + "." + std::string(nomeColonna));
}

const std::vector<db::TableDef>& tabelleLavoro() {
  static const std::vector<db::TableDef> tabelle = tabelleLavoroOccasionali();
  return tabelle;
}

const db::TableDef& tabellaLavoro(std::string_view nome) {
  return trovaTabella(tabelleLavoro(), nome);
}

}  // namespace vordan::database
