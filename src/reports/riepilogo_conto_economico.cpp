/*
 * Builds the draft income-statement summary and prints it. Three work tables are dropped and
 * recreated from the schema inside one transaction, and the dossier's shares are summed per
 * macro-item into StampaContoEconomicoC with credit notes (TipoGiustif 4) subtracted. Separate
 * queries compute the paid direct and indirect totals. The print then reads that table through a
 * data callback and the totals through parameters placed in the global state, so both must be
 * ready before StampaReportConParametri runs. The family test picks which column counts as the
 * macro-item, and it also decides the command's visibility.
 */
#include "reports/riepilogo_conto_economico.h"

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stampa_report.h"
#include "core/stato_globale.h"
#include "database/schema_gruppi.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"

namespace vordan::reports {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

// Only an exact match with "mnopq" counts; this one test switches both the command's visibility
// and the macro-item column.
bool famigliaMnopq(const DossierRiepilogo& d) { return d.gruppoVociSpesa == FamigliaMnopq; }

// The summary's tables are made anew at each print, from the schema's definitions.
void ricreaTabella(db::Connection& base, const char* nome) {
  // Dropping first means the rows of an earlier print go with the old table.
  if (db::tableExists(base, nome)) db::dropTable(base, nome);
  db::createTable(base, database::trovaTabella(database::tabelleLavoroOccasionali(), nome));
}

std::string selezioneQuote(const std::string& tabella, bool mnopq, const std::string& documenti) {
  // The same expression is the selected macro-item, the key joined to VociSpesa for its
  // description, and a GROUP BY key. A macro-item code missing from VociSpesa therefore loses its
  // shares through the inner join. `documenti` is spliced in as SQL text, and only ?1, the dossier
  // number, is bound.
  const std::string macroVoce = mnopq ? "s.CodVoceSpesa" : "s.AssocVoceSpesa";
  return "INSERT INTO " + tabella +
         " (NumPratica, CodDiret, AnnGest, AssocVoceSpesa, Descrizione, SommaQQPP, SommaQQPPric)"
         " SELECT c.NumPratica, c.CodDiret, c.AnnGest, " +
         macroVoce +
         ", v.Descrizione, Sum(g.QuotaParteEuro), Sum(g.RiconosciutoQuotaParte)"
         " FROM ElencoGiustif d INNER JOIN GiustifCorsi g ON d.GrupOpe = g.GrupOpe"
         " AND d.Operatore = g.Operatore AND d.ProgrGiustificativo = g.ProgrGiustificativo"
         " AND d.AnnualitaCif = g.AnnualitaCif"
         " INNER JOIN Corsi c ON c.IdAttivita = g.IdAttivita"
         " INNER JOIN SottoVociSpesa s ON s.CodVoceSpesa = g.CodVoceSpesa"
         " AND s.CodSottoVoceSpesa = g.CodSottoVoceSpesa"
         " INNER JOIN VociSpesa v ON v.CodVoceSpesa = " +
         macroVoce + " WHERE c.NumPratica = ?1 AND " + documenti +
         " GROUP BY c.NumPratica, c.CodDiret, c.AnnGest, " + macroVoce + ", v.Descrizione";
}

// The paid shares of the dossier's activities on the directive's items of `flag`, on the
// documents `documenti` picks (matched by number alone).
double sommaQuote(db::Connection& base, const DossierRiepilogo& d, const std::string& flag,
                  const std::string& documenti) {
  // Binds ?1 to ?4 as dossier, directive, year and flag. Only documents with a DataQuietanza
  // count, which makes these shares paid ones, unlike the table sums.
  return ConvertiInNumero(base.scalar(
      "SELECT Sum(QuotaParteEuro) FROM GiustifCorsi"
      " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)"
      " AND CodVoceSpesa IN (SELECT CodVoceSpesa FROM VociSpesaDirettiva"
      " WHERE CodDocumento = ?2 AND AnnoGestione = ?3 AND CostoIndirettoFunzionamento = ?4)"
      " AND ProgrGiustificativo IN (SELECT ProgrGiustificativo FROM ElencoGiustif"
      " WHERE DataQuietanza IS NOT NULL AND " +
          documenti + ")",
      {d.numPratica, d.codDiret, d.annGest, flag}));
}

}  // namespace

bool ContoEconomicoAbilitato(db::Connection& base, const DossierRiepilogo& dossier) {
  // The mnopq family needs no query. Otherwise only the first row for the directive and year is
  // read, and a NULL or non-text AssocMacrovoci counts as not grouping.
  if (famigliaMnopq(dossier)) return true;
  auto s =
      base.prepare("SELECT AssocMacrovoci FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2");
  s.bindAll({dossier.codDiret, dossier.annGest});
  if (!s.step()) return false;
  const Variant valore = s.column(0);
  return valore.isString() && valore.asString() == "S";
}

