// The import's staging tables: one row per record line of an import file. The loaders,
// checks and commit of the import rely on the column order. Nothing is required, amounts
// start at 0, a row is not importable until the checks say so, and there is no index.
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

// The operator group as the import file gives it. The structure step that adds it gives it
// no size of its own, so the default text width holds whatever the file carries, and the
// import checks, not the insert, refuse a wrong value.
constexpr int kGrupOpeImport = 50;

void aggiungi(std::vector<db::ColumnDef>& colonne, std::vector<db::ColumnDef> altre) {
  for (auto& c : altre) colonne.push_back(std::move(c));
}

std::vector<db::ColumnDef> chiaveFile() {
  return {testo("GrupOpe_UT", kGrupOpeImport), lungo("Operatore_UT"),
          testo("ProgrGiustificativo_UT", 6)};
}

std::vector<db::ColumnDef> chiaveInstallazione() {
  return {testo("GrupOpe_VD", 1), lungo("Operatore_VD"), testo("ProgrGiustificativo_VD", 6)};
}

std::vector<db::ColumnDef> esitoControlli() {
  return {siNo("IMPORTABILE"), testo("ERRORE", 200)};
}

std::vector<db::ColumnDef> partner() {
  return {testo("PartnerCodFiscale", 16), testo("PartnerDenom", 80)};
}

// A document as the import file describes it, from the file's key to the line number:
// the part that documents and credit notes share.
std::vector<db::ColumnDef> documentoFinoARiga() {
  auto colonne = chiaveFile();
  aggiungi(colonne,
           {byte("TipoGiustif"), testo("Descrizione", 200), testo("NumFattura", 20),
            dataOra("Data"), testo("Riferimento", 200), testo("Riferimento_CodFisc", 16),
            dataOra("DataQuietanza"), importo("ImponibileTot"), importo("ImponibileTotEuro"),
            importo("IVATot"), importo("IVATotEuro"), importo("AltriOneri"),
            importo("AltriOneriEuro"), importo("ImportoTotale"), importo("ImportoTotaleEuro"),
            importo("ImportoParziale"), importo("ImportoParzialeEuro"), lungo("CodPag"),
            testo("AltroPag", 10), predefinito(lungo("NUM_RIGA"), "0")});
  return colonne;
}

db::TableDef elencoGiustifProvvi() {
  auto colonne = documentoFinoARiga();
  aggiungi(colonne, esitoControlli());
  aggiungi(colonne, chiaveInstallazione());
  colonne.push_back(testo("AnnualitaCif", 4));
  aggiungi(colonne, partner());
  return tabella("ElencoGiustif_PROVVI", std::move(colonne));
}

db::TableDef noteAccreditoProvvi() {
  auto colonne = documentoFinoARiga();
  aggiungi(colonne, chiaveInstallazione());
  aggiungi(colonne, {testo("NumFatturaAcc", 20), dataOra("DataFatturaAcc"),
                     testo("CodFiscFatturaAcc", 16)});
  aggiungi(colonne, esitoControlli());
  aggiungi(colonne, partner());
  return tabella("NoteAccredito_PROVVI", std::move(colonne));
}

db::TableDef giustifCorsiProvvi() {
  auto colonne = chiaveFile();
  aggiungi(colonne, {testo("GrupOpe_Att", 1), lungo("Operatore_Att"), testo("ProgrAttivita", 11),
                     testo("AnnoInizio", 4), intero("ProgrAccorp"), testo("AnnGest", 4),
                     lungo("IDAttivita"), testo("CodVoceSpesa", 1), byte("CodSottoVoceSpesa"),
                     importo("QuotaParte"), importo("QuotaParteEuro"),
                     predefinito(lungo("NUM_RIGA"), "0")});
  aggiungi(colonne, esitoControlli());
  aggiungi(colonne, chiaveInstallazione());
  aggiungi(colonne, {testo("AnnualitaCif", 4), testo("QPdelegata", 1)});
  return tabella("GiustifCorsi_PROVVI", std::move(colonne));
}

db::TableDef giustifSedeProvvi() {
  std::vector<db::ColumnDef> colonne = {testo("GrupOpe_UT", 1), lungo("Operatore_UT"),
                                        testo("ProgrGiustificativo_UT", 6),
                                        testo("CodVoceSpesa", 1), byte("CodSottoVoceSpesa"),
                                        importo("QuotaParteEuro"), lungo("NUM_RIGA")};
  aggiungi(colonne, chiaveInstallazione());
  aggiungi(colonne, esitoControlli());
  colonne.push_back(testo("AnnualitaCif", 4));
  return tabella("GiustifSede_PROVVI", std::move(colonne));
}

}  // namespace

std::vector<db::TableDef> tabelleAppoggioImport() {
  return {elencoGiustifProvvi(), noteAccreditoProvvi(), giustifCorsiProvvi(),
          giustifSedeProvvi()};
}

}  // namespace vordan::database
