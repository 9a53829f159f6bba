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

// A report ready for its destination: its window or document title and its HTML.
struct RenderedReport {
  std::string title;
  std::string html;
};

}  // namespace vordan::report
