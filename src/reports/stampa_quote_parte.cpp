/*
 * Builds the draft cost-share print from the print window's criteria. A Filtro turns the criteria
 * into a WHERE clause with numbered placeholders over QryRiepilogo, or QryRiepilogoAssoc on the
 * grouped route; the same clause drives the preview rows, the count, the statement groups and the
 * one read of every share. StampaBozza fills in empty partners, picks the plain or the grouped
 * route and runs stampaRendiconti. That either asks about the empty statement or loads the sums,
 * lists the groups, reads the shares and prints one run per group. The shared gStampaRiuscita
 * flag, set before each run, decides the outcome message.
 */
#include "reports/stampa_quote_parte.h"

#include <cctype>
#include <exception>
#include <string_view>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stampa_report.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/iso_date.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::reports {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

std::string pulito(const std::string& t) { return std::string(text::trimBlanks(t)); }

// An ISO date of the database as a date; anything else as it stands.
Variant comeData(const Variant& v) {
  // Non-text values, such as numbers and NULL, pass through untouched.
  if (!v.isString()) return v;
  // Text that does not parse as an ISO date is kept as it was read.
  if (const auto data = db::fromIsoText(v.asString())) return Variant(*data);
  return v;
}

// A WHERE clause with its bound values.
struct Filtro {
  // Empty until the first condition, which brings " WHERE "; every later one is joined with " AND
  // ".
  std::string sql;
  std::vector<Variant> valori;

  // The value is pushed before the placeholder is written, so ?N is the value's 1-based index: a
  // first call gives " WHERE CodDiret = ?1" and a second " AND AnnGest = ?2". Numbered
  // placeholders let a clause be pasted twice into one query and still bind once.
  void aggiungi(const std::string& condizione, Variant valore) {
    valori.push_back(std::move(valore));
    sql +=
        (sql.empty() ? " WHERE " : " AND ") + condizione + " = ?" + std::to_string(valori.size());
  }
  // A condition with no bound value, such as "DataQuietanza IS NOT NULL": no placeholder is
  // written and valori is unchanged.
  void aggiungi(const std::string& condizione) {
    sql += (sql.empty() ? " WHERE " : " AND ") + condizione;
  }
};

// An activity id as the column holds it: a number, or the text when it is none.
Variant valoreAttivita(const std::string& selettore) {
  // Only a non-empty run of digits shorter than 16 characters becomes a number, so stoll cannot
  // overflow. "12" gives 12; "Tutte " and "" stay text.
  if (!selettore.empty() && selettore.find_first_not_of("0123456789") == std::string::npos &&
      selettore.size() < 16)
    return Variant(static_cast<long long>(std::stoll(selettore)));
  return Variant(selettore);
}

// The operator column is compared the same way as an activity id: a number when the selector is
// all digits.
Variant valoreOperatore(const std::string& operatore) { return valoreAttivita(operatore); }

// The dossier's columns of an activity (every share of the activity has the same).
void aggiungiAttivitaDossier(Filtro& f, const CriteriStampaQuote& c) {
  // Five placeholders in a fixed order, which LeggiQuoteStampa counts on when it appends them
  // after the dossier's values.
  f.aggiungi("CodDiret", c.codDiret);
  f.aggiungi("AnnGest", c.annGest);
  f.aggiungi("NumPratica", c.numPratica);
  f.aggiungi("NumDetermina", c.numDetermina);
  f.aggiungi("DataDetermina", c.dataDetermina);
}

// The dossier, or the chosen activity, and the paid documents unless every share is wanted.
Filtro filtroDossier(const CriteriStampaQuote& c) {
  Filtro f;
  // Every activity binds seven values (?1 to ?7); a single activity binds only its IdAttivita as
  // ?1.
  if (c.tutteLeAttivita()) {
    // The operator's columns are kept away from the planner ("+"): led by the key of the
    // shares, it walks the print totals once per share, a hundred times slower.
    f.aggiungi("+GrupOpe", c.grupOpe);
    f.aggiungi("+Operatore", valoreOperatore(c.operatore));
    aggiungiAttivitaDossier(f, c);
  } else {
    f.aggiungi("IdAttivita", valoreAttivita(c.corsoScelto));
  }
  // The paid-documents condition binds nothing, so it never shifts the numbering.
  if (!c.tutte) f.aggiungi("DataQuietanza IS NOT NULL");
  return f;
}

