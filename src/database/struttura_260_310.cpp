// The 2.6.0 structure check and its repair, and the verifier of every start on the SERVER:
// one table of probes, each with the step that makes its piece.
#include "database/struttura_260_310.h"

#include <iterator>
#include <string>
#include <vector>

#include "database/generazioni_gruppi.h"
#include "database/nomi.h"
#include "database/struttura_310_334.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/page_cache.h"
#include "platform/db/structure.h"

namespace vordan::database {

namespace {

// Each repair answers false when it failed after giving its message.
using Riparazione = bool (*)(db::Connection&);

bool riparaTabelleBase(db::Connection& c) {
  AggiornaTabelleDB260(c);
  return true;
}
bool riparaTabelleAppoggio(db::Connection& c) { return CreaTabelleAppoggioDB260(c); }
bool riparaQuery310(db::Connection& c) { return CreaQueryDB310(c); }
bool riparaPostazioni(db::Connection& c) {
  AggiungiPostazioneDB310(c);
  return true;
}

struct Sonda {
  const char* tabella;
  const char* campo;  // "1": only that the table or query exists
  Riparazione ripara;
};

// The first twenty make the 2.6.0 structure. Upper-case names are the same tables: the
// engine matches names without regard to case.
constexpr Sonda kSonde[] = {
    {"ModPag", "CodPag", riparaTabelleBase},
    {"DirettiveMultiOp", "CodDiret", riparaTabelleBase},
    {"ELENCOGIUSTIF_PROVVI", "ProgrGiustificativo_UT", riparaTabelleAppoggio},
    {"GIUSTIFCORSI_PROVVI", "ProgrGiustificativo_UT", riparaTabelleAppoggio},
    {"NOTEACCREDITO_PROVVI", "ProgrGiustificativo_UT", riparaTabelleAppoggio},
    {"SOMMAVOCICORSI", "IdAttivita", riparaTabelleAppoggio},
    {"VociSpesaDirettiva", "CodVoceSpesa", riparaTabelleAppoggio},
    {"ElencoGiustif", "GrupOpe_UT", riparaTabelleAppoggio},
    {"ElencoGiustif", "Operatore_UT", riparaTabelleAppoggio},
    {"ElencoGiustif", "ProgrGiustificativo_UT", riparaTabelleAppoggio},
    {"ElencoGiustif", "NumFatturaAcc", riparaTabelleAppoggio},
    {"ElencoGiustif", "DataFatturaAcc", riparaTabelleAppoggio},
    {"ElencoGiustif", "CodFiscFatturaAcc", riparaTabelleAppoggio},
    {"ElencoGiustif", "CostoIndirettoFunzionamento", riparaTabelleAppoggio},
    {"GiustifSede", "1", riparaQuery310},
    {"GiustifSede_PROVVI", "1", riparaQuery310},
    {"QryRiepilogoCIFSede", "1", riparaQuery310},
    {"QryTipoGiustificativi", "CostoIndirettoFunzionamento", riparaQuery310},
    {"QryRiepilogo", "CostoIndirettoFunzionamento", riparaQuery310},
    {"QryRiepilogoR", "CostoIndirettoFunzionamento", riparaQuery310},
    {"SubTotaliQP", "IdPostazione", riparaPostazioni},
    {"QrySubTotaliQP", "IdPostazione", riparaPostazioni},
    {"GiustifSede", "Contatore", riparaPostazioni},
    {"QryRiepilogoCIFSede", "IdPostazione", riparaPostazioni},
};
constexpr std::size_t kSonde260 = 20;

// Probes the first `quante` pieces in order; after each one missing runs its repair before
// the next probe, so a repair that makes several pieces runs once for all of them. All in
// one transaction: a repair that fails undoes every other.
bool riparaSonde(db::Connection& connessione, std::size_t quante) {
  const db::WidePageCache cache(connessione);
  db::Transaction transazione(connessione);
  for (std::size_t i = 0; i < quante; ++i)
    if (!EsisteCampoIn(connessione, kSonde[i].campo, kSonde[i].tabella) && !kSonde[i].ripara(connessione))
      return false;
  transazione.commit();
  return true;
}

}  // namespace

bool EsisteCampoIn(db::Connection& connessione, std::string_view campo, std::string_view tabella) {
  if (!db::tableExists(connessione, tabella) && !db::queryExists(connessione, tabella)) return false;
  if (campo == "1") return true;
  std::vector<std::string> colonne;
  try {
    colonne = db::readableColumns(connessione, tabella);
  } catch (const db::DbError&) {
    // A stored query that names a table or column that is gone shows nothing.
    if (db::tableExists(connessione, tabella)) throw;
    return false;
  }
  for (const std::string& colonna : colonne)
    if (stessoNome(colonna, campo)) return true;
  return false;
}

bool VerificaStrutturaDB260(db::Connection& connessione) {
  for (std::size_t i = 0; i < kSonde260; ++i)
    if (!EsisteCampoIn(connessione, kSonde[i].campo, kSonde[i].tabella)) return false;
  return true;
}

bool AggiornaStrutturaDB260(db::Connection& connessione) { return riparaSonde(connessione, kSonde260); }

bool VerificaStrutturaDB(db::Connection& connessione) { return riparaSonde(connessione, std::size(kSonde)); }

std::vector<SegnoStruttura> segniStruttura260_310() {
  using Oggetto = SegnoStruttura::Oggetto;
  // Before the 3.1.0 step the subtotals were one set for every workstation, keyed on item
  // and sub-item alone.
  db::IndexDef chiavePrima;
  chiavePrima.name = "PrimaryKey";
  chiavePrima.columns = {"CodVoceSpesa", "CodSottoVoceSpesa"};
  chiavePrima.primary = true;
  chiavePrima.unique = true;
  std::vector<SegnoStruttura> segni;
  segni.push_back({PassoStruttura::DB310, Oggetto::Colonna, "SubTotaliQP", "IdPostazione", {}, {}, {}});
  segni.push_back({PassoStruttura::DB310, Oggetto::Indice, "SubTotaliQP", "ID", {}, chiavePrima, {}});
  segni.push_back({PassoStruttura::DB310, Oggetto::Colonna, "GiustifSede", "Contatore", {}, {}, {}});
  return segni;
}

}  // namespace vordan::database
