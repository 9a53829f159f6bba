/*
 * Runs a report in one pass. avvia loads the template and builds the parameters, first from the
 * control's fields and then from datiPreparati. It reads each table the template names from the
 * first data file, renders the page, and sends it to a PDF file, a preview or the printer. Tables
 * are read through a connection already open on that file when there is one, otherwise through a
 * connection of its own that lives only while leggiTabelle runs.
 */
#include "core/controllo_report.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace fs = std::filesystem;

namespace {

using Parametri = std::vector<std::pair<std::string, std::string>>;

// "TipoStampa;BOZZA-Vordan;True": the name before the first ";", the value up to the last.
Parametri parametri(const std::vector<std::string>& campi) {
  Parametri risultato;
  for (const std::string& campo : campi) {
    if (campo.empty()) continue;
    const std::size_t primo = campo.find(';');
    const std::size_t ultimo = campo.rfind(';');
    // A field with one ';' or none raises, for example "TipoStampa;BOZZA". With "a;b;c;True" the
    // name is "a" and the value is "b;c".
    if (primo == std::string::npos || ultimo == primo)
      throw RuntimeError(errors::InvalidProcedureCall,
                         "Campo parametro del report non valido: " + campo);
    risultato.emplace_back(campo.substr(0, primo), campo.substr(primo + 1, ultimo - primo - 1));
  }
  return risultato;
}

bool stessoFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // The error_code form returns false instead of raising when either path does not exist, so a
  // missing data file simply matches no open connection.
  return fs::equivalent(a, b, ec);
}

// The handle already open on the data file (the daily connection, or the exclusive one
// a printing window holds while it prints), so that printing never competes with it.
db::Connection* connessioneAperta(const fs::path& file) {
  // The daily connection is tried first; the one found is only borrowed and is never closed here.
  for (db::Connection* c : {&connessione(), &databaseDAO()})
    if (c->isOpen() && stessoFile(c->path(), file)) return c;
  return nullptr;
}

report::Table leggiTabella(db::Connection& base, const std::string& nome) {
  report::Table tabella{nome, {}};
  db::Recordset righe;
  righe.open(base, nome);
  for (; !righe.eof(); righe.moveNext()) {
    report::Row riga;
    for (int i = 0; i < righe.fieldCount(); ++i) riga[righe.fieldName(i)] = righe.field(i);
    tabella.rows.push_back(std::move(riga));
  }
  return tabella;
}

std::vector<report::Table> leggiTabelle(const std::vector<std::string>& nomi,
                                        const std::vector<std::string>& fileDati) {
  // Only the first data file counts. With none, the path is empty, which matches no open
  // connection, so the own opening is tried on an empty path.
  const fs::path file = fileDati.empty() ? fs::path() : fs::path(fileDati.front());
  db::Connection* base = connessioneAperta(file);
  std::optional<db::Connection> propria;
  if (base == nullptr) {
    propria.emplace();
    propria->open(file, PasswordBaseDati);
    base = &*propria;
  }
  std::vector<report::Table> tabelle;
  for (const std::string& nome : nomi) tabelle.push_back(leggiTabella(*base, nome));
  return tabelle;
}

}  // namespace

void ControlloReport::avvia() {
  const auto modello = report::ReportTemplate::load(fileReport);
  report::ReportData dati;
  dati.parameters = parametri(campiParametro);
  if (datiPreparati) {
    report::ReportData preparati = datiPreparati();
    dati.parameters.insert(dati.parameters.end(), preparati.parameters.begin(),
                           preparati.parameters.end());
    dati.tables = std::move(preparati.tables);
  }
  if (!modello.sources().empty()) {
    std::vector<report::Table> lette = leggiTabelle(modello.sources(), fileDati);
    dati.tables.insert(dati.tables.end(), std::make_move_iterator(lette.begin()),
                       std::make_move_iterator(lette.end()));
  }
  // For example, fileReport "reports/Spese.rpt" with no title gives the window title "Spese".
  std::string titolo = titoloFinestra.empty() ? fs::path(fileReport).stem().string()
                                              : titoloFinestra;
  report::RenderedReport pagina =
      report::renderReport(modello, std::move(dati), formulaSelezione, std::move(titolo));
  // A PDF target ends the run here: the printer and the proposed file name are never set on the
  // page.
  if (!filePdf.empty()) {
    report::writePdf(pagina, filePdf);
    return;
  }
  pagina.printer = stampante;
  pagina.fileName = nomeFileProposto;
  if (destinazione == Destinazione::Finestra)
    report::reportOutput().preview(pagina);
  else
    report::reportOutput().print(pagina);
}

}  // namespace vordan