namespace {

// The summary's rows per macro-item; `mnopq`: per the sub-item's own item.
void caricaTotali(db::Connection& base, const DossierRiepilogo& dossier, bool mnopq) {
  // All steps share one transaction that is committed only after the final copy, so an exception
  // midway never reaches the commit.
  db::Transaction transazione(base);
  ricreaTabella(base, "StampaContoEconomicoC");
  ricreaTabella(base, "StampaContoEconomicoCnote");
  ricreaTabella(base, "StampaContoEconomicoCtemp");
  // The explicit IS NULL test is needed because NULL <> 4 is not true in SQL; without it,
  // documents with no type would be lost.
  base.execute(selezioneQuote("StampaContoEconomicoC", mnopq,
                              "(d.TipoGiustif <> 4 OR d.TipoGiustif IS NULL)"),
               {dossier.numPratica});
  // Credit notes are summed apart so the UPDATE below can subtract them per macro-item. Its EXISTS
  // guard keeps macro-items without notes from turning NULL, since a Sum over no rows is NULL.
  // Example: 1000 with notes of 150 and 50 becomes 800.
  base.execute(selezioneQuote("StampaContoEconomicoCnote", mnopq, "d.TipoGiustif = 4"),
               {dossier.numPratica});
  // A credit note on a macro-item without other shares has no row to reduce.
  base.execute(
      "UPDATE StampaContoEconomicoC SET"
      " SommaQQPP = SommaQQPP - (SELECT Sum(n.SommaQQPP) FROM StampaContoEconomicoCnote n"
      " WHERE n.AssocVoceSpesa = StampaContoEconomicoC.AssocVoceSpesa),"
      " SommaQQPPric = SommaQQPPric - (SELECT Sum(n.SommaQQPPric) FROM StampaContoEconomicoCnote n"
      " WHERE n.AssocVoceSpesa = StampaContoEconomicoC.AssocVoceSpesa)"
      " WHERE EXISTS (SELECT 1 FROM StampaContoEconomicoCnote n"
      " WHERE n.AssocVoceSpesa = StampaContoEconomicoC.AssocVoceSpesa)");
  // The net rows are summed per key into Ctemp, then C is emptied and refilled from Ctemp, leaving
  // one row per key in the template's table.
  base.execute(
      "INSERT INTO StampaContoEconomicoCtemp (NumPratica, CodDiret, AnnGest, AssocVoceSpesa,"
      " Descrizione, SOMMA1, SOMMA2) SELECT NumPratica, CodDiret, AnnGest, AssocVoceSpesa,"
      " Descrizione, Sum(SommaQQPP), Sum(SommaQQPPric) FROM StampaContoEconomicoC"
      " GROUP BY NumPratica, CodDiret, AnnGest, AssocVoceSpesa, Descrizione"
      " ORDER BY NumPratica, CodDiret, AnnGest, AssocVoceSpesa, Descrizione");
  base.execute("DELETE FROM StampaContoEconomicoC");
  base.execute(
      "INSERT INTO StampaContoEconomicoC (NumPratica, CodDiret, AnnGest, AssocVoceSpesa,"
      " Descrizione, SommaQQPP, SommaQQPPric) SELECT NumPratica, CodDiret, AnnGest,"
      " AssocVoceSpesa, Descrizione, SOMMA1, SOMMA2 FROM StampaContoEconomicoCtemp");
  transazione.commit();
}

}  // namespace

void CaricaTotaliSpeseRiepilogoC(db::Connection& base, const DossierRiepilogo& dossier) {
  caricaTotali(base, dossier, false);
}

void CaricaTotaliSpeseRiepilogoC_mnopq(db::Connection& base, const DossierRiepilogo& dossier) {
  caricaTotali(base, dossier, true);
}

// The result is the non-credit-note paid shares minus the credit-note ones: 5000 and 300 give
// 4700. The loop repeats only when debug mode is on and the user answers Retry. forms::EndProgram
// is rethrown, never reported here.
double CalcolaTotaleCostiSpeso(db::Connection& base, const DossierRiepilogo& dossier,
                               const std::string& flag) {
  for (;;) {
    try {
      return sommaQuote(base, dossier, flag, "(TipoGiustif <> 4 OR TipoGiustif IS NULL)") -
             sommaQuote(base, dossier, flag, "TipoGiustif = 4");
    } catch (const forms::EndProgram&) {
      throw;
    } catch (...) {
      const ErroreIntercettato errore = erroreCorrente();
      const std::string testo = std::to_string(errore.numero) + " - " + errore.descrizione;
      // A statement that fails every time must not hold the user: Cancel gives up.
      if (ModalitaDebug()) {
        if (forms::MsgBox(testo, Buttons::RetryCancel) == Answer::Retry) continue;
      } else {
        forms::MsgBox(testo);
      }
      return 0;
    }
  }
}

