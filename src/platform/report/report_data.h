#pragma once
// What a report is made of before it is laid out: the parameter values and the rows of
// the tables it reads, handed in by the caller (this layer opens no database).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::report {

// One row of a table: column name -> value (Null when the column has none).
using Row = std::map<std::string, Variant>;

struct Table {
  std::string name;
  std::vector<Row> rows;
};

struct ReportData {
  std::vector<std::pair<std::string, std::string>> parameters;  // name, value
  std::vector<Table> tables;
};

// The printer a print goes to and its page, as a printer setup chose them: an empty name
// is the system's default printer, an empty paper size the printer's own.
struct PrinterChoice {
  std::string name;
  std::string paperSize;  // the size's key: "A4", "Letter", ...
  bool landscape = false;
};

// A report ready for its destination: its window or document title, its HTML, the
// printer it is printed on, and the name of the file a print to a file proposes (no
// folder; empty: none of its own).
struct RenderedReport {
  std::string title;
  std::string html;
  PrinterChoice printer = {};
  std::string fileName = {};
};

}  // namespace vordan::report
