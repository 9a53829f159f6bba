// The operator of the installation, its sites, its installation record, the activities of
// the downloaded dossiers and what hangs on an activity (partners, delegable sub-items,
// client companies).
#include "database/colonne.h"
#include "database/schema_gruppi.h"

namespace vordan::database {

using namespace colonne;

namespace {

// Keyed on GrupOpe with Operatore, so the same Operatore number under two groups makes two rows.
db::TableDef operatore() {
  return tabella("Operatore",
                 {testo("GrupOpe", 1), lungo("Operatore"), testo("Denominazione", 100),
                  testo("TipoOper", 2), testo("RegimeContabile", 1), testo("ForfaitCIF", 1),
                  // Written by one statement of the CIF choice; every other reads ForfaitCIF.
                  testo("SceltaGestioneForfait", 1)},
                 {chiavePrimaryKey({"GrupOpe", "Operatore"})});
}

// A site is identified within its operator, so the same Componente number can recur under other
// operators; Corsi carries the same three columns.
db::TableDef componenti() {
  return tabella("Componenti",
                 {testo("GrupOpe", 1), lungo("Operatore"), lungo("Componente"),
                  testo("TipoCompo", 2), testo("Denominazione", 100), testo("CodComune", 6),
                  testo("Indirizzo", 50)},
                 {chiavePrimaryKey({"GrupOpe", "Operatore", "Componente"})});
}

// Keyed on the operator alone, so an operator has at most one installation record whatever its
// NumInstall.
db::TableDef installazione() {
  // A row added without Versione takes the literal given here.
  return tabella("Installazione",
                 {testo("GrupOpe", 1), lungo("Operatore"), lungo("NumInstall"),
                  predefinito(lungo("Versione"), "353")},
                 {chiavePrimaryKey({"GrupOpe", "Operatore"})});
}

// Columns in the order of the activity file's fields; ProgrAttivita must stay at
// ordinal 6 (the 2.6.0 conversion puts it back there).
db::TableDef corsi() {
  // Counting from zero: IdAttivita 0, TipoAttivita 1, IdCorsoPadre 2, IdCorsoPrincipale 3, GrupOpe
  // 4, Operatore 5, ProgrAttivita 6; a column added before it moves it.
  return tabella("Corsi",
                 {lungo("IdAttivita"), testo("TipoAttivita", 1), lungo("IdCorsoPadre"),
                  lungo("IdCorsoPrincipale"), testo("GrupOpe", 1), lungo("Operatore"),
                  testo("ProgrAttivita", 11), testo("AnnoInizio", 4), intero("ProgrAccorp"),
                  byte("CodDiret"), testo("AnnGest", 4), lungo("Componente"),
                  testo("DenCorso", 200), testo("CodAsse", 10), testo("CodMisura", 10),
                  testo("CodAzione", 10), testo("NumPratica", 20), testo("NumDetermina", 20),
                  testo("DataDetermina", 10), byte("CodPercorso"), testo("TipoRapporto", 2),
                  testo("Certificato633", 1), byte("TipoPOR"), lungo("IdOperazione"),
                  testo("CodiceCUP", 15), testo("denOperazione", 200)},
                 {chiavePrimaryKey({"IdAttivita"})});
}

// A partner is named by fiscal code within one activity; the same code can recur under other
// activities.
db::TableDef corsiPartner() {
  return tabella("CorsiPartner",
                 {richiesta(lungo("IdAttivita")), richiesta(testo("CodFiscale", 16)),
                  richiesta(testo("Denominazione", 80))},
                 {chiaveID({"IdAttivita", "CodFiscale"})});
}

// Sub-items are named by item letter and byte sub-code, the same two columns that key
// SottoVociSpesa.
db::TableDef corsiVociDelega() {
  return tabella("CorsiVociDelega",
                 {richiesta(lungo("IdAttivita")), richiesta(testo("CodVoceSpesa", 1)),
                  richiesta(byte("CodSottoVoceSpesa"))},
                 {chiaveID({"IdAttivita", "CodVoceSpesa", "CodSottoVoceSpesa"})});
}

// StatoAvanzamento is part of the key, so one company on one activity can have a row for each
// progress state; NumPratica and AnnGest are required but not keyed.
db::TableDef aziendeCorsi() {
  return tabella(
      "AziendeCorsi",
      {richiesta(lungo("IdAttivita")), richiesta(testo("NumPratica", 20)),
       richiesta(testo("AnnGest", 4)), richiesta(testo("AzIpAddress", 20)),
       richiesta(lungo("AzCodice")), richiesta(testo("AzGruppoOperatore", 1)),
       richiesta(lungo("AzCodOperatore")), testo("AzDenominazione", 250),
       richiesta(lungo("AzCompSubCodice")), testo("AzCompDenominazione", 250),
       testo("AzCodFiscale", 16), testo("Dimensioni", 5), doppio("ContribPubblico"),
       doppio("ContribPrivato"), doppio("CostoTotale"), testo("CodSettoreComparto", 2),
       lungo("NumDipendenti"), lungo("NumAllievi"), testo("Destinatario", 1),
       intero("CodQuartiere"), intero("PercMinPrivato"), richiesta(intero("StatoAvanzamento")),
       testo("MenoDi15Dip", 1), doppio("CofRedditoAllievi"), doppio("AltroCof")},
      {chiaveID({"IdAttivita", "AzIpAddress", "AzCodice", "AzCompSubCodice", "StatoAvanzamento"})});
}

// Every column belongs to the key, so a row is only the dossier, directive and year triple.
db::TableDef scaricoAziendeCorsi() {
  return tabella("ScaricoAziendeCorsi",
                 {richiesta(testo("NumPratica", 20)), richiesta(byte("CodDiret")),
                  richiesta(testo("AnnGest", 4))},
                 {chiaveID({"NumPratica", "CodDiret", "AnnGest"})});
}

}  // namespace

std::vector<db::TableDef> tabelleOperatoreCorsi() {
  return {operatore(),    componenti(),      installazione(), corsi(),
          corsiPartner(), corsiVociDelega(), aziendeCorsi(),  scaricoAziendeCorsi()};
}

}  // namespace vordan::database