// The grouped statements pick the dossier by its number alone.
Filtro filtroRaggruppato(const CriteriStampaQuote& c) {
  Filtro f;
  // Only the dossier number is bound here, so the grouped queries never take the operator or
  // determination columns.
  if (c.tutteLeAttivita())
    f.aggiungi("NumPratica", c.numPratica);
  else
    f.aggiungi("IdAttivita", valoreAttivita(c.corsoScelto));
  if (!c.tutte) f.aggiungi("DataQuietanza IS NOT NULL");
  return f;
}

// Turns the stored '9999' into empty text. Both the preview and the print read the column through
// this expression, so they show the same value.
constexpr const char* SqlCifAnnualita =
    "CASE WHEN AnnualitaCif = '9999' THEN '' ELSE AnnualitaCif END";

// Column names are double-quoted because several hold a dot (such as VociSpesa.Descrizione). The
// list follows ColonneAnteprima, so the values of each preview row line up with the grid's
// captions.
std::string colonneAnteprima() {
  std::string sql;
  for (const ColonnaAnteprima& c : ColonneAnteprima()) {
    if (!sql.empty()) sql += ", ";
    sql += std::string(c.campo) == "AnnualitaCif" ? std::string(SqlCifAnnualita)
                                                  : "\"" + std::string(c.campo) + "\"";
  }
  return sql;
}

// Parts of the file name that are safe on every file system.
std::string soloAlfanumerici(const std::string& t) {
  // Each byte is passed to isalnum as unsigned char, which keeps the call defined for bytes above
  // 127.
  std::string r;
  for (unsigned char ch : t)
    if (std::isalnum(ch)) r += static_cast<char>(ch);
  return r;
}

}  // namespace

namespace {

// Shows the window's waiting panel for as long as it lives.
class PannelloAttesa {
 public:
  // Keeps a reference, not a copy, so the function must outlive the panel; StampaBozza's parameter
  // does. An empty function makes show and hide do nothing.
  explicit PannelloAttesa(const std::function<void(bool)>& attesa) : attesa_(attesa) {}
  // Hides the panel on every way out of the scope that owns it, returns and exceptions alike.
  ~PannelloAttesa() { mostra(false); }
  PannelloAttesa(const PannelloAttesa&) = delete;
  PannelloAttesa& operator=(const PannelloAttesa&) = delete;
  void mostra(bool visibile) {
    // The callback runs only when visibility changes. DoEvents runs on every call, so the panel
    // repaints before the long work that follows.
    if (attesa_ && visibile != visibile_) attesa_(visibile);
    visibile_ = visibile;
    forms::DoEvents();
  }