double CalcolaTotaleCostiIndiretti(db::Connection& base, const DossierRiepilogo& dossier) {
  // Indirect costs are the items flagged "S"; the print asks for direct ones with "N".
  return CalcolaTotaleCostiSpeso(base, dossier, "S");
}

std::string ImportoRiepilogo(double importo) {
  return text::Format(importo, "###,###,##0.00") + " euro";
}

std::vector<std::pair<std::string, std::string>> ParametriRiepilogoC(double diretti,
                                                                     double indiretti) {
  // TotaleCostiProgetto is the sum of both totals before formatting: 4700 direct and 1200 indirect
  // give ImportoRiepilogo(5900). The first two parameters are fixed text.
  return {{"TipoStampa", "BOZZA-Vordan"},
          {"TotaleRicavi18", "(vedere preventivo)"},
          {"TotaleCostiSpeso", ImportoRiepilogo(diretti)},
          {"TotaleCostiIndiretti", ImportoRiepilogo(indiretti)},
          {"TotaleCostiProgetto", ImportoRiepilogo(indiretti + diretti)}};
}

std::string NomePropostoRiepilogo(const std::string& numPratica) {
  return "Riepilogo " + PraticaNelNomeFile(numPratica) + ".pdf";
}

bool StampaContoEconomicoBozza(db::Connection& base, const DossierRiepilogo& dossier,
                               const OpzioniStampa& opzioni) {
  forms::ScopedHourglass clessidra;
  // The tables are loaded first because the data callback below reads StampaContoEconomicoC when
  // the print asks for it.
  if (famigliaMnopq(dossier))
    CaricaTotaliSpeseRiepilogoC_mnopq(base, dossier);
  else
    CaricaTotaliSpeseRiepilogoC(base, dossier);
  const double diretti = CalcolaTotaleCostiSpeso(base, dossier, "N");
  const double indiretti = CalcolaTotaleCostiIndiretti(base, dossier);
  auto& s = stato();
  s.gParametriReport = ParametriRiepilogoC(diretti, indiretti);

  // The template reads the summary's table and the five parameters, nothing else.
  ControlloReport crStampa = ControlloStampa(opzioni, ModelloRiepilogoC, nullptr,
                                             NomePropostoRiepilogo(dossier.numPratica));
  // Captures base by reference and runs during StampaReportConParametri, while base is still
  // alive; both sums are converted to numbers for the template.
  crStampa.datiPreparati = [&base] {
    report::ReportData dati;
    report::Table righe{"StampaContoEconomicoC", {}};
    auto lettura = base.prepare(
        "SELECT NumPratica, CodDiret, AnnGest, AssocVoceSpesa, Descrizione, SommaQQPP,"
        " SommaQQPPric FROM StampaContoEconomicoC ORDER BY AssocVoceSpesa");
    while (lettura.step())
      righe.rows.push_back({{"NumPratica", lettura.column(0)},
                            {"CodDiret", lettura.column(1)},
                            {"AnnGest", lettura.column(2)},
                            {"AssocVoceSpesa", lettura.column(3)},
                            {"Descrizione", lettura.column(4)},
                            {"SommaQQPP", Variant(ConvertiInNumero(lettura.column(5)))},
                            {"SommaQQPPric", Variant(ConvertiInNumero(lettura.column(6)))}});
    dati.tables.push_back(std::move(righe));
    return dati;
  };

  // Set to true before the print and read after it, so a false left by an earlier print cannot
  // carry over.
  s.gStampaRiuscita = true;
  StampaReportConParametri(
      ModelloRiepilogoC, "", crStampa,
      opzioni.destinazione == DestinazioneStampa::Anteprima ? "ANTEPRIMA" : "Stampa", true);
  // Turned off explicitly rather than at scope exit, so the message box is not shown under the
  // hourglass.
  clessidra.off();
  if (!s.gStampaRiuscita) return false;
  forms::MsgBox("Stampa effettuata.");
  return true;
}

bool ConfermaStampaContoEconomico(db::Connection& base, const DossierRiepilogo& dossier,
                                  const OpzioniStampa& opzioni) {
  // Any answer but Yes, including closing the box, returns false without touching the tables.
  if (forms::MsgBox("Confermando l'operazione verrà prodotta la stampa in modalità BOZZA del "
                    "conto economico.\r\nVerranno prese in considerazione TUTTE le quote parte "
                    "quietanzate di TUTTE le attività della pratica (rendicontate o meno in "
                    "TM5800).",
                    Buttons::YesNo, Icon::None, "Conferma stampa.") != Answer::Yes)
    return false;
  return StampaContoEconomicoBozza(base, dossier, opzioni);
}

}  // namespace vordan::reports
