#pragma once
// The draft income-statement summary (section C) of the working dossier: the dossier's
// cost shares summed per macro-item into StampaContoEconomicoC, and four totals handed to
// the template StampaSez5C_RiepilogoC as parameters. The print window shows its command
// only for directives that group their sub-items into macro-items or that use the item
// family "mnopq".
#include <string>
#include <utility>
#include <vector>

#include "reports/stampa_quote_parte.h"

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

inline constexpr const char* ModelloRiepilogoC = "StampaSez5C_RiepilogoC";
inline constexpr const char* FamigliaMnopq = "mnopq";

// The dossier the summary reads.
struct DossierRiepilogo {
  std::string numPratica;
  int codDiret = 0;
  std::string annGest;
  std::string gruppoVociSpesa;  // gGruppoVociSpesa
};

// Whether the summary's command is shown: the directive's AssocMacrovoci is "S", or the
// family is "mnopq". A directive and year without a row count as not grouping.
bool ContoEconomicoAbilitato(db::Connection& base, const DossierRiepilogo& dossier);

// Rebuilds StampaContoEconomicoC (and its two helpers) in one transaction: the shares of
// the dossier's documents per macro-item (the sub-item's AssocVoceSpesa; sub-items without
// one are left out), paid or not, credit notes subtracted from the macro-item they share.
void CaricaTotaliSpeseRiepilogoC(db::Connection& base, const DossierRiepilogo& dossier);
// The same per the sub-item's own item, for the family "mnopq".
void CaricaTotaliSpeseRiepilogoC_mnopq(db::Connection& base, const DossierRiepilogo& dossier);

// The paid shares of the dossier's activities on the directive's items whose
// CostoIndirettoFunzionamento is `flag` ("S" indirect, "N" direct), credit notes subtracted.
// A dossier without activities or a directive without such items counts 0. A failure shows
// "<number> - <description>" and counts 0 (under "DEBUG" OK tries again, Cancel gives up).
double CalcolaTotaleCostiSpeso(db::Connection& base, const DossierRiepilogo& dossier,
                               const std::string& flag);
double CalcolaTotaleCostiIndiretti(db::Connection& base, const DossierRiepilogo& dossier);

// An amount as the summary passes it: "1.234,50 euro".
std::string ImportoRiepilogo(double importo);

// The five parameters TipoStampa, TotaleRicavi18, TotaleCostiSpeso, TotaleCostiIndiretti,
// TotaleCostiProgetto.
std::vector<std::pair<std::string, std::string>> ParametriRiepilogoC(double diretti,
                                                                     double indiretti);

// The file name the print dialog proposes for the dossier's summary: "Riepilogo
// 2001-0047.pdf".
std::string NomePropostoRiepilogo(const std::string& numPratica);

// The print: the tables, the totals, the template on its destination, "Stampa effettuata."
// when it went well (a failure shows only its own message, a print dialog cancelled
// none). Answers whether it printed.
bool StampaContoEconomicoBozza(db::Connection& base, const DossierRiepilogo& dossier,
                               const OpzioniStampa& opzioni);

// The command: the confirmation, then the print on Yes. Answers whether it printed.
bool ConfermaStampaContoEconomico(db::Connection& base, const DossierRiepilogo& dossier,
                                  const OpzioniStampa& opzioni);

}  // namespace vordan::reports