 private:
  const std::function<void(bool)>& attesa_;
  bool visibile_ = false;
};

// Reads the flag that each run starts at true. Success shows a message, a cancelled dialog shows
// none, and anything else shows the failure message.
EsitoStampa esitoMostrato() {
  if (stato().gStampaRiuscita) {
    forms::MsgBox("Stampa effettuata.", Buttons::OK, Icon::Information, TitoloStampaQuoteParte);
    return EsitoStampa::Stampata;
  }
  // The user gave up at the print dialog: the run stopped there, and there is nothing to tell.
  if (stato().stampaAnnullata) return EsitoStampa::Annullata;
  forms::MsgBox("La stampa non è avvenuta correttamente, riprovare.", Buttons::OK, Icon::Critical,
                TitoloStampaQuoteParte);
  return EsitoStampa::NonRiuscita;
}

EsitoStampa stampaVuota(const CriteriStampaQuote& criteri, const OpzioniStampa& opzioni,
                        forms::ScopedHourglass& clessidra, PannelloAttesa& pannello) {
  // The hourglass goes off before the question so the user answers with the normal cursor.
  clessidra.off();
  // Any answer but Yes ends here without a message.
  if (forms::MsgBox("Nessuna quota parte trovata. Stampare comunque ?", Buttons::YesNo, Icon::None,
                    TitoloStampaQuoteParte) != Answer::Yes)
    return EsitoStampa::NonStampata;
  pannello.mostra(true);
  // Reset before the run so that an earlier failure cannot colour this outcome.
  stato().gStampaRiuscita = true;
  ControlloReport crStampa = ControlloStampa(opzioni, ModelloQPVuoto, nullptr,
                                             NomePropostoQuote(criteri.numPratica, nullptr));
  // The template's data come through datiPreparati; the lambda holds criteria by reference, which
  // stays alive for this whole call.
  crStampa.datiPreparati = [&criteri] { return DatiReportVuoto(criteri); };
  StampaReport(ModelloQPVuoto, "", crStampa);
  pannello.mostra(false);
  return esitoMostrato();
}

void avvisoMoltiGruppi(std::size_t gruppi) {
  // Above ten statements only a debug message is raised; the print still goes on.
  if (gruppi > 10)
    MsgDebug("Il numero di record è " + std::to_string(gruppi) +
             " stampare 10 report alla volta (ovvero attendere che tutti i processi di stampa "
             "siano conclusi");
}

// One run per statement, stopping at the first that fails or is cancelled.
void stampaGruppi(bool raggruppato, const CriteriStampaQuote& criteri,
                  const std::vector<GruppoStampa>& gruppi, const QuoteGruppi& quote,
                  const OpzioniStampa& opzioni) {
  // The grouped route prints with its own template; the formula below is chosen the same way.
  const std::string modello = raggruppato ? ModelloQPPienoAssoc : ModelloQPPieno;
  for (const GruppoStampa& g : gruppi) {
    // Reset before every run; the break below stops at the first run that clears it, and
    // esitoMostrato then reads that last state.
    stato().gStampaRiuscita = true;
    ControlloReport crStampa =
        ControlloStampa(opzioni, modello, &g, NomePropostoQuote(criteri.numPratica, &g));
    // Captures g and quote by reference. Each call turns only this group's compact values into
    // template rows, keyed by the group's activity and partner code.
    crStampa.datiPreparati = [&] {
      return DatiReportStatement(criteri, g, quote.righe({g.idAttivita, g.partnerCodFiscale}));
    };
    StampaReport(modello, FormulaStatement(criteri, g, raggruppato), crStampa);
    if (!stato().gStampaRiuscita) break;
  }
}

// The statements of every activity and partner the criteria select: plain, or over the
// grouped copy of the shares and the grouped chart.
EsitoStampa stampaRendiconti(db::Connection& base, const CriteriStampaQuote& criteri,
                             const OpzioniStampa& opzioni, PannelloAttesa& pannello,
                             bool raggruppato) {
  // The hourglass covers the whole route; the DoEvents after it lets the cursor change before the
  // count query runs.
  forms::ScopedHourglass clessidra;
  forms::DoEvents();
  // The count uses the preview's filter, so an empty preview always leads to the empty statement's
  // question.
  if (ContaAnteprima(base, criteri) == 0) return stampaVuota(criteri, opzioni, clessidra, pannello);
  pannello.mostra(true);
  // The grouped sums take the dossier number and the mode, like the plain ones.
  if (raggruppato) {
    CaricaSommaVociCorsiAssoc(base, criteri.modo(), criteri.numPratica);
  } else {
    CaricaSommaVociCorsi(base, criteri.modo(), criteri.numPratica);
    MsgDebug(criteri.tutte ? "Prova" : "PartnerDenom");
  }
  // All groups are listed before any print. The shares come in one read, which stampaGruppi then
  // hands out per group.
  const auto gruppi = GruppiStampa(base, criteri, raggruppato);
  avvisoMoltiGruppi(gruppi.size());
  stampaGruppi(raggruppato, criteri, gruppi,
               LeggiQuoteStampa(base, criteri, raggruppato), opzioni);
  clessidra.off();
  pannello.mostra(false);
  return esitoMostrato();
}

}  // namespace

// An empty selector counts as every activity, as TutteLeAttivita does.
bool CriteriStampaQuote::tutteLeAttivita() const {
  return corsoScelto.empty() || corsoScelto == TutteLeAttivita;
}

// Every dossier field is copied from the shared state; only the activity and the mode come from
// the window.
CriteriStampaQuote CriteriDellaPraticaDiLavoro(const std::string& corsoScelto, bool tutte) {
  const StatoGlobale& s = stato();
  CriteriStampaQuote c;
  c.grupOpe = s.gGrupOpe;
  c.operatore = s.gOperatore;
  c.codDiret = s.gCodDiret;
  c.annGest = s.gAnnGest;
  c.numPratica = s.gNumPratica;
  c.numDetermina = s.gNumDetermina;
  c.dataDetermina = s.gDataDetermina;
  c.annoFormativo = s.gAnnoFormativo;
  c.postazione = s.gPostazione;
  c.corsoScelto = corsoScelto;
  c.tutte = tutte;
  return c;
}

