// The partner control of a download: the file checked whole, then every step in one
// transaction, so that a file that cannot be loaded never removes a partner.
#include "dossiers/variazioni_partner.h"

#include <optional>

#include "database/schema.h"
#include "dossiers/report_variazioni.h"
#include "dossiers/righe_scaricate.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "CorsiPartner.txt";
constexpr const char* kArchivio = "CorsiPartner";

// The work tables are made with CorsiPartner's columns (types, sizes, case-insensitive
// text) and no key, when a database does not hold them yet. Every step looks pairs up in
// them, so each gets an index on the pair: without it every lookup reads the whole table
// and a large dossier took minutes instead of a second.
void creaSeManca(db::Connection& connessione, const char* tabella) {
  if (!db::tableExists(connessione, tabella))
    db::createTable(connessione, database::tabellaLavoro(tabella));
  for (const db::IndexDef& indice : db::listIndexes(connessione, tabella))
    if (indice.name == "Coppia") return;
  db::createIndex(connessione, tabella, {"Coppia", {"IdAttivita", "CodFiscale"}, false, false});
}

void salvaPartnerTemporaneo(db::Statement& aggiorna, db::Statement& inserisci,
                            const RigaScaricata& riga) {
  const std::int64_t idAttivita = NumeroIntero(riga.campi[0], "IdAttivita");
  const std::string& codFiscale = riga.campi[1];
  if (codFiscale.empty())
    throw db::makeError(db::errors::InvalidArgument, {}, "Campo vuoto: CodFiscale.");
  const std::vector<Variant> valori{Variant(idAttivita), Variant(codFiscale),
                                    Variant(riga.campi[2])};
  if (aggiorna.execute(valori) == 0) inserisci.execute(valori);
}

void avvisaVariazioni(const fs::path& cartella, const std::string& numPratica,
                      const std::string& elenco) {
  forms::MsgBox(
      "La situazione dei Partner è variata.\r\n"
      "Non è stato possibile rimuovere i Partner non più presenti in quanto questi sono stati "
      "collegati ad almeno un Giustificativo per cui esistono quote parte.\r\n"
      "E' necessario correggere la situazione modificando il Partner sui giustificativi sotto "
      "elencati.\r\n"
      "(L'elenco delle variazioni è stato salvato all'interno del file\r\n" +
          (cartella / NomeReportVariazioniPartner(numPratica)).string() + " )\r\n\r\n" + elenco,
      forms::Buttons::OK, forms::Icon::Information, "Controllo Variazioni Partner");
}

// Every step of the control on the checked lines; the list of what stays to correct.
std::string applicaPartner(db::Connection& connessione, const std::vector<RigaScaricata>& righe,
                           const std::string& numPratica) {
  db::Transaction transazione(connessione);
  CaricaTempCorsiPartner(connessione, righe);
  AggiornaCorsiPartner(connessione);
  InserisciPartnerDaControllare(connessione, numPratica);
  VerificaPartnerDaControllare(connessione, numPratica);
  // The report's own re-check of every recorded pair, in the same unit of work.
  VerificaPartnerDaControllare(connessione, "");
  std::string elenco = TestoVariazioniPartner(connessione, numPratica);
  transazione.commit();
  return elenco;
}

}  // namespace

void CaricaTempCorsiPartner(db::Connection& connessione, const std::vector<RigaScaricata>& righe) {
  creaSeManca(connessione, "TempCorsiPartnerNew");
  connessione.execute("DELETE FROM TempCorsiPartnerNew");
  db::Statement aggiorna = connessione.prepare(
      "UPDATE TempCorsiPartnerNew SET IdAttivita = ?1, CodFiscale = ?2, Denominazione = ?3 "
      "WHERE IdAttivita = ?1 AND CodFiscale = ?2");
  db::Statement inserisci = connessione.prepare(
      "INSERT INTO TempCorsiPartnerNew (IdAttivita, CodFiscale, Denominazione) "
      "VALUES (?1, ?2, ?3)");
  for (const RigaScaricata& riga : righe) {
    try {
      salvaPartnerTemporaneo(aggiorna, inserisci, riga);
    } catch (const RuntimeError& errore) {
      RilanciaConRiga(errore, riga);
    }
  }
}

void AggiornaCorsiPartner(db::Connection& connessione) {
  connessione.execute(
      "UPDATE CorsiPartner SET "
      "CodFiscale = (SELECT t.CodFiscale FROM TempCorsiPartnerNew t "
      "WHERE t.IdAttivita = CorsiPartner.IdAttivita AND t.CodFiscale = CorsiPartner.CodFiscale), "
      "Denominazione = (SELECT t.Denominazione FROM TempCorsiPartnerNew t "
      "WHERE t.IdAttivita = CorsiPartner.IdAttivita AND t.CodFiscale = CorsiPartner.CodFiscale) "
      "WHERE EXISTS (SELECT 1 FROM TempCorsiPartnerNew t "
      "WHERE t.IdAttivita = CorsiPartner.IdAttivita AND t.CodFiscale = CorsiPartner.CodFiscale)");
  connessione.execute(
      "INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) "
      "SELECT t.IdAttivita, t.CodFiscale, t.Denominazione FROM TempCorsiPartnerNew t "
      "WHERE NOT EXISTS (SELECT 1 FROM CorsiPartner p "
      "WHERE p.IdAttivita = t.IdAttivita AND p.CodFiscale = t.CodFiscale)");
}

