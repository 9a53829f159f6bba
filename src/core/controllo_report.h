#pragma once
// The report control of a printing window (its CRStampa): the report routines set its
// destination, title, template, data files, parameter fields and selection formula and
// then start it. Starting it renders the template with its parameters and the rows of
// the tables it names, read from the first data file, and sends the page to a preview
// window or to the printer (report::reportOutput()).
#include <functional>
#include <string>
#include <vector>

#include "platform/report/report_data.h"

namespace vordan {

class ControlloReport {
 public:
  enum class Destinazione { Finestra = 0, Stampante = 1 };

  Destinazione destinazione = Destinazione::Finestra;
  std::string titoloFinestra;               // "": the template's name
  std::string fileReport;                   // the template file
  std::vector<std::string> fileDati;        // the database file, once per table
  std::vector<std::string> campiParametro;  // "name;value;True"; "" for an unused field
  std::string formulaSelezione;             // rows of the main table to print; "": all
  // The printer and page a printer setup chose; empty: the default printer.
  report::PrinterChoice stampante;
  // A report whose rows and totals the caller reads and works out itself (its template
  // names no table): called as the report runs, so a failure to read them is the report's
  // failure. Its parameters come after the parameter fields, its tables before the ones
  // the template names.
  std::function<report::ReportData()> datiPreparati;
  // When set, the page goes into this PDF file (replaced whole) in place of the window or
  // the printer: a print to file.
  std::string filePdf;
  // The file name the print dialog proposes when the user prints to a file (no folder).
  std::string nomeFileProposto;

  // Runs the report (the control's action 1). Failures raise a RuntimeError: a missing or
  // malformed template, a data file that cannot be opened, a table or formula that does
  // not fit, a printer that fails, a PDF file that cannot be written.
  void avvia();
};

}  // namespace vordan