std::string SelettoreAttivita(const std::string& voceElenco) {
  // Finds where the leading digits end. "12 - 3 - 2001 - 1 - Course" gives 2, so "12"; an
  // all-digit entry gives npos, and substr keeps it whole.
  const std::size_t fine = voceElenco.find_first_not_of("0123456789");
  // No leading digit ("Tutte le attività") gives 0. An empty entry gives npos, so it needs its own
  // test.
  if (fine == 0 || voceElenco.empty()) return TutteLeAttivita;
  return voceElenco.substr(0, fine);
}

std::vector<std::string> ElencoAttivita(db::Connection& base, const CriteriStampaQuote& c) {
  // Bound in the order of ?1 to ?5, with the operator as a number when it is all digits.
  auto s = base.prepare(
      "SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, DenCorso FROM Corsi"
      " WHERE GrupOpe = ?1 AND Operatore = ?2 AND AnnGest = ?3 AND CodDiret = ?4"
      " AND NumPratica = ?5 ORDER BY IdAttivita");
  s.bindAll({c.grupOpe, valoreOperatore(c.operatore), c.annGest, c.codDiret, c.numPratica});
  std::vector<std::string> voci;
  // Each entry starts with IdAttivita followed by " - ", which SelettoreAttivita reads back; the
  // two progressive columns are trimmed of blanks.
  while (s.step())
    voci.push_back(ComeTesto(s.column(0)) + " - " + pulito(ComeTesto(s.column(1))) + " - " +
                   ComeTesto(s.column(2)) + " - " + pulito(ComeTesto(s.column(3))) + " - " +
                   ComeTesto(s.column(4)));
  return voci;
}

const std::vector<ColonnaAnteprima>& ColonneAnteprima() {
  static const char* const Euro = "###,##0.00";
  static const char* const Data = "dd/mm/yy";
  // Built once on first use. Its order is both the SELECT order in colonneAnteprima and the order
  // of the preview grid's columns.
  static const std::vector<ColonnaAnteprima> colonne = {
      {"GrupOpe", "GrupOpe", ""},
      {"Operatore", "Operatore", ""},
      {"ProgrGiustificativo", "ProgrGiustificativo", ""},
      {"TipoGiustif", "TipoGiustif", ""},
      {"Progr. Attivita", "ProgrAttivita", ""},
      {"Anno Inizio", "AnnoInizio", ""},
      {"Accorp.", "ProgrAccorp", ""},
      {"", "VociSpesa.Descrizione", ""},
      {"Descrizione", "SottoVociSpesa.Descrizione", ""},
      {"Tipo Giustif.", "Descr", ""},
      {"Num.Fattura", "NumFattura", ""},
      {"QryTipoGiustificativi.Descrizione", "QryTipoGiustificativi.Descrizione", ""},
      {"Data Doc.", "Data", Data},
      {"Referente", "Riferimento", ""},
      {"Riferimento_CodFisc", "Riferimento_CodFisc", ""},
      {"Importo Doc. E.", "ImportoTotaleEuro", Euro},
      {"Quota Parte E.", "QuotaParteEuro", Euro},
      {"Imponibile E.", "ImponibileTotEuro", Euro},
      {"IVA E.", "IVATotEuro", Euro},
      {"Altri Oneri E.", "AltriOneriEuro", Euro},
      {"Data Pag.", "DataQuietanza", Data},
      {"ImponibileTot", "ImponibileTot", ""},
      {"IVATot", "IVATot", ""},
      {"AltriOneri", "AltriOneri", ""},
      {"ImportoTotale", "ImportoTotale", ""},
      {"ImportoParziale", "ImportoParziale", ""},
      {"ImportoParzialeEuro", "ImportoParzialeEuro", Euro},
      {"IdAttivita", "IdAttivita", ""},
      {"TipoAttivita", "TipoAttivita", ""},
      {"IdCorsoPadre", "IdCorsoPadre", ""},
      {"IdCorsoPrincipale", "IdCorsoPrincipale", ""},
      {"AnnGest", "AnnGest", ""},
      {"CodVoceSpesa", "CodVoceSpesa", ""},
      {"CodSottoVoceSpesa", "CodSottoVoceSpesa", ""},
      {"CodGiustificativo", "CodGiustificativo", ""},
      {"PercAttribuzione", "PercAttribuzione", ""},
      {"QuotaParte", "QuotaParte", ""},
      {"NumPratica", "NumPratica", ""},
      {"NumDetermina", "NumDetermina", ""},
      {"DataDetermina", "DataDetermina", ""},
      {"Denominazione", "Denominazione", ""},
      {"CodDiret", "CodDiret", ""},
      {"DenCorso", "DenCorso", ""},
      {"Annualità", "AnnualitaCif", ""},
  };
  return colonne;
}

