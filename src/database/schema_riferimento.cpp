// The administration's decoding tables. The reference-table load writes field j of a
// record line into column j, so the column order here is part of the file format; key
// columns come first, in the order of the load's key clauses.
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

// Descriptions the program only shows: wide enough for whatever the files carry.
constexpr int kDescrizione = 255;

db::TableDef direttiva() {
  return tabella(
      "Direttiva",
      {byte("CodDiret"), testo("AnnGest", 4), testo("Descrizione", kDescrizione),
       testo("Note", kDescrizione), testo("Decentrato", 1), testo("StrutturaProgetto", 1),
       predefinito(siNo("RAmmesso"), "-1"), testo("Autocertificato", 1),
       predefinito(testo("RilevaAssunzioni", 1), "'N'"),
       predefinito(testo("GestioneCommittenti", 1), "'N'"),
       predefinito(testo("ObbligoChiusura", 1), "'N'"),
       predefinito(testo("ObbligoGiustificativi", 1), "'S'"),
       predefinito(testo("TotContrConsuntivo", 1), "''"),
       predefinito(testo("TotContrRiconosciuto", 1), "''"),
       predefinito(testo("TipoAttRendiconto", 10), "''"), testo("DecurtazioneAllievi", 1),
       testo("ObbligoFineCorso", 1), testo("AssocMacrovoci", 1),
       // After the 18 fields every directive record has: the load writes it when the
       // record brings it and otherwise leaves it as it was.
       testo("FlagForfaitCIF", 1)},
      {chiavePrimaryKey({"CodDiret", "AnnGest"})});
}

db::TableDef sottoVociSpesa() {
  return tabella("SottoVociSpesa",
                 {testo("CodVoceSpesa", 1), byte("CodSottoVoceSpesa"), testo("Descrizione", 150),
                  testo("Note", kDescrizione), testo("AssocVoceSpesa", 1), testo("Delega", 1)},
                 {chiavePrimaryKey({"CodVoceSpesa", "CodSottoVoceSpesa"})});
}

}  // namespace

std::vector<db::TableDef> tabelleRiferimento() {
  return {
      tabella("Asse",
              {testo("CodAsse", 10), testo("AnnGest", 4), testo("Descrizione", kDescrizione)},
              {chiavePrimaryKey({"CodAsse", "AnnGest"})}),
      tabella("Misura",
              {testo("CodAsse", 10), testo("CodMisura", 10), testo("AnnGest", 4),
               testo("Descrizione", kDescrizione)},
              {chiavePrimaryKey({"CodAsse", "CodMisura", "AnnGest"})}),
      tabella("Azione",
              {testo("CodAsse", 10), testo("CodMisura", 10), testo("CodAzione", 10),
               testo("AnnGest", 4), testo("Descrizione", kDescrizione)},
              {chiavePrimaryKey({"CodAsse", "CodMisura", "CodAzione", "AnnGest"})}),
      tabella("Comuni",
              {testo("CodComune", 6), testo("Denominazione", kDescrizione),
               testo("Provincia", kDescrizione), testo("CAP", kDescrizione)},
              {chiavePrimaryKey({"CodComune"})}),
      direttiva(),
      tabella("DirettiveMultiOp", {byte("CodDiret"), testo("AnnGest", 4)}),
      tabella("ModPag",
              {richiesta(lungo("CodPag")), richiesta(testo("DesPagVideo", 30)),
               richiesta(testo("DesPagStampa", 30))},
              {chiaveID({"CodPag"})}),
      tabella("TipoGiustif", {byte("CodTipo"), testo("Descr", kDescrizione)},
              {chiavePrimaryKey({"CodTipo"})}),
      tabella("VociSpesa", {testo("CodVoceSpesa", 1), testo("Descrizione", kDescrizione)},
              {chiavePrimaryKey({"CodVoceSpesa"})}),
      tabella("VociSpesaDirettiva",
              {richiesta(testo("CodVoceSpesa", 1)), richiesta(byte("CodDocumento")),
               richiesta(testo("AnnoGestione", 4)),
               richiesta(testo("CostoIndirettoFunzionamento", 1))},
              {chiaveID({"CodVoceSpesa", "CodDocumento", "AnnoGestione"})}),
      sottoVociSpesa(),
      tabella("RegimeContabile",
              {testo("RegimeCont", 1), testo("PeriodoDal", 7), testo("PeriodoAl", 7)}),
  };
}

}  // namespace vordan::database
