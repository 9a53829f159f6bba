/*
 * Prints the head-office CIF shares of one management year. StampaQuoteSede runs only on the
 * SERVER workstation and only with exclusive access. After the user confirms, it closes the
 * ordinary connection, opens the DAO database, deletes the other workstations' subtotals and
 * prints, then returns to the ordinary ADO connection. While the report runs,
 * LeggiDatiStampaQuoteSede reads the rows, drops repeated shares and builds one subtotal per item
 * and sub-item; DatiReportQuoteSede turns these into the report's parameters and two tables. The
 * outcome rests on gStampaRiuscita and stampaAnnullata as the print leaves them.
 */
#include "cif/stampa_quote_sede.h"

#include <functional>
#include <set>
#include <utility>

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stampa_report.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/iso_date.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_data.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr const char* TitoloStampa = "Stampa Quote Parte";

// The view names the three descriptions after their tables, since they share a name.
constexpr const char* SqlQuoteAnnualita =
    "SELECT Contatore, ProgrGiustificativo, Descr, NumFattura,"
    " \"QryTipoGiustificativi.Descrizione\", Data, Riferimento, Riferimento_CodFisc,"
    " DataQuietanza, CodVoceSpesa, CodSottoVoceSpesa, \"SottoVociSpesa.Descrizione\","
    " QuotaParteEuro"
    " FROM QryRiepilogoCIFSede WHERE AnnualitaCif = ?1"
    " ORDER BY CodVoceSpesa, CodSottoVoceSpesa, ProgrGiustificativo, Contatore";

std::string testo(const Variant& valore) {
  // Null and empty values become ""; non-text values go through CStr.
  if (valore.isNull() || valore.isEmpty()) return {};
  if (valore.isString()) return valore.asString();
  return text::CStr(valore);
}