std::vector<std::vector<Variant>> LeggiAnteprima(db::Connection& base,
                                                 const CriteriStampaQuote& criteri) {
  const Filtro f = filtroDossier(criteri);
  auto s = base.prepare("SELECT " + colonneAnteprima() + " FROM QryRiepilogo" + f.sql +
                        " ORDER BY IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, CodGiustificativo");
  s.bindAll(f.valori);
  std::vector<std::vector<Variant>> righe;
  // One value per selected column, so each row has as many values as ColonneAnteprima has entries.
  const int n = s.columnCount();
  while (s.step()) {
    std::vector<Variant> riga;
    riga.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) riga.push_back(s.column(i));
    righe.push_back(std::move(riga));
  }
  return righe;
}

long long ContaAnteprima(db::Connection& base, const CriteriStampaQuote& criteri) {
  // Same filter as LeggiAnteprima, so the count equals the number of preview rows.
  const Filtro f = filtroDossier(criteri);
  return static_cast<long long>(
      ConvertiInNumero(base.scalar("SELECT count(*) FROM QryRiepilogo" + f.sql, f.valori)));
}

std::vector<GruppoStampa> GruppiStampa(db::Connection& base, const CriteriStampaQuote& criteri,
                                       bool raggruppato) {
  std::string sql;
  Filtro f;
  // The grouped list selects NULL in the partner name's place and groups by code alone; the plain
  // list groups by name and code and orders by name.
  if (raggruppato) {
    f = filtroRaggruppato(criteri);
    sql =
        "SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, NULL, PartnerCodFiscale"
        " FROM QryRiepilogoAssoc" +
        f.sql +
        " GROUP BY IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, PartnerCodFiscale"
        " ORDER BY IdAttivita, PartnerCodFiscale";
  } else {
    f = filtroDossier(criteri);
    sql =
        "SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, PartnerDenom,"
        " PartnerCodFiscale FROM QryRiepilogo" +
        f.sql +
        " GROUP BY IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, PartnerDenom,"
        " PartnerCodFiscale ORDER BY IdAttivita, PartnerDenom";
  }
  auto s = base.prepare(sql);
  s.bindAll(f.valori);
  std::vector<GruppoStampa> gruppi;
  // The six columns fill GruppoStampa's fields in declaration order; the activity id goes through
  // ConvertiInNumero.
  while (s.step())
    gruppi.push_back({static_cast<long long>(ConvertiInNumero(s.column(0))), ComeTesto(s.column(1)),
                      ComeTesto(s.column(2)), ComeTesto(s.column(3)), ComeTesto(s.column(4)),
                      ComeTesto(s.column(5))});
  return gruppi;
}

