// The 3.3.0 and 3.3.4 steps (the dossier locks kept on the cost shares) and the 3.3.2 step
// (programme codes of up to 10 characters).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errore_intercettato.h"
#include "database/nomi.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_310_334.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database {

namespace {

const passi::TrappolaPasso kTrappola330{passi::avvisoNumeroDescrizione,
                                     passi::RipresaInDebug::ChiedeResume};

// A lock flag of the cost shares. The shares that exist get the empty text: no dossier
// counts as locked because of the new column.
bool aggiungiBloccoQuote(db::Connection& connessione, const char* colonna) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        passi::aggiungiColonnaCorrente(connessione, "GiustifCorsi", colonna,
                                       passi::RigheEsistenti::TestoPredefinito);
      },
      kTrappola330);
}

// The programme codes, table by table, in the order they are widened.
const std::vector<std::pair<const char*, std::vector<const char*>>>& codiciProgramma() {
  static const std::vector<std::pair<const char*, std::vector<const char*>>> codici = {
      {"Corsi", {"CodAsse", "CodMisura", "CodAzione"}},
      {"Asse", {"CodAsse"}},
      {"Misura", {"CodAsse", "CodMisura"}},
      {"Azione", {"CodAsse", "CodMisura", "CodAzione"}},
  };
  return codici;
}

constexpr const char* kRelazioniCodici[] = {"AsseCorsi", "MisuraCorsi", "AzioneCorsi"};

// The codes were 2 characters wide; a column of any other size is someone else's choice
// and keeps it.
constexpr int kVecchiaDimensione = 2;

std::optional<int> dimensione(db::Connection& connessione, std::string_view tabella,
                              std::string_view campo) {
  for (const db::ColumnDef& c : db::listColumns(connessione, tabella))
    if (stessoNome(c.name, campo)) return c.size;
  return std::nullopt;
}

void dropIndiceCodObiet(db::Connection& connessione) {
  for (const db::IndexDef& i : db::listIndexes(connessione, "Corsi"))
    if (i.name == "CorsiCodObiet") db::dropIndex(connessione, "Corsi", i.name);
}

}  // namespace

bool AggiornaStrutturaDB330(db::Connection& connessione) {
  return aggiungiBloccoQuote(connessione, "RevisoreRichiesto");
}

bool AggiornaStrutturaDB334(db::Connection& connessione) {
  return aggiungiBloccoQuote(connessione, "ConsuntivoStampato");
}

bool AggiornaStrutturaDB332(db::Connection& connessione) {
  std::string tabellaInCorso;
  std::string campoInCorso;
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        // Relations and keys go first and come back last, as the current schema has them;
        // the step finds for itself which are there, so a database that an earlier version
        // left without some of them is completed rather than refused.
        for (const char* r : kRelazioniCodici)
          if (db::relationExists(connessione, r)) db::dropRelation(connessione, r);
        dropIndiceCodObiet(connessione);
        for (const auto& [tabella, campi] : codiciProgramma()) {
          for (const char* campo : campi) {
            if (dimensione(connessione, tabella, campo) != kVecchiaDimensione) continue;
            tabellaInCorso = tabella;
            campoInCorso = campo;
            db::resizeColumn(connessione, tabella, campo, colonna(tabella, campo).size);
            campoInCorso.clear();
          }
        }
        for (const char* t : {"Asse", "Misura", "Azione"})
          for (const db::IndexDef& i : database::tabella(t).indexes)
            if (i.primary) db::setPrimaryKey(connessione, t, i.columns, i.name);
        for (const db::RelationDef& r : relazioniCorrenti())
          for (const char* nome : kRelazioniCodici)
            if (stessoNome(r.name, nome)) db::createRelation(connessione, r);
      },
      {[&](const ErroreIntercettato& errore) {
         if (campoInCorso.empty()) return passi::avvisoErroreAvvio(errore);
         return passi::AvvisoErrore{"Errore in aggiornamento tabella " + tabellaInCorso +
                                        ", modifica del campo '" + campoInCorso +
                                        "'. Impossibile continuare. Contattare il servizio di "
                                        "assistenza Brenvo riportando questo messaggio.",
                                    forms::Icon::Critical, "TM5800"};
       },
       passi::RipresaInDebug::Nessuna});
}

}  // namespace vordan::database