// "2010-05-03" as the print shows it, "03/05/2010"; anything else as it stands.
std::string testoData(const Variant& valore) {
  const std::string iso = testo(valore);
  // Text that fromIsoText does not accept, "" included, is returned as it stands.
  if (!db::fromIsoText(iso)) return iso;
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

double numero(const Variant& valore) {
  // Null and empty count as 0, so a missing amount adds nothing to the totals.
  return valore.isNull() || valore.isEmpty() ? 0.0 : valore.number();
}

RigaStampaQuoteSede rigaLetta(const db::Statement& s) {
  RigaStampaQuoteSede r;
  // Column indexes follow the select list of SqlQuoteAnnualita, so reordering that list shifts
  // every field. Numeric columns are read as double and truncated.
  r.contatore = static_cast<long long>(numero(s.column(0)));
  r.progrGiustificativo = testo(s.column(1));
  r.tipoGiustificativo = testo(s.column(2));
  r.numFattura = testo(s.column(3));
  r.descrizione = testo(s.column(4));
  r.data = testoData(s.column(5));
  r.fornitore = testo(s.column(6));
  r.codiceFiscale = testo(s.column(7));
  r.dataQuietanza = testoData(s.column(8));
  r.codVoceSpesa = testo(s.column(9));
  r.codSottoVoceSpesa = static_cast<long long>(numero(s.column(10)));
  r.descrizioneSottoVoce = testo(s.column(11));
  r.quotaParteEuro = numero(s.column(12));
  return r;
}

// The subtotals follow the rows' order (item, sub-item), so they come out sorted too.
void sommaPerVoce(DatiStampaQuoteSede& dati) {
  for (const RigaStampaQuoteSede& r : dati.righe) {
    // A new subtotal starts whenever the item or sub-item differs from the last one, so the ORDER
    // BY is needed. Rows (A,1),(A,1),(A,2) give two subtotals of 2 and 1 shares; unsorted rows
    // would split an item into several entries.
    if (dati.totaliVoce.empty() || dati.totaliVoce.back().codVoceSpesa != r.codVoceSpesa ||
        dati.totaliVoce.back().codSottoVoceSpesa != r.codSottoVoceSpesa)
      dati.totaliVoce.push_back({r.codVoceSpesa, r.codSottoVoceSpesa, r.descrizioneSottoVoce, 0, 0});
    dati.totaliVoce.back().totaleEuro += r.quotaParteEuro;
    dati.totaliVoce.back().numeroQuote += 1;
    // Only the rows kept after repeats were dropped are added, so the year's total equals the sum
    // of the subtotals.
    dati.totaleAnnualitaEuro += r.quotaParteEuro;
  }
}

// The window's report control (CRStampa), with the data the template shows read as it
// runs.
ControlloReport controlloStampa(const OpzioniStampaQuoteSede& opzioni,
                                std::function<DatiStampaQuoteSede()> leggi) {
  ControlloReport crStampa;
  crStampa.filePdf = opzioni.filePdf.string();
  // leggi runs only when the report asks for its data, so whatever it captures must stay alive
  // until then.
  crStampa.datiPreparati = [leggi = std::move(leggi)] { return DatiReportQuoteSede(leggi()); };
  return crStampa;
}

// The year's shares: the query behind the template joins three tables.
void stampaAnnualita(const std::string& annualita, ControlloReport& crStampa) {
  // The filter quotes the year with LetteraleFormula; 3 is the count of tables the query joins.
  StampaReportPiuTabelle(ModelloStampaQuoteSede,
                         "{QryRiepilogoCifSede.AnnualitaCIF} = " + LetteraleFormula(annualita),
                         crStampa, 3);
}

void ricarica(const RichiestaStampaQuoteSede& richiesta) {
  // With no callback nothing is reloaded.
  if (richiesta.ricaricaRiepilogo) richiesta.ricaricaRiepilogo();
}

// Back to the ordinary connection, whichever handle the command left open.
void ritornaAllaConnessioneOrdinaria() {
  // Both handles are checked because a failure may come before or after the DAO connection opened.
  if (databaseDAO().isOpen()) databaseDAO().close();
  if (connessione().isOpen()) connessione().close();
  ConnettiDB("ADO");
}

bool esistonoQuoteSede(db::Connection& base) {
  // LIMIT 1 in the inner query stops at the first row, so the count is only 0 or 1.
  return numero(base.scalar("SELECT count(*) FROM (SELECT 1 FROM GiustifSede LIMIT 1)")) > 0;
}

// Steps run on the DAO database: the deletion, the print or the question, the outcome.
EsitoStampaQuoteSede stampaSuBaseEsclusiva(const RichiestaStampaQuoteSede& richiesta) {
  db::Connection& dao = databaseDAO();
  // The stored query joins every workstation's subtotals: only this one's may stay.
  dao.execute("DELETE FROM SubTotaliQP WHERE IdPostazione <> ?1", {richiesta.postazione});

  forms::ScopedHourglass clessidra;
  forms::DoEvents();
  auto& s = stato();
  if (esistonoQuoteSede(dao)) {
    // The flag is set before printing and read after it, so the outcome is whatever the print
    // leaves in it.
    s.gStampaRiuscita = true;
    ControlloReport crStampa = controlloStampa(
        richiesta.opzioni, [&] { return LeggiDatiStampaQuoteSede(dao, richiesta.annualita); });
    stampaAnnualita(richiesta.annualita, crStampa);
  } else {
    // The hourglass goes off before the question is asked.
    clessidra.off();
    if (forms::MsgBox("Nessuna quota parte trovata. Stampare comunque ?", Buttons::YesNo,
                      Icon::None, TitoloStampa) != Answer::Yes)
      return EsitoStampaQuoteSede::NonStampata;
    s.gStampaRiuscita = true;
    // The empty print, on the printer.
    ControlloReport crStampa = controlloStampa(richiesta.opzioni, [&] {
      DatiStampaQuoteSede vuoti;
      vuoti.annualita = richiesta.annualita;
      return vuoti;
    });
    // Prints with StampaReport, with no filter and data holding only the year.
    StampaReport(ModelloStampaQuoteSede, "", crStampa);
  }
  clessidra.off();
  if (s.gStampaRiuscita) {
    forms::MsgBox("Stampa effettuata.", Buttons::OK, Icon::Information, TitoloStampa);
    return EsitoStampaQuoteSede::Stampata;
  }
  // Cancelled at the print dialog: nothing to tell.
  if (s.stampaAnnullata) return EsitoStampaQuoteSede::Annullata;
  forms::MsgBox("La stampa non è avvenuta correttamente, riprovare.", Buttons::OK, Icon::Critical,
                TitoloStampa);
  return EsitoStampaQuoteSede::NonRiuscita;
}

}  // namespace

DatiStampaQuoteSede LeggiDatiStampaQuoteSede(db::Connection& base, const std::string& annualita) {
  DatiStampaQuoteSede dati;
  dati.annualita = annualita;
  db::Statement s = base.prepare(SqlQuoteAnnualita);
  s.bindAll({annualita});
  std::set<long long> viste;
  while (s.step()) {
    RigaStampaQuoteSede riga = rigaLetta(s);
    // Rows whose Contatore was already seen are dropped and the first is kept, so two rows with
    // Contatore 7 give one share, counted once in the totals.
    if (viste.insert(riga.contatore).second) dati.righe.push_back(std::move(riga));
  }
  sommaPerVoce(dati);
  return dati;
}

