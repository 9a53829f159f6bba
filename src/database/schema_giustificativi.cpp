// Expense documents, their cost shares on activities, the head-office CIF shares, the
// per-workstation subtotals and the per-activity totals prepared for printing.
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

// AnnualitaCif is in the key, so one document progressive can appear once per CIF year. The three
// _UT columns match the first three key columns and can name another document; the default 'N' is
// an SQL literal with its quotes.
db::TableDef elencoGiustif() {
  return tabella(
      "ElencoGiustif",
      {testo("GrupOpe", 1),
       lungo("Operatore"),
       testo("ProgrGiustificativo", 6),
       byte("TipoGiustif"),
       testo("Descrizione", 200),
       testo("NumFattura", 20),
       dataOra("Data"),
       testo("Riferimento", 200),
       testo("Riferimento_CodFisc", 16),
       dataOra("DataQuietanza"),
       importo("ImponibileTot"),
       importo("ImponibileTotEuro"),
       importo("IVATot"),
       importo("IVATotEuro"),
       importo("AltriOneri"),
       importo("AltriOneriEuro"),
       importo("ImportoTotale"),
       importo("ImportoTotaleEuro"),
       importo("ImportoParziale"),
       importo("ImportoParzialeEuro"),
       lungo("CodPag"),
       testo("AltroPag", 10),
       testo("GrupOpe_UT", 1),
       lungo("Operatore_UT"),
       testo("ProgrGiustificativo_UT", 6),
       testo("NumFatturaAcc", 20),
       dataOra("DataFatturaAcc"),
       testo("CodFiscFatturaAcc", 16),
       predefinito(testo("CostoIndirettoFunzionamento", 1), "'N'"),
       siNo("DocumentoVidimato"),
       testo("AnnualitaCif", 4),
       testo("PartnerCodFiscale", 16),
       testo("PartnerDenom", 80),
       testo("Ammissibile", 1),
       testo("AmmissibileNote", 255),
       testo("Verificato", 1)},
      {chiavePrimaryKey({"GrupOpe", "Operatore", "ProgrGiustificativo", "AnnualitaCif"})});
}

// The first three key columns and AnnualitaCif match the key of ElencoGiustif; the rest place one
// share per activity, item and sub-item. The counter CodGiustificativo is outside the key.
db::TableDef giustifCorsi() {
  return tabella("GiustifCorsi",
                 {testo("GrupOpe", 1), lungo("Operatore"), testo("ProgrGiustificativo", 6),
                  lungo("IdAttivita"), testo("CodVoceSpesa", 1), byte("CodSottoVoceSpesa"),
                  contatore("CodGiustificativo"), doppio("PercAttribuzione"),
                  doppio("QuotaParte"), doppio("QuotaParteEuro"),
                  doppio("RiconosciutoQuotaParte"), intero("TotDocumentiCif"), siNo("TXconR1"),
                  testo("AnnualitaCif", 4), testo("RevisoreRichiesto", 1),
                  testo("ConsuntivoStampato", 1), testo("QPdelegata", 1)},
                 {chiavePrimaryKey({"GrupOpe", "Operatore", "ProgrGiustificativo", "IdAttivita",
                                    "CodVoceSpesa", "CodSottoVoceSpesa", "AnnualitaCif"})});
}

// No IdAttivita: a head-office share goes to an item and sub-item of the document. Contatore is
// the column the start-up verifier adds to older databases.
db::TableDef giustifSede() {
  return tabella("GiustifSede",
                 {richiesta(testo("GrupOpe", 1)), richiesta(lungo("Operatore")),
                  richiesta(testo("ProgrGiustificativo", 6)), richiesta(testo("CodVoceSpesa", 1)),
                  richiesta(byte("CodSottoVoceSpesa")), doppio("QuotaParteEuro"),
                  contatore("Contatore"), testo("AnnualitaCif", 4)},
                 {chiaveID({"GrupOpe", "Operatore", "ProgrGiustificativo", "CodVoceSpesa",
                            "CodSottoVoceSpesa", "AnnualitaCif"})});
}

// The cost-share forms insert rows by position: item, sub-item, workstation, lire, euro,
// yearly total. The order is part of their contract.
db::TableDef subTotaliQP() {
  // With IdPostazione in the key, two workstations totalling item A, sub-item 1 keep two rows
  // instead of overwriting one.
  return tabella("SubTotaliQP",
                 {testo("CodVoceSpesa", 1), byte("CodSottoVoceSpesa"), testo("IdPostazione", 50),
                  doppio("SubTotaleQP"), doppio("SubTotaleQPEuro"), doppio("TotaleAnnualita")},
                 {chiaveID({"CodVoceSpesa", "CodSottoVoceSpesa", "IdPostazione"})});
}

// Built with no key, so nothing stops duplicate rows for one activity and item.
db::TableDef sommaVociCorsi() {
  return tabella("SommaVociCorsi",
                 {lungo("IdAttivita"), testo("CodVoceSpesa", 1), testo("NumPratica", 20),
                  doppio("SommaVoceCorso"), doppio("SommaRiconosciuto"), intero("TotDocVid"),
                  doppio("TotGenerale"), doppio("TotGenRiconosciuto")});
}

}  // namespace

// GiustifCorsiAssoc and the Export tables copy ElencoGiustif, GiustifCorsi and GiustifSede from
// this list, so column changes here reach those copies too.
std::vector<db::TableDef> tabelleGiustificativi() {
  return {elencoGiustif(), giustifCorsi(), giustifSede(), subTotaliQP(), sommaVociCorsi()};
}

}  // namespace vordan::database
