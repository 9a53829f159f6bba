// The 3.1.0 pieces that belong to this group: the columns of stamped documents and of
// recognised amounts with the queries that show them, and the head-office share tables
// with the summary queries.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "database/generazioni.h"
#include "database/nomi.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_310_334.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"

namespace vordan::database {

namespace {

constexpr PassoStruttura kPasso310 = PassoStruttura::DB310;

// The rows already there keep Null in the new columns, which each table gets in one change.
void aggiungiColonne(db::Connection& connessione, std::string_view tabella,
                     std::initializer_list<std::string_view> colonne) {
  std::vector<passi::ColonnaCorrente> nuove;
  for (std::string_view c : colonne) nuove.push_back({c, passi::RigheEsistenti::Null, std::nullopt});
  passi::aggiungiColonneCorrenti(connessione, tabella, nuove);
}

void sostituisciQuery310(db::Connection& connessione, std::string_view nome) {
  passi::impostaGenerazioneQuery(connessione, nome, kPasso310, passi::ScritturaQuery::Sostituisce);
}

const passi::TrappolaPasso kTrappola310{passi::avvisoErroreAvvio, passi::RipresaInDebug::Nessuna};

// A table as this step leaves it: the current definition less the columns and indexes later
// steps add, with the keys those steps replace as they were before.
db::TableDef tabellaDopo310(std::string_view nome) {
  db::TableDef t = tabella(nome);
  for (const SegnoStruttura& s : segniStruttura()) {
    if (s.passo <= kPasso310 || !stessoNome(s.tabella, nome)) continue;
    if (s.oggetto == SegnoStruttura::Oggetto::Colonna && !s.colonnaPrima) {
      std::erase_if(t.columns, [&](const db::ColumnDef& c) { return stessoNome(c.name, s.nome); });
    } else if (s.oggetto == SegnoStruttura::Oggetto::Indice) {
      std::erase_if(t.indexes, [&](const db::IndexDef& i) { return stessoNome(i.name, s.nome); });
      if (s.indicePrima) t.indexes.push_back(*s.indicePrima);
    }
  }
  return t;
}

// Every paid document flagged as an indirect running cost becomes one head-office share
// of its whole euro total under the CIF item and sub-item 31, and keeps nothing still to
// allocate. The item is the working directive's; at start-up none is known yet, and then
// nothing is copied: the documents keep their amounts to allocate, and the user shares
// them out from the head-office form.
void copiaDocumentiCIF(db::Connection& connessione) {
  const std::string& voce = stato().gVoceSpesaCIF;
  if (voce != "e" && voce != "q") return;
  connessione.execute(
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
      "CodSottoVoceSpesa, QuotaParteEuro) SELECT GrupOpe, Operatore, ProgrGiustificativo, ?1, "
      "31, ImportoTotaleEuro FROM ElencoGiustif WHERE CostoIndirettoFunzionamento = 'S' AND "
      "DataQuietanza IS NOT NULL",
      {voce});
  connessione.execute(
      "UPDATE ElencoGiustif SET ImportoParziale = 0, ImportoParzialeEuro = 0 WHERE "
      "CostoIndirettoFunzionamento = 'S' AND DataQuietanza IS NOT NULL");
}

void creaTabelleSede(db::Connection& connessione) {
  if (!db::tableExists(connessione, "GiustifSede")) {
    db::createTable(connessione, tabellaDopo310("GiustifSede"));
    copiaDocumentiCIF(connessione);
  }
  if (!db::tableExists(connessione, "GiustifSede_PROVVI"))
    db::createTable(connessione, tabellaDopo310("GiustifSede_PROVVI"));
}

}  // namespace

bool AggiungiCampiDB310(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        // Each column that is missing is added, whatever the others: a table left with some
        // of them by an earlier run is completed.
        aggiungiColonne(connessione, "ElencoGiustif", {"DocumentoVidimato"});
        aggiungiColonne(connessione, "GiustifCorsi",
                        {"RiconosciutoQuotaParte", "TotDocumentiCif", "TXconR1"});
        sostituisciQuery310(connessione, "QryTipoGiustificativi");
        aggiungiColonne(connessione, "SommaVociCorsi",
                        {"SommaRiconosciuto", "TotDocVid", "TotGenerale", "TotGenRiconosciuto"});
        sostituisciQuery310(connessione, "QryRiepilogo");
        sostituisciQuery310(connessione, "QryRiepilogoR");
      },
      kTrappola310);
}

bool CreaQueryDB310(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        creaTabelleSede(connessione);
        passi::impostaGenerazioneQuery(connessione, "QryRiepilogoCIFSede", kPasso310,
                                       passi::ScritturaQuery::CreaSeManca);
        sostituisciQuery310(connessione, "QryRiepilogo");
        sostituisciQuery310(connessione, "QryRiepilogoR");
      },
      kTrappola310);
}

}  // namespace vordan::database
