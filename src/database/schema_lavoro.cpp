// Work tables: copies of accounting tables that reports, exports and downloads rebuild
// each time they run. Only GiustifCorsiAssoc belongs to the empty database, because the
// stored query QryRiepilogoAssoc reads it; the others are made by their owners and dropped.
#include "database/colonne.h"
#include "database/schema.h"
#include "platform/db/structure.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

db::TableDef senzaColonna(db::TableDef t, std::string_view nome) {
  std::erase_if(t.columns, [&](const db::ColumnDef& c) { return c.name == nome; });
  return t;
}

// Sums of cost shares by dossier and associated item, for the income-statement view.
std::vector<db::ColumnDef> colonneContoEconomico() {
  return {testo("NumPratica", 20), byte("CodDiret"), testo("AnnGest", 4),
          testo("AssocVoceSpesa", 1), testo("Descrizione", 255)};
}

db::TableDef contoEconomico(std::string nome) {
  auto colonne = colonneContoEconomico();
  colonne.push_back(doppio("SommaQQPP"));
  colonne.push_back(doppio("SommaQQPPric"));
  return tabella(std::move(nome), std::move(colonne));
}

db::TableDef contoEconomicoTemp() {
  auto colonne = colonneContoEconomico();
  colonne.push_back(doppio("SOMMA1"));
  colonne.push_back(doppio("SOMMA2"));
  return tabella("StampaContoEconomicoCtemp", std::move(colonne));
}

}  // namespace

db::TableDef copiaStruttura(const db::TableDef& origine, std::string nome) {
  return db::selectIntoStructure(origine, std::move(nome));
}

std::vector<db::TableDef> tabelleLavoroPermanenti() {
  // The structure steps made it as a copy of the cost shares taken before the delegation
  // flag was added; the statement prints refill it with one dossier's shares.
  const auto giustificativi = tabelleGiustificativi();
  return {senzaColonna(
      copiaStruttura(trovaTabella(giustificativi, "GiustifCorsi"), "GiustifCorsiAssoc"),
      "QPdelegata")};
}

std::vector<db::TableDef> tabelleLavoroOccasionali() {
  const auto giustificativi = tabelleGiustificativi();
  const auto& documenti = trovaTabella(giustificativi, "ElencoGiustif");
  const auto& quote = trovaTabella(giustificativi, "GiustifCorsi");
  const auto& sede = trovaTabella(giustificativi, "GiustifSede");
  const auto corsi = tabelleOperatoreCorsi();
  const auto& partner = trovaTabella(corsi, "CorsiPartner");
  const auto riferimento = tabelleRiferimento();
  const auto& sottoVoci = trovaTabella(riferimento, "SottoVociSpesa");

  std::vector<db::TableDef> tabelle;
  for (const char* nome : {"ExportTipoB", "ExportTipoD", "ExportTipoE", "ExportTipoF",
                           "ExportTipoB2", "ExportTipoD2", "ExportTipoE2", "ExportTipoF2"})
    tabelle.push_back(copiaStruttura(documenti, nome));
  for (const char* nome : {"ExportTipoC", "ExportTipoC2"})
    tabelle.push_back(copiaStruttura(quote, nome));
  for (const char* nome : {"ExportTipoG", "ExportTipoH", "ExportTipoG2", "ExportTipoH2"})
    tabelle.push_back(copiaStruttura(sede, nome));
  for (const char* nome :
       {"TempCorsiPartnerNew", "CorsiPartnerDaControllare", "CorsiPartnerDaCancellare"})
    tabelle.push_back(copiaStruttura(partner, nome));
  for (const char* nome :
       {"SottoVociSpesaOriginale", "SottoVociSpesaBackUp", "SottoVociSpesaAssoc"})
    tabelle.push_back(copiaStruttura(sottoVoci, nome));
  tabelle.push_back(contoEconomico("StampaContoEconomicoC"));
  tabelle.push_back(contoEconomico("StampaContoEconomicoCnote"));
  tabelle.push_back(contoEconomicoTemp());
  return tabelle;
}

}  // namespace vordan::database
