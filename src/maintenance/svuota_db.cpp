#include "maintenance/svuota_db.h"

#include <algorithm>
#include <cstdint>

#include "cif/documenti_cif.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "import/importi_documento.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::maintenance {

namespace {

// The CIF pools and the flat-rate document share this number; their amounts come from
// the CIF rules, never from the document recomputation.
constexpr const char* ProgrDocumentoCIF = "000000";

// Marks with a euro remaining amount of 0 every document (the CIF documents included) that
// has a cost share on an activity of the listed dossiers: the recomputation takes up the
// documents so marked. An empty entry names no dossier.
void segnaDocumentiPratiche(db::Connection& c, const std::vector<std::string>& pratiche) {
  db::Statement segna = c.prepare(
      "UPDATE ElencoGiustif SET ImportoParzialeEuro = 0 WHERE EXISTS (SELECT 1 FROM GiustifCorsi"
      " INNER JOIN Corsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
      " WHERE Corsi.NumPratica = ?1"
      " AND GiustifCorsi.GrupOpe = ElencoGiustif.GrupOpe"
      " AND GiustifCorsi.Operatore = ElencoGiustif.Operatore"
      " AND GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " AND GiustifCorsi.AnnualitaCif = ElencoGiustif.AnnualitaCif)");
  for (std::size_t i = 0; i < pratiche.size(); ++i) {
    if (ModalitaDebug()) forms::MsgBox(std::to_string(i) + " - " + pratiche[i]);
    if (!pratiche[i].empty()) segna.execute({pratiche[i]});
  }
}

// The head-office shares of one document: the shares of its own operator under its number.
class QuoteSedeDocumento {
 public:
  explicit QuoteSedeDocumento(db::Connection& c)
      : somma_(c.prepare("SELECT sum(QuotaParteEuro) FROM GiustifSede"
                         " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3")) {}
  double operator()(const Variant& grupOpe, const Variant& operatore, const std::string& progr) {
    somma_.bindAll({grupOpe, operatore, progr});
    const Variant totale = somma_.step() ? somma_.column(0) : Variant(Null{});
    somma_.reset();
    return totale.isNull() ? 0.0 : text::CDbl(totale);
  }

 private:
  db::Statement somma_;
};

struct DocumentoDaRicalcolare {
  std::int64_t riga = 0;
  Variant grupOpe;
  Variant operatore;
  std::string progr;
  Variant totaleEuro;
};

void ricalcolaDocumenti(db::Connection& c) {
  std::vector<DocumentoDaRicalcolare> documenti;
  {
    db::Statement lettura = c.prepare(
        "SELECT rowid, GrupOpe, Operatore, ProgrGiustificativo, ImportoTotaleEuro FROM ElencoGiustif"
        " WHERE ImportoParzialeEuro = 0 AND ProgrGiustificativo <> ?1");
    lettura.bindAll({ProgrDocumentoCIF});
    while (lettura.step())
      documenti.push_back({lettura.column(0).asInteger(), lettura.column(1), lettura.column(2),
                           ComeTesto(lettura.column(3)), lettura.column(4)});
  }
  QuoteSedeDocumento quoteSede(c);
  import::LettureImporti letture(c, {});
  db::Statement scrivi =
      c.prepare("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2 WHERE rowid = ?3");
  for (const DocumentoDaRicalcolare& d : documenti) {
    const double totale = text::CDbl(d.totaleEuro);  // a document with no total: 94
    // A document's shares carry its own operator: another operator's shares under the same
    // number belong to another document. Its head-office shares use it up as well.
    const double rimanente = letture.rimanente(d.progr, ComeTesto(d.grupOpe),
                                               static_cast<long>(ConvertiInNumero(d.operatore)), totale);
    // Amounts are kept to the cent: shares that add up to the total leave exactly 0.
    const double euro = text::Round(rimanente - quoteSede(d.grupOpe, d.operatore, d.progr), 2);
    scrivi.execute({euro, text::Round(euro * LirePerEuro, 0), d.riga});
  }
}

void ricalcolaInsiemiCIF(db::Connection& c) {
  std::vector<std::string> anni;
  {
    db::Statement lettura = c.prepare("SELECT DISTINCT AnnualitaCif FROM GiustifSede ORDER BY AnnualitaCif");
    while (lettura.step()) anni.push_back(ComeTesto(lettura.column(0)));
  }
  for (const std::string& anno : anni) RicalcolaCIFSede(anno);
}

}  // namespace

void RicalcolaRimanenze(db::Connection& connessione) {
  ricalcolaDocumenti(connessione);
  ricalcolaInsiemiCIF(connessione);
}

void EliminaQuotePratiche(db::Connection& connessione, const std::vector<std::string>& pratiche,
                          const AvvisoRicalcolo& avviso) {
  db::Transaction transazione(connessione);
  segnaDocumentiPratiche(connessione, pratiche);
  // A dossier holds a large share of every document's shares: one pass over the table
  // deletes them in the order they are stored, where a walk along the activities' index
  // would visit the table once per activity (the "+" keeps the engine off that index).
  db::Statement elimina = connessione.prepare(
      "DELETE FROM GiustifCorsi WHERE +IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)");
  for (const std::string& pratica : pratiche)
    if (!pratica.empty()) elimina.execute({pratica});
  if (avviso) avviso();
  RicalcolaRimanenze(connessione);
  transazione.commit();
}

