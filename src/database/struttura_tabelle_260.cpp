// The 2.6.0 table steps: payment modes, the site-activity relation, the import staging tables
// and the columns of the documents that imports and credit notes need.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/nomi.h"
#include "database/passi_comuni.h"
#include "database/schema.h"
#include "database/struttura_260_310.h"
#include "database/tabelle_decodifica_struttura.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database {

namespace {

constexpr const char* kRelazioneSediAttivita = "ComponentiCorsi";

void anomalia(const std::string& testo) {
  forms::MsgBox("ANOMALIA: " + testo + " Contattare il servizio di assistenza Brenvo riportando questo messaggio.",
                forms::Buttons::OK, forms::Icon::Critical, "Vordan");
}

// The older form of the relation enforced integrity with cascades; the current one only
// documents the join, so an activity whose site is unknown is kept.
void verificaRelazioneSediAttivita(db::Connection& connessione) {
  const std::vector<db::RelationDef> relazioni = db::listRelations(connessione);
  const auto trovata = std::find_if(relazioni.begin(), relazioni.end(), [](const db::RelationDef& r) {
    return stessoNome(r.name, kRelazioneSediAttivita);
  });
  if (trovata == relazioni.end()) {
    anomalia("relazione ComponentiCorsi non trovata.");
    return;
  }
  const db::RelationDef& corrente = relazioneCorrente(kRelazioneSediAttivita);
  if (trovata->enforced == corrente.enforced) return;
  if (trovata->enforced && trovata->cascadeDelete && trovata->cascadeUpdate) {
    db::Transaction transazione(connessione);
    db::dropRelation(connessione, trovata->name);
    db::createRelation(connessione, corrente);
    transazione.commit();
    return;
  }
  anomalia("relazione ComponentiCorsi con attributi non previsti.");
}

// The 2.6.0 repairs give a stored query the text it had before 3.1.0, never an older one
// than the database holds.
void impostaQueryPrimaDel310(db::Connection& connessione, const std::string& nome) {
  passi::impostaQuerySenzaRegredire(connessione,
                                    passi::generazioneQuery(nome, passi::testoQueryPrimaDel310(nome)));
}

// An inner join of the sites drops the shares of every activity whose site is unknown.
bool uneSediInInterno(const std::string& testo) {
  return testo.find("Componenti INNER JOIN Corsi") != std::string::npos ||
         testo.find("INNER JOIN Componenti ") != std::string::npos;
}

void verificaQuerySediAttivita(db::Connection& connessione, const std::string& nome) {
  const std::vector<db::QueryDef> queries = db::listQueries(connessione);
  const auto trovata = std::find_if(queries.begin(), queries.end(),
                                    [&](const db::QueryDef& q) { return stessoNome(q.name, nome); });
  if (trovata == queries.end()) {
    anomalia("query " + nome + " non trovata.");
    return;
  }
  if (uneSediInInterno(trovata->sql))
    impostaQueryPrimaDel310(connessione, nome);
}

// The columns of a document that an import fills with the key the file gives it, that a
// credit note fills with its invoice, and the running-cost flag; in the table's order.
constexpr const char* kColonneDocumento260[] = {
    "GrupOpe_UT",     "Operatore_UT",      "ProgrGiustificativo_UT",     "NumFatturaAcc",
    "DataFatturaAcc", "CodFiscFatturaAcc", "CostoIndirettoFunzionamento"};

// The payment columns of a document, which come with the payment methods.
constexpr const char* kColonnePagamento[] = {"CodPag", "AltroPag"};

constexpr int kDescrizioneSottoVocePrima = 100;

// The missing ones of the document columns, in one change of the table.
void aggiungiColonneDocumento(db::Connection& connessione, std::span<const char* const> colonne) {
  std::vector<passi::ColonnaCorrente> nuove;
  for (const char* c : colonne)
    nuove.push_back({c, passi::RigheEsistenti::TestoPredefinito, std::nullopt});
  passi::aggiungiColonneCorrenti(connessione, "ElencoGiustif", nuove);
}

void creaTabelleAppoggio(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "ElencoGiustif_PROVVI");
  passi::creaTabellaCorrente(connessione, "GiustifCorsi_PROVVI");
  if (!db::tableExists(connessione, "VociSpesaDirettiva")) CreaTabellaVociSpesaDirettiva(connessione);
  aggiungiColonneDocumento(connessione, kColonneDocumento260);
  passi::creaTabellaCorrente(connessione, "NoteAccredito_PROVVI");
  passi::creaTabellaCorrente(connessione, "SommaVociCorsi");
  impostaQueryPrimaDel310(connessione, "QryRiepilogo");
  const std::vector<db::ColumnDef> sottoVoci = db::listColumns(connessione, "SottoVociSpesa");
  const auto descrizione = std::find_if(sottoVoci.begin(), sottoVoci.end(),
                                        [](const db::ColumnDef& c) { return stessoNome(c.name, "Descrizione"); });
  if (descrizione != sottoVoci.end() && descrizione->type == db::JetType::Text &&
      descrizione->size == kDescrizioneSottoVocePrima)
    db::resizeColumn(connessione, "SottoVociSpesa", "Descrizione", colonna("SottoVociSpesa", "Descrizione").size);
  connessione.execute("UPDATE GiustifCorsi SET CodVoceSpesa = LOWER(CodVoceSpesa)");
}

}  // namespace

bool CreaTabellaModPag(db::Connection& connessione) {
  if (db::tableExists(connessione, "ModPag")) return true;
  db::Transaction transazione(connessione);
  db::createTable(connessione, tabella("ModPag"));
  if (!db::columnExists(connessione, "ElencoGiustif", "CodPag"))
    aggiungiColonneDocumento(connessione, kColonnePagamento);
  for (const char* nome : {"QryTipoGiustificativi", "QryRiepilogoR"}) impostaQueryPrimaDel310(connessione, nome);
  transazione.commit();
  return db::tableExists(connessione, "ModPag");
}

void VerificaComponentiCorsi(db::Connection& connessione) {
  verificaRelazioneSediAttivita(connessione);
  verificaQuerySediAttivita(connessione, "QryCorsiComp");
  verificaQuerySediAttivita(connessione, "QryRiepilogoR");
}

void AggiornaTabelleDB260(db::Connection& connessione) {
  if (!CreaTabellaModPag(connessione))
    forms::MsgBox(
        "Errore durante l'aggiornamento del DB, creazione tabella delle Modalità di Pagamento.\r\n"
        "Impossibile continuare.\r\n"
        "Contattare il servizio di assistenza del Brenvo riportando questo messaggio.",
        forms::Buttons::OK, forms::Icon::Critical, "Aggiornamento DB");
  CreaTabellaDirettiveMultiOp(connessione);
  AggiornaCampoProgrAttivita(connessione);
  VerificaComponentiCorsi(connessione);
}

bool CreaTabelleAppoggioDB260(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione, [&] { creaTabelleAppoggio(connessione); },
      {[](const ErroreIntercettato&) {
         return passi::AvvisoErrore{
             "Si è verificato un errore durante l'aggiornamento della base dati."
             "Contattare il servizio di assistenza riportando questo messaggio.",
             forms::Icon::None,
             {}};
       },
       passi::RipresaInDebug::ChiedeResume});
}

}  // namespace vordan::database
