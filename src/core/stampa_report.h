#pragma once
// The printing of the reports: a report template ("StampaQP_Pieno") started on the
// printing window's report control, with the rows its selection formula picks.
//
// Every routine runs only while gStampaRiuscita is True, so that a caller printing several
// reports in a row stops after the first failure: a failure shows its number and
// description ("53   Modello di stampa non trovato: ...  53") and sets gStampaRiuscita
// False. A print the user cancelled at the print dialog shows nothing: it clears
// gStampaRiuscita (the run stops there) and sets stampaAnnullata, so that the caller
// tells no failure either. The report reads its tables from gPercorsoDB.
#include <filesystem>
#include <string>

#include "core/controllo_report.h"

namespace vordan {

// On the printer. Under "DEBUG" the failure message offers OK to try again and Cancel to
// give up.
void StampaReport(const std::string& nomeReport, const std::string& formulaSelezione,
                  ControlloReport& report);

// A report that reads `numeroFileDati` tables of the database (at least 1); in a preview
// window under "DEBUG", on the printer otherwise.
void StampaReportPiuTabelle(const std::string& nomeReport, const std::string& formulaSelezione,
                            ControlloReport& report, int numeroFileDati);

// In a preview window when `destinazione` is "ANTEPRIMA" or under "DEBUG", on the printer
// otherwise. With `conParametri`, each pair of gParametriReport goes to the template as
// the parameter field "name;value;True"; the fields are emptied again after the run.
void StampaReportConParametri(const std::string& nomeReport,
                              const std::string& formulaSelezione, ControlloReport& report,
                              const std::string& destinazione, bool conParametri);

// A text as a literal of a selection formula: between single quotes, a quote inside it
// doubled, so that any text keeps the formula whole.
std::string LetteraleFormula(const std::string& testo);

// The template of a report: <reports folder>/<name>.mustache (cartellaRisorse("reports")),
// the name found without regard to case.
std::filesystem::path fileModelloReport(const std::string& nomeReport);

}  // namespace vordan