QuoteGruppi LeggiQuoteStampa(db::Connection& base, const CriteriStampaQuote& criteri,
                             bool raggruppato) {
  // The same filters that chose the groups, so every group has its shares in the read.
  Filtro f = raggruppato ? filtroRaggruppato(criteri) : filtroDossier(criteri);
  if (!raggruppato && criteri.tutteLeAttivita()) {
    // A statement takes every share of its activity and partner (paid only, when so
    // chosen): the dossier's columns choose the activities, not the shares. The columns
    // of the activity are the same on all its shares, and a share that meets the others
    // too names its activity itself: the list of the activities (a second pass over the
    // whole summary) is made only when a share of the dossier's activities is filed
    // under another operator.
    const std::string dossier = f.sql.substr(std::string_view(" WHERE ").size());
    Filtro attivita;
    attivita.valori = f.valori;  // the list's, and the share's own (?1...)
    // The dossier's five values follow as ?8 to ?12.
    aggiungiAttivitaDossier(attivita, criteri);
    // Both copies of the dossier's conditions refer to ?1 to ?7, so the same seven values serve
    // the direct match and the subquery of activities.
    attivita.aggiungi("((" + dossier + ") OR IdAttivita IN (SELECT IdAttivita FROM QryRiepilogo" +
                      f.sql + "))");
    // Applied again to the shares themselves, since the subquery only picks activities.
    if (!criteri.tutte) attivita.aggiungi("DataQuietanza IS NOT NULL");
    f = std::move(attivita);
  }
  auto s = base.prepare(
      std::string("SELECT IdAttivita, PartnerCodFiscale, PartnerDenom, CodVoceSpesa,"
                  " \"VociSpesa.Descrizione\" AS DescrizioneVoce, CodSottoVoceSpesa,"
                  " \"SottoVociSpesa.Descrizione\" AS DescrizioneSottoVoce, ProgrGiustificativo,"
                  " TipoGiustif, Descr AS TipoGiustificativo, NumFattura,"
                  " \"QryTipoGiustificativi.Descrizione\" AS Descrizione, Data,"
                  " Riferimento AS Fornitore, Riferimento_CodFisc AS CodiceFiscale,"
                  " DataQuietanza, ImportoTotaleEuro, QuotaParteEuro, DenCorso, ") +
      SqlCifAnnualita + " AS AnnualitaCif FROM " +
      (raggruppato ? "QryRiepilogoAssoc" : "QryRiepilogo") + f.sql +
      " ORDER BY IdAttivita, PartnerCodFiscale, CodVoceSpesa, CodSottoVoceSpesa,"
      " CodGiustificativo");
  s.bindAll(f.valori);
  QuoteGruppi quote;
  const int n = s.columnCount();
  std::vector<bool> date;
  for (int i = 0; i < n; ++i) {
    quote.colonne.push_back(s.columnName(i));
    // Only the columns named Data and DataQuietanza are turned from ISO text into dates.
    date.push_back(quote.colonne.back() == "Data" || quote.colonne.back() == "DataQuietanza");
  }
  // The rows come ordered by activity and partner: a statement's key is worked out only
  // where the two values change.
  std::vector<std::vector<Variant>>* gruppo = nullptr;
  while (s.step()) {
    std::vector<Variant> riga;
    riga.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      riga.push_back(date[static_cast<std::size_t>(i)] ? comeData(s.column(i)) : s.column(i));
    // Columns 0 and 1 are IdAttivita and PartnerCodFiscale. The map is searched only when either
    // changes, and operator[] creates the entry for a new key.
    if (gruppo == nullptr || riga[0] != gruppo->back()[0] || riga[1] != gruppo->back()[1])
      gruppo = &quote.gruppi[{static_cast<long long>(ConvertiInNumero(riga[0])),
                              ComeTesto(riga[1])}];
    gruppo->push_back(std::move(riga));
  }
  return quote;
}

// Each stored row becomes a map from column name to value, using the names kept once in colonne.
std::vector<report::Row> QuoteGruppi::righe(const Chiave& chiave) const {
  std::vector<report::Row> righe;
  const auto trovate = gruppi.find(chiave);
  // A key with no shares yields no rows.
  if (trovate == gruppi.end()) return righe;
  righe.reserve(trovate->second.size());
  for (const std::vector<Variant>& valori : trovate->second) {
    report::Row& riga = righe.emplace_back();
    for (std::size_t i = 0; i < colonne.size(); ++i) riga.emplace(colonne[i], valori[i]);
  }
  return righe;
}

namespace {

// Values shared by the statement and the empty statement, with the mode spelled out for the
// heading.
std::vector<std::pair<std::string, std::string>> parametriDossier(const CriteriStampaQuote& c) {
  return {{"TipoStampa", "BOZZA"},
          {"Direttiva", std::to_string(c.codDiret)},
          {"AnnGest", c.annGest},
          {"NumPratica", c.numPratica},
          {"NumDetermina", c.numDetermina},
          {"DataDetermina", c.dataDetermina},
          {"AnnoFormativo", c.annoFormativo},
          {"Modalita", c.tutte ? "tutte le quote parte dichiarate"
                               : "solo le quote parte relative a giustificativi quietanzati"}};
}

}  // namespace