void EliminaQuoteAnnualita(db::Connection& connessione, const std::vector<std::string>& pratiche,
                           const std::vector<long>& annualita, const AvvisoRicalcolo& avviso) {
  db::Transaction transazione(connessione);
  segnaDocumentiPratiche(connessione, pratiche);
  // A document whose head-office shares go has that amount free again, whatever it held.
  db::Statement segna = connessione.prepare(
      "UPDATE ElencoGiustif SET ImportoParzialeEuro = 0 WHERE ProgrGiustificativo <> ?1 AND EXISTS (SELECT 1"
      " FROM GiustifSede WHERE GiustifSede.AnnualitaCif = ?2 AND GiustifSede.GrupOpe = ElencoGiustif.GrupOpe"
      " AND GiustifSede.Operatore = ElencoGiustif.Operatore"
      " AND GiustifSede.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo)");
  for (long anno : annualita) segna.execute({ProgrDocumentoCIF, std::to_string(anno)});
  db::Statement quoteSede = connessione.prepare("DELETE FROM GiustifSede WHERE AnnualitaCif = ?1");
  for (long anno : annualita) quoteSede.execute({std::to_string(anno)});
  db::Statement insiemi =
      connessione.prepare("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2");
  for (long anno : annualita) insiemi.execute({ProgrDocumentoCIF, std::to_string(anno)});
  if (avviso) avviso();
  RicalcolaRimanenze(connessione);
  transazione.commit();
}

void SvuotaBaseDati(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  for (const char* tabella : {"ElencoGiustif", "GiustifSede", "SommaVociCorsi", "SubTotaliQP"})
    connessione.execute(std::string("DELETE FROM ") + tabella);
  transazione.commit();
}

ElencoPratiche ElencoVuoto() { return {std::string()}; }

bool ElencoSenzaPratiche(const ElencoPratiche& elenco) { return elenco.empty() || elenco.front().empty(); }

void Seleziona(const std::string& numPratica, ElencoPratiche& elenco) {
  if (ElencoSenzaPratiche(elenco)) {
    elenco = {numPratica};
    return;
  }
  if (std::find(elenco.begin(), elenco.end(), numPratica) == elenco.end()) elenco.push_back(numPratica);
}

void Deseleziona(const std::string& numPratica, ElencoPratiche& elenco) {
  if (ElencoSenzaPratiche(elenco)) return;
  const auto trovata = std::find(elenco.begin(), elenco.end(), numPratica);
  if (trovata == elenco.end()) return;
  if (elenco.size() == 1) {
    elenco = ElencoVuoto();
    return;
  }
  *trovata = elenco.back();
  elenco.pop_back();
}

namespace {

constexpr const char* ColonnePratica =
    "SELECT DISTINCT NumPratica, codDiret, AnnGest, DataDetermina, NumDetermina FROM QryRiepilogo";

std::vector<RigaPratica> leggiPratiche(db::Statement& lettura) {
  std::vector<RigaPratica> righe;
  while (lettura.step()) {
    RigaPratica riga;
    for (int colonna = 0; colonna < 5; ++colonna) riga.push_back(ComeTesto(lettura.column(colonna)));
    righe.push_back(std::move(riga));
  }
  return righe;
}

}  // namespace

std::vector<RigaPratica> PraticheConQuote(db::Connection& connessione) {
  db::Statement lettura = connessione.prepare(std::string(ColonnePratica) + " ORDER BY CodDiret, AnnGest");
  return leggiPratiche(lettura);
}

std::vector<RigaPratica> PraticheDaCancellare(db::Connection& connessione, const ElencoPratiche& elenco) {
  // Each listed dossier is a bound value: a number is never read as SQL.
  std::string segnaposti;
  std::vector<Variant> valori;
  for (const std::string& pratica : elenco) {
    valori.emplace_back(pratica);
    segnaposti += (segnaposti.empty() ? "?" : ", ?") + std::to_string(valori.size());
  }
  db::Statement lettura = connessione.prepare(std::string(ColonnePratica) + " WHERE NumPratica IN (" +
                                              segnaposti + ") ORDER BY CodDiret, AnnGest");
  lettura.bindAll(valori);
  return leggiPratiche(lettura);
}

std::vector<VoceAnnualita> AnnualitaCIF(db::Connection& connessione) {
  // A training-year operator's period ends in the following year.
  db::Statement lettura = connessione.prepare(
      "SELECT DISTINCT 'Dal ' || RegimeContabile.PeriodoDal || '/' || GiustifSede.AnnualitaCif || ' al '"
      " || RegimeContabile.PeriodoAl || '/' || CASE WHEN Operatore.RegimeContabile = 'S'"
      " THEN GiustifSede.AnnualitaCif ELSE GiustifSede.AnnualitaCif + 1 END AS AnnualitaCifFormattata,"
      " Operatore.RegimeContabile, GiustifSede.AnnualitaCif"
      " FROM (Operatore INNER JOIN GiustifSede ON Operatore.Operatore = GiustifSede.Operatore"
      " AND Operatore.GrupOpe = GiustifSede.GrupOpe)"
      " INNER JOIN RegimeContabile ON Operatore.RegimeContabile = RegimeContabile.RegimeCont"
      " ORDER BY GiustifSede.AnnualitaCif, AnnualitaCifFormattata");
  std::vector<VoceAnnualita> voci;
  while (lettura.step())
    voci.push_back({ComeTesto(lettura.column(0)), static_cast<long>(text::CDbl(lettura.column(2)))});
  return voci;
}

}  // namespace vordan::maintenance