report::ReportData DatiReportQuoteSede(const DatiStampaQuoteSede& dati) {
  report::ReportData r;
  r.parameters = {{"AnnualitaCif", dati.annualita},
                  {"TotaleAnnualita", text::Format(dati.totaleAnnualitaEuro, "#,##0.00")},
                  {"NumeroQuote", std::to_string(dati.righe.size())}};
  // The two tables and their columns carry the names the report reads them by.
  report::Table quote{"Quote", {}};
  for (const RigaStampaQuoteSede& q : dati.righe)
    quote.rows.push_back({{"Contatore", Variant(q.contatore)},
                          {"ProgrGiustificativo", Variant(q.progrGiustificativo)},
                          {"TipoGiustificativo", Variant(q.tipoGiustificativo)},
                          {"NumFattura", Variant(q.numFattura)},
                          {"Descrizione", Variant(q.descrizione)},
                          {"Data", Variant(q.data)},
                          {"Fornitore", Variant(q.fornitore)},
                          {"CodiceFiscale", Variant(q.codiceFiscale)},
                          {"DataQuietanza", Variant(q.dataQuietanza)},
                          {"CodVoceSpesa", Variant(q.codVoceSpesa)},
                          {"CodSottoVoceSpesa", Variant(q.codSottoVoceSpesa)},
                          {"DescrizioneSottoVoce", Variant(q.descrizioneSottoVoce)},
                          {"QuotaParteEuro", Variant(q.quotaParteEuro)}});
  report::Table totali{"TotaliVoce", {}};
  for (const TotaleVoceQuoteSede& t : dati.totaliVoce)
    totali.rows.push_back({{"CodVoceSpesa", Variant(t.codVoceSpesa)},
                           {"CodSottoVoceSpesa", Variant(t.codSottoVoceSpesa)},
                           {"DescrizioneSottoVoce", Variant(t.descrizioneSottoVoce)},
                           {"NumeroQuote", Variant(t.numeroQuote)},
                           {"TotaleEuro", Variant(t.totaleEuro)}});
  r.tables = {std::move(quote), std::move(totali)};
  return r;
}

void StampaModelloQuoteSede(const DatiStampaQuoteSede& dati, const OpzioniStampaQuoteSede& opzioni) {
  // The lambda copies dati when the report asks for it, so dati must live until stampaAnnualita
  // returns.
  ControlloReport crStampa = controlloStampa(opzioni, [&dati] { return dati; });
  stampaAnnualita(dati.annualita, crStampa);
}

EsitoStampaQuoteSede StampaQuoteSede(const RichiestaStampaQuoteSede& richiesta) {
  // Any role other than "SERVER" stops here, before any connection is touched.
  if (richiesta.ruoloPostazione != "SERVER") {
    forms::MsgBox("Questa funzione è abilitata solo per la postazione 'SERVER'", Buttons::OK,
                  Icon::Information, "Postazione 'CLIENT'.");
    return EsitoStampaQuoteSede::SoloServer;
  }
  // Without exclusive access the ordinary ADO connection is reopened and the window reloaded.
  if (!RiapriConnessioneEsclusiva()) {
    forms::MsgBox("Altre postazioni 'CLIENT' sono connesse alla base dati.");
    ConnettiDB("ADO");
    ricarica(richiesta);
    return EsitoStampaQuoteSede::AccessoNonEsclusivo;
  }
  if (forms::MsgBox("Effettuare la stampa delle quote parte CIF di livello Sede/Organismo per "
                    "l'annualità " + richiesta.annualita + "?",
                    Buttons::YesNo, Icon::None, "Conferma stampa") != Answer::Yes) {
    ritornaAllaConnessioneOrdinaria();
    ricarica(richiesta);
    return EsitoStampaQuoteSede::Annullata;
  }
  // The ordinary connection is closed before the DAO one opens, and it is reopened on every path
  // below.
  connessione().close();
  EsitoStampaQuoteSede esito = EsitoStampaQuoteSede::NonRiuscita;
  try {
    ConnettiDB("DAO");
    esito = stampaSuBaseEsclusiva(richiesta);
  } catch (...) {
    // A failed deletion still leaves the window on its ordinary connection.
    try {
      ritornaAllaConnessioneOrdinaria();
    } catch (const std::exception&) {
    }
    throw;
  }
  ritornaAllaConnessioneOrdinaria();
  ricarica(richiesta);
  return esito;
}

}  // namespace vordan