report::ReportData DatiReportStatement(const CriteriStampaQuote& criteri,
                                       const GruppoStampa& gruppo, std::vector<report::Row> quote) {
  report::ReportData dati;
  dati.parameters = parametriDossier(criteri);
  // Grouped groups select no name, so the first share's PartnerDenom fills it when the group's own
  // name is empty.
  std::string denominazione = gruppo.partnerDenom;
  std::string corso;
  if (!quote.empty()) {
    corso = ComeTesto(quote.front().at("DenCorso"));
    if (denominazione.empty()) denominazione = ComeTesto(quote.front().at("PartnerDenom"));
  }
  const std::size_t numeroQuote = quote.size();
  report::Table righe{"Quote", std::move(quote)};
  report::Table totali{"TotaliVoce", {}};
  double totale = 0;
  // The first share of each item and sub-item opens it with a heading row.
  std::string sottoVoce = "\x01";
  for (report::Row& r : righe.rows) {
    // Item and sub-item codes with their descriptions, as in "01 Staff - 02 Teachers"; a heading
    // goes only on the row where this text changes.
    const std::string questa = ComeTesto(r.at("CodVoceSpesa")) + " " + ComeTesto(r.at("DescrizioneVoce")) +
                               " - " + ComeTesto(r.at("CodSottoVoceSpesa")) + " " +
                               ComeTesto(r.at("DescrizioneSottoVoce"));
    if (questa != sottoVoce) r["IntestazioneVoce"] = Variant(questa);
    sottoVoce = questa;
  }
  for (const report::Row& r : righe.rows) {
    // A credit note's share reduces the item it is on.
    const double importo = ConvertiInNumero(r.at("TipoGiustif")) == 4 ? -ConvertiInNumero(r.at("QuotaParteEuro"))
                                                            : ConvertiInNumero(r.at("QuotaParteEuro"));
    const std::string voce = ComeTesto(r.at("CodVoceSpesa"));
    // A new total row opens whenever the item code changes. The shares come ordered by item within
    // each activity and partner, so each item has one row: 100 and a type-4 30 on A, then 50 on B,
    // give A 2 shares and 70, B 1 share and 50, and a total of 120.
    if (totali.rows.empty() || ComeTesto(totali.rows.back()["CodVoceSpesa"]) != voce)
      totali.rows.push_back({{"CodVoceSpesa", Variant(voce)},
                             {"DescrizioneVoce", r.at("DescrizioneVoce")},
                             {"NumeroQuote", Variant(0LL)},
                             {"TotaleVoce", Variant(0.0)}});
    report::Row& t = totali.rows.back();
    t["NumeroQuote"] = Variant(static_cast<long long>(ConvertiInNumero(t["NumeroQuote"])) + 1);
    t["TotaleVoce"] = Variant(ConvertiInNumero(t["TotaleVoce"]) + importo);
    totale += importo;
  }
  dati.parameters.insert(
      dati.parameters.end(),
      {{"IdAttivita", std::to_string(gruppo.idAttivita)},
       {"ProgrAttivita", pulito(gruppo.progrAttivita)},
       {"AnnoInizio", gruppo.annoInizio},
       {"ProgrAccorp", pulito(gruppo.progrAccorp)},
       {"DenCorso", corso},
       {"PartnerCodFiscale", gruppo.partnerCodFiscale},
       {"PartnerDenom", denominazione},
       {"Partner", gruppo.partnerCodFiscale.empty()
                       ? std::string("nessuno")
                       : denominazione + " (codice fiscale " + gruppo.partnerCodFiscale + ")"},
       {"NumeroQuote", std::to_string(numeroQuote)},
       {"TotaleQuote", text::Format(totale, "#,##0.00")}});
  dati.tables = {std::move(righe), std::move(totali)};
  return dati;
}

report::ReportData DatiReportVuoto(const CriteriStampaQuote& criteri) {
  report::ReportData dati;
  dati.parameters = parametriDossier(criteri);
  return dati;
}

std::string NomeFilePdf(const std::string& modello, const GruppoStampa* gruppo) {
  // A run without a group, the empty statement, takes the template's name alone.
  if (gruppo == nullptr) return modello + ".pdf";
  std::string partner = soloAlfanumerici(gruppo->partnerCodFiscale);
  if (partner.empty()) partner = "SenzaPartner";
  // A partner code "AB-12 3" becomes "AB123": "StampaQP_Pieno_12_AB123.pdf".
  return modello + "_" + std::to_string(gruppo->idAttivita) + "_" + partner + ".pdf";
}

