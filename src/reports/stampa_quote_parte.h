#pragma once
// The draft ("BOZZA") cost-share statements of the working dossier: the criteria of the
// print window, the rows its preview shows, and the print itself, one run of a statement
// template for each activity and partner (plain, or over the grouped chart of sub-items for
// directives that group them into macro-items), or the empty statement when nothing is
// selected. The window (st_quote_parte) hands over its criteria; everything here works on
// the connection it is given, the exclusive handle the window holds.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/controllo_report.h"
#include "core/destinazione_stampa.h"
#include "platform/report/report_data.h"
#include "platform/text/variant.h"
#include "reports/dati_stampa_quote.h"

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

inline constexpr const char* ModelloQPPieno = "StampaQP_Pieno";
inline constexpr const char* ModelloQPPienoAssoc = "StampaQP_PienoAssoc";
inline constexpr const char* ModelloQPVuoto = "StampaQP_Vuoto";
inline constexpr const char* TitoloStampaQuoteParte = "Stampa Quote Parte";
// The activity selector that stands for every activity (with its trailing blank).
inline constexpr const char* TutteLeAttivita = "Tutte ";

// What the window has chosen, and the working dossier it prints.
struct CriteriStampaQuote {
  std::string grupOpe;
  std::string operatore;  // digits
  int codDiret = 0;
  std::string annGest;
  std::string numPratica;
  std::string numDetermina;
  std::string dataDetermina;
  std::string annoFormativo;
  std::string postazione;
  // TutteLeAttivita or an activity's IdAttivita; empty (nothing chosen yet) also means
  // every activity.
  std::string corsoScelto;
  bool tutte = false;  // optTutti: every declared share; otherwise only paid documents

  bool tutteLeAttivita() const;
  ModoStampa modo() const { return tutte ? ModoStampa::Tutti : ModoStampa::Quietanzati; }
};

// The working dossier's criteria as the shared state holds them, with the window's two
// choices.
CriteriStampaQuote CriteriDellaPraticaDiLavoro(const std::string& corsoScelto, bool tutte);

// The selector of an entry of the activity list: its IdAttivita (the digits before " - "),
// whatever their number; TutteLeAttivita for "Tutte le attività".
std::string SelettoreAttivita(const std::string& voceElenco);

// One entry of the activity list after "Tutte le attività".
std::vector<std::string> ElencoAttivita(db::Connection& base, const CriteriStampaQuote& criteri);

// A column of the preview grid: its caption, the column of QryRiepilogo it shows, and its
// mask ("" for none).
struct ColonnaAnteprima {
  const char* titolo;
  const char* campo;
  const char* formato;
};
const std::vector<ColonnaAnteprima>& ColonneAnteprima();

// The shares the criteria select, ordered by activity, item, sub-item and share: one value
// per column of ColonneAnteprima.
std::vector<std::vector<Variant>> LeggiAnteprima(db::Connection& base,
                                                 const CriteriStampaQuote& criteri);
long long ContaAnteprima(db::Connection& base, const CriteriStampaQuote& criteri);

// One statement: an activity and one of its partners (empty code: shares without partner).
struct GruppoStampa {
  long long idAttivita = 0;
  std::string progrAttivita;
  std::string annoInizio;
  std::string progrAccorp;
  std::string partnerDenom;
  std::string partnerCodFiscale;
};

// The statements to print, in print order (grouped: over QryRiepilogoAssoc).
std::vector<GruppoStampa> GruppiStampa(db::Connection& base, const CriteriStampaQuote& criteri,
                                       bool raggruppato);

// The shares of every statement in one read, by activity and partner code; amounts as
// numbers, dates as "dd/mm/yyyy". A statement holds every share of its activity and
// partner (of paid documents only, unless every share is chosen): for all activities, the
// dossier's columns pick the activities, whatever operator a share is filed under.
// The shares are kept compact, the column names once and one value per column for each
// share: a dossier may have tens of thousands, and the rows a template reads (a map per
// share) are built for one statement at a time, as it is printed.
struct QuoteGruppi {
  using Chiave = std::pair<long long, std::string>;
  std::vector<std::string> colonne;
  std::map<Chiave, std::vector<std::vector<Variant>>> gruppi;

