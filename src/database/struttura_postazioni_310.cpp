// The 3.1.0 step: the head-office shares and the per-workstation subtotals, closed by the
// compaction of the file.
#include <string>

#include "core/connessioni.h"
#include "database/generazioni.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_260_310.h"
#include "database/struttura_310_334.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/structure.h"

namespace vordan::database {

namespace {

void impostaGenerazione310(db::Connection& connessione, std::string_view nome) {
  passi::impostaQuerySenzaRegredire(
      connessione, passi::generazioneQuery(nome, TestoQueryDopo(nome, PassoStruttura::DB310)));
}

// The compaction cannot run inside a transaction nor while the step's own connection holds
// the file: it runs once the step is committed, and the connection is opened again after it.
void compattaERiapri(db::Connection& connessione) {
  const auto percorso = connessione.path();
  const db::Mode modo = connessione.mode();
  connessione.close();
  Compattazione();
  connessione.open(percorso, PasswordBaseDati, modo);
}

}  // namespace

void RicreaSubTotaliQP(db::Connection& connessione) {
  // The subtotals are recomputed whenever a cost-share form opens: emptying them loses
  // nothing, and the new key could not hold the rows of every workstation mixed together.
  connessione.execute("DELETE FROM SubTotaliQP");
  if (db::columnExists(connessione, "SubTotaliQP", "IdPostazione")) return;
  passi::aggiungiColonnaCorrente(connessione, "SubTotaliQP", "IdPostazione",
                                 passi::RigheEsistenti::TestoPredefinito);
  for (const db::IndexDef& indice : tabella("SubTotaliQP").indexes)
    if (indice.primary) db::setPrimaryKey(connessione, "SubTotaliQP", indice.columns, indice.name);
}

void AggiungiContatoreGiustifSede(db::Connection& connessione) {
  if (db::columnExists(connessione, "GiustifSede", "Contatore")) return;
  db::addCounter(connessione, "GiustifSede", "Contatore",
                 passi::posizioneColonnaCorrente(connessione, "GiustifSede", "Contatore"));
}

void AggiungiPostazioneDB310(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  RicreaSubTotaliQP(connessione);
  impostaGenerazione310(connessione, "QrySubTotaliQP");
  AggiungiContatoreGiustifSede(connessione);
  impostaGenerazione310(connessione, "QryRiepilogoCIFSede");
  transazione.commit();
}

bool AggiornaStrutturaDB310(db::Connection& connessione, const ControlloNoteAccredito& controlloNoteAccredito) {
  {
    const db::WidePageCache cache(connessione);
    db::Transaction transazione(connessione);
    if (!db::tableExists(connessione, "GiustifSede") && !db::queryExists(connessione, "GiustifSede")) {
      AggiornaTabelleDB260(connessione);
      if (!CreaTabelleAppoggioDB260(connessione)) return false;
      if (!CreaQueryDB310(connessione)) return false;
      if (controlloNoteAccredito) controlloNoteAccredito(connessione);
    }
    AggiungiPostazioneDB310(connessione);
    if (!AggiungiCampiDB310(connessione)) return false;
    transazione.commit();
  }
  compattaERiapri(connessione);
  return true;
}

}  // namespace vordan::database
