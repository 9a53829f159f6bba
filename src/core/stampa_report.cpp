/*
 * Starts report templates on a ControlloReport through one shared runner. Each public routine
 * returns at once when gStampaRiuscita is false. Otherwise it hands EseguiStampa a lambda that
 * sets the destination, selection formula, template path and data files, then calls avvia.
 * EseguiStampa turns a failure into a message and a cleared gStampaRiuscita, lets a program end
 * pass through, and marks a cancelled print dialog in stampaAnnullata.
 */
#include "core/stampa_report.h"

#include <functional>

#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/risorse.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_output.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace {

using Destinazione = ControlloReport::Destinazione;

void impostaModello(ControlloReport& report, const std::string& nomeReport) {
  report.fileReport = fileModelloReport(nomeReport).string();
}

void impostaPrimoFileDati(ControlloReport& report) {
  // Grows an empty list to one slot so front() is valid; any further data files already set are
  // kept.
  if (report.fileDati.empty()) report.fileDati.resize(1);
  report.fileDati.front() = stato().gPercorsoDB;
}

std::string messaggioErrore(const ErroreIntercettato& errore) {
  const std::string numero = std::to_string(errore.numero);
  // The number appears twice, around the description: number 5 with "X" gives "5   X  5".
  return numero + "   " + errore.descrizione + "  " + numero;
}

// Runs the steps of one print. A failure shows "<number>   <description>  <number>" and
// clears gStampaRiuscita; with `riprova` the message asks whether to run the steps again
// (Retry) or give up (Cancel). A print the user cancelled at the print dialog clears
// gStampaRiuscita too, without a message, and is marked as such.
void EseguiStampa(const std::function<void()>& passi, bool riprova) {
  // Cleared first, so the flag speaks only for this run and stays false through each retry.
  stato().stampaAnnullata = false;
  for (;;) {
    try {
      passi();
      return;
    } catch (const forms::EndProgram&) {
      // A program end is not a print failure: it must reach the run time unchanged.
      throw;
    } catch (const report::PrintCancelled&) {
      stato().gStampaRiuscita = false;
      stato().stampaAnnullata = true;
      return;
    } catch (...) {
      const std::string testo = messaggioErrore(erroreCorrente());
      if (riprova) {
        // Retry loops back and runs every step again from the start, including destination and
        // template.
        if (forms::MsgBox(testo, forms::Buttons::RetryCancel) == forms::Answer::Retry) continue;
      } else {
        forms::MsgBox(testo);
      }
      stato().gStampaRiuscita = false;
      return;
    }
  }
}

}  // namespace

std::string LetteraleFormula(const std::string& testo) {
  std::string letterale = "'";
  // Each quote is doubled: it's becomes 'it''s'.
  for (char c : testo) letterale += c == '\'' ? std::string("''") : std::string(1, c);
  return letterale + "'";
}

std::filesystem::path fileModelloReport(const std::string& nomeReport) {
  const std::filesystem::path cartella = cartellaRisorse("reports");
  const std::string nome = nomeReport + ".mustache";
  // With no case-insensitive match, the expected path is still returned so a later failure names
  // it.
  if (auto trovato = text::findFileNoCase(cartella, nome)) return *trovato;
  return cartella / nome;
}

void StampaReport(const std::string& nomeReport, const std::string& formulaSelezione,
                  ControlloReport& report) {
  if (!stato().gStampaRiuscita) return;
  // Only this routine passes ModalitaDebug as riprova, so only it offers Retry under debug; its
  // destination stays the printer regardless.
  EseguiStampa(
      [&] {
        report.destinazione = Destinazione::Stampante;
        report.formulaSelezione = formulaSelezione;
        impostaModello(report, nomeReport);
        impostaPrimoFileDati(report);
        report.avvia();
      },
      ModalitaDebug());
}

void StampaReportPiuTabelle(const std::string& nomeReport, const std::string& formulaSelezione,
                            ControlloReport& report, int numeroFileDati) {
  if (!stato().gStampaRiuscita) return;
  EseguiStampa(
      [&] {
        report.destinazione = ModalitaDebug() ? Destinazione::Finestra : Destinazione::Stampante;
        report.formulaSelezione = formulaSelezione;
        impostaModello(report, nomeReport);
        // Checked before fileDati is filled, so a count of 0 or less leaves the control's files as
        // they were.
        if (numeroFileDati < 1)
          throw RuntimeError(errors::InvalidProcedureCall,
                             "Numero di file di dati del report non valido: " +
                                 std::to_string(numeroFileDati));
        // Every slot gets the same database path: for 3, three copies of gPercorsoDB, replacing
        // any earlier list.
        report.fileDati.assign(static_cast<std::size_t>(numeroFileDati), stato().gPercorsoDB);
        report.avvia();
      },
      false);
}

void StampaReportConParametri(const std::string& nomeReport,
                              const std::string& formulaSelezione, ControlloReport& report,
                              const std::string& destinazione, bool conParametri) {
  if (!stato().gStampaRiuscita) return;
  const auto& parametri = stato().gParametriReport;
  EseguiStampa(
      [&] {
        report.destinazione = ModalitaDebug() || destinazione == "ANTEPRIMA"
                                  ? Destinazione::Finestra
                                  : Destinazione::Stampante;
        report.formulaSelezione = formulaSelezione;
        if (conParametri) {
          // Only grows the list: fields beyond the parameters keep their values.
          if (report.campiParametro.size() < parametri.size())
            report.campiParametro.resize(parametri.size());
          for (std::size_t i = 0; i < parametri.size(); ++i)
            report.campiParametro[i] = parametri[i].first + ";" + parametri[i].second + ";True";
        }
        impostaModello(report, nomeReport);
        impostaPrimoFileDati(report);
        report.avvia();
      },
      false);
  // Also after a failure, so that the next report of this control does not inherit them.
  if (conParametri)
    for (std::size_t i = 0; i < parametri.size() && i < report.campiParametro.size(); ++i)
      report.campiParametro[i].clear();
}

}  // namespace vordan