void InserisciPartnerDaControllare(db::Connection& connessione, const std::string& numPratica) {
  creaSeManca(connessione, "CorsiPartnerDaControllare");
  // A pair sent again is no longer withdrawn: left on the list, a later re-check would take
  // it off CorsiPartner and off the documents while the administration still sends it.
  connessione.execute(
      "DELETE FROM CorsiPartnerDaControllare WHERE EXISTS (SELECT 1 FROM TempCorsiPartnerNew t "
      "WHERE t.IdAttivita = CorsiPartnerDaControllare.IdAttivita "
      "AND t.CodFiscale = CorsiPartnerDaControllare.CodFiscale)");
  const std::string nonInviati =
      "FROM CorsiPartner p "
      "WHERE p.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1) "
      "AND NOT EXISTS (SELECT 1 FROM TempCorsiPartnerNew t "
      "WHERE t.IdAttivita = p.IdAttivita AND t.CodFiscale = p.CodFiscale)";
  connessione.execute(
      "UPDATE CorsiPartnerDaControllare SET Denominazione = (SELECT p.Denominazione " +
          nonInviati +
          " AND p.IdAttivita = CorsiPartnerDaControllare.IdAttivita "
          "AND p.CodFiscale = CorsiPartnerDaControllare.CodFiscale) "
          "WHERE EXISTS (SELECT 1 " +
          nonInviati +
          " AND p.IdAttivita = CorsiPartnerDaControllare.IdAttivita "
          "AND p.CodFiscale = CorsiPartnerDaControllare.CodFiscale)",
      {Variant(numPratica)});
  connessione.execute(
      "INSERT INTO CorsiPartnerDaControllare (IdAttivita, CodFiscale, Denominazione) "
      "SELECT p.IdAttivita, p.CodFiscale, p.Denominazione " +
          nonInviati +
          " AND NOT EXISTS (SELECT 1 FROM CorsiPartnerDaControllare d "
          "WHERE d.IdAttivita = p.IdAttivita AND d.CodFiscale = p.CodFiscale)",
      {Variant(numPratica)});
}

void VerificaPartnerDaControllare(db::Connection& connessione, const std::string& numPratica) {
  creaSeManca(connessione, "CorsiPartnerDaCancellare");
  // A pair is removable when no cost share on its activity belongs to a document carrying
  // the partner (which also covers a partner that no document carries at all).
  std::string sql =
      "INSERT INTO CorsiPartnerDaCancellare (IdAttivita, CodFiscale, Denominazione) "
      "SELECT c.IdAttivita, c.CodFiscale, c.Denominazione FROM CorsiPartnerDaControllare c "
      "WHERE NOT EXISTS (SELECT 1 FROM QryRiepilogo q "
      "WHERE q.PartnerCodFiscale = c.CodFiscale AND q.IdAttivita = c.IdAttivita)";
  std::vector<Variant> parametri;
  if (!numPratica.empty()) {
    sql += " AND c.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)";
    parametri.emplace_back(numPratica);
  }
  connessione.execute(sql, parametri);
  CancellaPartnerDaCancellare(connessione);
  AzzeraPartnerDocumenti(connessione);
  SvuotaPartnerDaCancellare(connessione);
}

void CancellaPartnerDaCancellare(db::Connection& connessione) {
  for (const char* tabella : {"CorsiPartner", "CorsiPartnerDaControllare"})
    connessione.execute(std::string("DELETE FROM ") + tabella +
                        " WHERE EXISTS (SELECT 1 FROM CorsiPartnerDaCancellare d "
                        "WHERE d.IdAttivita = " + tabella + ".IdAttivita "
                        "AND d.CodFiscale = " + tabella + ".CodFiscale)");
}

void AzzeraPartnerDocumenti(db::Connection& connessione) {
  connessione.execute(
      "UPDATE ElencoGiustif SET PartnerCodFiscale = '', PartnerDenom = '' "
      "WHERE PartnerCodFiscale NOT IN (SELECT CodFiscale FROM CorsiPartner)");
}

void SvuotaPartnerDaCancellare(db::Connection& connessione) {
  connessione.execute("DELETE FROM CorsiPartnerDaCancellare");
}

bool ControllaVariazioniPartner(db::Connection& connessione, const fs::path& cartella,
                                const std::string& numPratica) {
  return EseguiControlloFileScaricato(
      cartella, {kFile, kArchivio, NomeReportVariazioniPartner(numPratica), 3,
                 [&](const std::vector<RigaScaricata>& righe) {
                   return applicaPartner(connessione, righe, numPratica);
                 },
                 [&](const std::string& elenco) { avvisaVariazioni(cartella, numPratica, elenco); }});
}

}  // namespace vordan::dossiers