  // One statement's shares as a template reads them; none for a statement without shares.
  std::vector<report::Row> righe(const Chiave& chiave) const;
};
QuoteGruppi LeggiQuoteStampa(db::Connection& base, const CriteriStampaQuote& criteri,
                             bool raggruppato);

// What a statement template reads: the parameters (TipoStampa "BOZZA", the dossier, the
// activity, the partner (Partner: "nessuno" or name and code), NumeroQuote, TotaleQuote)
// and the tables Quote (one row per share; the first of each item and sub-item carries
// IntestazioneVoce, "<item> <description> - <sub-item> <description>") and TotaliVoce (per
// item, credit notes subtracted).
report::ReportData DatiReportStatement(const CriteriStampaQuote& criteri,
                                       const GruppoStampa& gruppo, std::vector<report::Row> quote);
// The empty statement's: the dossier only.
report::ReportData DatiReportVuoto(const CriteriStampaQuote& criteri);

// Where the window's prints go. The statements always go to the printer (Anteprima and
// Automatica too), or into PDF files; the income-statement summary goes to a preview
// window for Anteprima, and for Automatica under "DEBUG".
struct OpzioniStampa {
  DestinazioneStampa destinazione = DestinazioneStampa::Automatica;
  // For Pdf: the folder of the files, one per run (NomeFilePdf), each replaced whole.
  std::filesystem::path cartellaPdf;
  // The printer and page the window's printer setup chose; empty: the default printer.
  report::PrinterChoice stampante;
};

// "<template>_<activity>_<partner code>.pdf" (letters and digits of the code only;
// "SenzaPartner" without one); "<template>.pdf" for a run without activity.
std::string NomeFilePdf(const std::string& modello, const GruppoStampa* gruppo);

// The dossier's number as a part of a file name: "2001/0047" gives "2001-0047" (every
// character a file name cannot hold, on this system or a Windows peer's, becomes "-").
std::string PraticaNelNomeFile(const std::string& numPratica);

// The file name the print dialog proposes for a statement of the dossier: "Quote Parte
// 2001-0047 attività 12.pdf", with " partner <code>" (letters and digits of the code
// only) for a partner's statement; "Quote Parte 2001-0047.pdf" for the empty statement.
std::string NomePropostoQuote(const std::string& numPratica, const GruppoStampa* gruppo);

// The window's report control (CRStampa) made ready for a run of `modello`: the printer
// chosen, the file name the print dialog proposes (`nomeProposto`) and, for Pdf, the
// file NomeFilePdf in the folder of `opzioni`.
ControlloReport ControlloStampa(const OpzioniStampa& opzioni, const std::string& modello,
                                const GruppoStampa* gruppo, const std::string& nomeProposto);

// The selection formula of one statement: its activity, its partner's code (empty for the
// shares without partner) and, unless every share is chosen, the paid documents only.
std::string FormulaStatement(const CriteriStampaQuote& criteri, const GruppoStampa& gruppo,
                             bool raggruppato);

// Annullata: the user cancelled a print dialog, and the run stopped there without a message.
enum class EsitoStampa { Stampata, NonRiuscita, NonStampata, Annullata };

// The draft print (cmdConfer): documents given an empty partner where they have none, then
// the plain or the grouped route, the empty statement's question when nothing is selected,
// the outcome message. `attesa` shows (true) and hides (false) the window's waiting panel.
// The grouped route puts the chart of sub-items back on every way out. Database failures
// reach the caller.
EsitoStampa StampaBozza(db::Connection& base, const CriteriStampaQuote& criteri,
                        const OpzioniStampa& opzioni, const std::function<void(bool)>& attesa = {});

}  // namespace vordan::reports
