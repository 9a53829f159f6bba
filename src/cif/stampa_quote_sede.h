#pragma once
// The print of the head-office shares of a CIF year (the summary's print command of
// RendiconCIFsede). Only the SERVER workstation prints, and only while it holds the
// database alone: the stored query behind the print joins the subtotal rows of every
// workstation, so the other workstations' rows are deleted first and no CLIENT may be
// rebuilding its own meanwhile.
//
// The logic is apart from the window: the window hands over the year, its workstation and
// role, and a callback that reloads its year list and subtotals and finds again the share
// that was current (CriterioIniziale, which the window computes before calling).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


namespace vordan {
namespace db {
class Connection;
}
namespace report {
struct ReportData;
}

// The report template of the print, found by the report routines (fileModelloReport).
inline constexpr const char* ModelloStampaQuoteSede = "StampaQP_CIFsede";

// One share as the print shows it.
struct RigaStampaQuoteSede {
  long long contatore = 0;
  std::string progrGiustificativo;
  std::string tipoGiustificativo;  // the type's description
  std::string numFattura;
  std::string descrizione;         // the document's
  std::string data;                // "dd/mm/yyyy", "" when none
  std::string fornitore;           // Riferimento
  std::string codiceFiscale;       // Riferimento_CodFisc
  std::string dataQuietanza;
  std::string codVoceSpesa;
  long long codSottoVoceSpesa = 0;
  std::string descrizioneSottoVoce;
  double quotaParteEuro = 0;
};

// The sum of the shares of one item and sub-item.
struct TotaleVoceQuoteSede {
  std::string codVoceSpesa;
  long long codSottoVoceSpesa = 0;
  std::string descrizioneSottoVoce;
  double totaleEuro = 0;
  int numeroQuote = 0;
};

// What the print shows for one CIF year: its shares by item, sub-item and document, the
// subtotal of each item and sub-item, and the year's total.
struct DatiStampaQuoteSede {
  std::string annualita;
  std::vector<RigaStampaQuoteSede> righe;
  std::vector<TotaleVoceQuoteSede> totaliVoce;
  double totaleAnnualitaEuro = 0;
};

// The shares of year `annualita` in one read of QryRiepilogoCIFSede. The query repeats a
// share once per subtotal row of its item and sub-item (of any workstation): each share
// counts once, so a leftover subtotal row never doubles an amount.
DatiStampaQuoteSede LeggiDatiStampaQuoteSede(db::Connection& base, const std::string& annualita);

// The data as the template reads them: the parameters AnnualitaCif, TotaleAnnualita and
// NumeroQuote, the tables Quote and TotaliVoce (amounts as numbers, shown "1.234,50").
report::ReportData DatiReportQuoteSede(const DatiStampaQuoteSede& dati);

struct OpzioniStampaQuoteSede {
  // Empty: the print's own destination (a preview window under "DEBUG", the printer
  // otherwise). Else the print is written into this PDF file: replaced whole, or left as
  // it was.
  std::filesystem::path filePdf;
};

// The print of the shares of a year: the template over `dati`, the year's rows picked by
// the selection formula, through the report routine of the prints that read several
// tables. Runs only while gStampaRiuscita is True; a failure (template missing or
// malformed, printer, PDF file) shows its number and description ("53   ...  53") and
// clears gStampaRiuscita.
void StampaModelloQuoteSede(const DatiStampaQuoteSede& dati, const OpzioniStampaQuoteSede& opzioni);

// How the command ended, for the window and the tests; the user has seen its messages.
enum class EsitoStampaQuoteSede {
  SoloServer,           // not the SERVER workstation: refused
  AccessoNonEsclusivo,  // a CLIENT holds the database: nothing deleted or printed
  Annullata,            // declined at "Conferma stampa", or cancelled at the print dialog
  NonStampata,          // no share at all, and the user chose not to print
  Stampata,
  NonRiuscita,          // the print failed
};

struct RichiestaStampaQuoteSede {
  std::string annualita;         // gAnnualitaCIF
  std::string postazione;        // gPostazione
  std::string ruoloPostazione;   // gRuoloPostazione
  // Reloads the window's year list and this workstation's subtotals and finds again the
  // share that was current; run on every way out past the role check, the ordinary
  // connection open again. May be empty.
  std::function<void()> ricaricaRiepilogo;
  OpzioniStampaQuoteSede opzioni;
};

// The print command: role check, exclusive reopening, confirmation, the other
// workstations' subtotal rows deleted, the print (or the question when no share exists),
// the outcome message, the ordinary connection back and the window reloaded.
EsitoStampaQuoteSede StampaQuoteSede(const RichiestaStampaQuoteSede& richiesta);

}  // namespace vordan