std::string PraticaNelNomeFile(const std::string& numPratica) {
  constexpr std::string_view vietati = "/\\:*?\"<>|";
  std::string nome = numPratica;
  for (char& c : nome)
    if (static_cast<unsigned char>(c) < 0x20 || vietati.find(c) != std::string_view::npos) c = '-';
  return nome;
}

std::string NomePropostoQuote(const std::string& numPratica, const GruppoStampa* gruppo) {
  std::string nome = "Quote Parte " + PraticaNelNomeFile(numPratica);
  if (gruppo != nullptr) {
    nome += " attività " + std::to_string(gruppo->idAttivita);
    const std::string partner = soloAlfanumerici(gruppo->partnerCodFiscale);
    // A partner code with no letters or digits adds nothing, so the name then names only the
    // activity.
    if (!partner.empty()) nome += " partner " + partner;
  }
  return nome + ".pdf";
}

ControlloReport ControlloStampa(const OpzioniStampa& opzioni, const std::string& modello,
                                const GruppoStampa* gruppo, const std::string& nomeProposto) {
  ControlloReport crStampa;
  crStampa.stampante = opzioni.stampante;
  crStampa.nomeFileProposto = nomeProposto;
  // The PDF file is set only for the Pdf destination; otherwise filePdf stays as the default
  // control left it.
  if (opzioni.destinazione == DestinazioneStampa::Pdf)
    crStampa.filePdf = (opzioni.cartellaPdf / NomeFilePdf(modello, gruppo)).string();
  return crStampa;
}

std::string FormulaStatement(const CriteriStampaQuote& criteri, const GruppoStampa& gruppo,
                             bool raggruppato) {
  // The partner code goes through LetteraleFormula, so an empty code still gives a literal to
  // compare against.
  const std::string partner = LetteraleFormula(gruppo.partnerCodFiscale);
  const std::string attivita = "{QryRiepilogo.IdAttivita} = " + std::to_string(gruppo.idAttivita);
  if (raggruppato)
    return attivita + "  and {QryRiepilogo.PartnerCodFiscale} = " + partner +
           (criteri.tutte ? "" : " AND NOT IsNull({QryRiepilogoAssoc.DataQuietanza})");
  return attivita + (criteri.tutte ? "" : " AND NOT IsNull({QryRiepilogo.DataQuietanza})") +
         " AND {QryRiepilogo.PartnerCodFiscale} = " + partner;
}

EsitoStampa StampaBozza(db::Connection& base, const CriteriStampaQuote& criteri,
                        const OpzioniStampa& opzioni, const std::function<void(bool)>& attesa) {
  {
    // Every document gets a partner code and name, empty when it has none, so that the
    // shares without a partner form one statement.
    db::Transaction transazione(base);
    // Both updates are committed together, before any query groups by partner code or name.
    base.execute("UPDATE ElencoGiustif SET PartnerCodFiscale = '' WHERE PartnerCodFiscale IS NULL");
    base.execute("UPDATE ElencoGiustif SET PartnerDenom = '' WHERE PartnerDenom IS NULL");
    transazione.commit();
  }
  // From here, every return and exception hides the waiting panel through the destructor.
  PannelloAttesa pannello(attesa);
  // A directive without associated sub-items takes the plain route and leaves the chart alone.
  if (!DirettivaConSottoVociAssociate(base, criteri.codDiret, criteri.annGest))
    return stampaRendiconti(base, criteri, opzioni, pannello, false);

  // Only a chart that was actually swapped is put back, on both paths below.
  const bool scambiata = PreparaTabelleAssoc(base, criteri.numPratica, criteri.postazione);
  EsitoStampa esito = EsitoStampa::NonRiuscita;
  try {
    esito = stampaRendiconti(base, criteri, opzioni, pannello, true);
  } catch (...) {
    // The chart goes back also when the print failed; should that fail too, the start-up
    // finds the grouped chart and restores it from the saved copy.
    if (scambiata) {
      try {
        // A failure of the restore is swallowed here, so the print's own exception is the one
        // rethrown to the caller.
        RipristinaSottoVociSpesa(base);
      } catch (const std::exception&) {
      }
    }
    throw;
  }
  // On the normal path a failing restore is not caught and reaches the caller.
  if (scambiata) RipristinaSottoVociSpesa(base);
  return esito;
}

}  // namespace vordan::reports
