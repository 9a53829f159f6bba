// The 3.2.0 step: the CIF year joins the keys of expense documents, cost shares and
// head-office shares; the operator's accounting regime; the yearly total of the subtotals;
// the client companies of the activities.
#include <stdexcept>
#include <string>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "database/generazioni.h"
#include "database/nomi.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_310_334.h"
#include "database/tabelle_decodifica_struttura.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database {

namespace {

constexpr PassoStruttura kPasso320 = PassoStruttura::DB320;

// The CIF pool pseudo-document: before 3.2.0 there was one pool, the one of 2005.
constexpr const char* kPoolCIF = "000000";

const db::IndexDef& chiavePrimariaCorrente(std::string_view nomeTabella) {
  for (const db::IndexDef& i : tabella(nomeTabella).indexes)
    if (i.primary) return i;
  throw std::out_of_range("Tabella senza chiave primaria: " + std::string(nomeTabella));
}

void impostaChiaveCorrente(db::Connection& connessione, std::string_view nomeTabella) {
  const db::IndexDef& chiave = chiavePrimariaCorrente(nomeTabella);
  db::setPrimaryKey(connessione, nomeTabella, chiave.columns, chiave.name);
}

void aggiungiAnnualitaCif(db::Connection& connessione, std::string_view tabella) {
  // The rows keep Null until the step gives them their year.
  passi::aggiungiColonnaCorrente(connessione, tabella, "AnnualitaCif", passi::RigheEsistenti::Null);
}

// The year joins the table and its key in one change, every row holding `anno`; false
// when the table already had the column, and then nothing is done.
bool annualitaConChiave(db::Connection& connessione, std::string_view tabella, const char* anno) {
  return !passi::aggiungiColonneCorrenti(
              connessione, tabella, {{"AnnualitaCif", passi::RigheEsistenti::Null, Variant(anno)}},
              true)
              .empty();
}

void sostituisciQuery320(db::Connection& connessione, std::string_view nome) {
  passi::impostaGenerazioneQuery(connessione, nome, kPasso320, passi::ScritturaQuery::Sostituisce);
}

void annualitaSede(db::Connection& connessione) {
  if (annualitaConChiave(connessione, "GiustifSede", "2005")) return;
  connessione.execute("UPDATE GiustifSede SET AnnualitaCif = ?1", {"2005"});
  impostaChiaveCorrente(connessione, "GiustifSede");
}

// The CIF pool and its shares are of 2005, everything else of "9999". A table that gains
// the column gets "9999" everywhere with its new key, then the pool's rows their year.
void annualitaDocumenti(db::Connection& connessione) {
  const bool aggiunta = annualitaConChiave(connessione, "ElencoGiustif", "9999");
  connessione.execute(
      "UPDATE ElencoGiustif SET AnnualitaCif = ?1, Descrizione = ?2 WHERE ProgrGiustificativo = ?3",
      {"2005", "Insieme dei C.I.F. 2005", kPoolCIF});
  if (aggiunta) return;
  connessione.execute("UPDATE ElencoGiustif SET AnnualitaCif = ?1 WHERE ProgrGiustificativo <> ?2",
                      {"9999", kPoolCIF});
  impostaChiaveCorrente(connessione, "ElencoGiustif");
}

void annualitaQuote(db::Connection& connessione) {
  const bool aggiunta = annualitaConChiave(connessione, "GiustifCorsi", "9999");
  connessione.execute("UPDATE GiustifCorsi SET AnnualitaCif = ?1 WHERE ProgrGiustificativo = ?2",
                      {"2005", kPoolCIF});
  if (aggiunta) return;
  connessione.execute("UPDATE GiustifCorsi SET AnnualitaCif = ?1 WHERE ProgrGiustificativo <> ?2",
                      {"9999", kPoolCIF});
  impostaChiaveCorrente(connessione, "GiustifCorsi");
}

bool operatorePresente(db::Connection& connessione) {
  const Variant codice =
      connessione.scalar("SELECT Operatore FROM Operatore ORDER BY GrupOpe, Operatore");
  return !ConvertiInTesto(codice, "str").empty();
}

void strutturaDB320(db::Connection& connessione) {
  // The probe of the ladder: present means the step has run, so it is not added twice.
  db::addColumn(connessione, "Operatore", colonna("Operatore", "RegimeContabile"),
                passi::posizioneColonnaCorrente(connessione, "Operatore", "RegimeContabile"));
  for (const char* t : {"ElencoGiustif_PROVVI", "GiustifCorsi_PROVVI", "GiustifSede_PROVVI"})
    aggiungiAnnualitaCif(connessione, t);
  forms::DoEvents();
  annualitaSede(connessione);
  // The relation binds documents and shares on their key: it is made again on the new key
  // once both tables have it.
  if (db::relationExists(connessione, "ElencoGiustifGiustifCorsi"))
    db::dropRelation(connessione, "ElencoGiustifGiustifCorsi");
  annualitaDocumenti(connessione);
  annualitaQuote(connessione);
  db::createRelation(connessione, relazioneCorrente("ElencoGiustifGiustifCorsi"));
  forms::DoEvents();
  sostituisciQuery320(connessione, "QryTipoGiustificativi");
  passi::aggiungiColonnaCorrente(connessione, "SubTotaliQP", "TotaleAnnualita",
                                 passi::RigheEsistenti::Null);
  for (const char* q : {"QryRiepilogoCIFSede", "QryRiepilogo", "QryRiepilogoR"})
    sostituisciQuery320(connessione, q);
  passi::creaTabellaCorrente(connessione, "AziendeCorsi");
  passi::creaTabellaCorrente(connessione, "ScaricoAziendeCorsi");
  forms::DoEvents();
}

}  // namespace

bool AggiornaStrutturaDB320(db::Connection& connessione) {
  return AggiornaStrutturaDB320ConRegime(connessione, {});
}

bool AggiornaStrutturaDB320ConRegime(db::Connection& connessione,
                                     const DomandaRegimeContabile& chiediRegime) {
  std::string regime;
  const bool fatto = passi::eseguiPassoStruttura(
      connessione,
      [&] {
        strutturaDB320(connessione);
        if (chiediRegime && operatorePresente(connessione)) {
          regime = chiediRegime();
          // Every operator row: the installation has one regime.
          connessione.execute("UPDATE Operatore SET RegimeContabile = ?1", {regime});
        }
        CreaTabellaRegimeContabile(connessione);
      },
      {passi::avvisoNumeroDescrizione, passi::RipresaInDebug::ChiedeResume});
  if (fatto && !regime.empty()) stato().gRegimeContabile = regime;
  return fatto;
}

}  // namespace vordan::database
