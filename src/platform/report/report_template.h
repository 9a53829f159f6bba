#pragma once
// A report template: an HTML page written in mustache. The parameters are top-level
// names ({{TipoStampa}}); each table the report reads is a list named after the table
// ({{#Corsi}}{{IdAttivita}}{{/Corsi}}), its values shown as text (amounts "1.234,50",
// dates "dd/mm/yyyy", Null as nothing). The template names its tables in a comment,
//   {{! sources: Corsi, SubTotaliQP }}
// the first being the report's main table, the one a selection formula filters.
// Values are HTML-escaped unless written with three braces.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report_data.h"

namespace vordan::report {

class ReportTemplate {
 public:
  // Reads and checks the template (UTF-8). Raises RuntimeError: 53 when the file is
  // missing, MalformedTemplate when it does not parse or names its tables wrongly, 75 when
  // it cannot be read; each description names the file.
  static ReportTemplate load(const std::filesystem::path& file);

  ReportTemplate(ReportTemplate&&) noexcept;
  ReportTemplate& operator=(ReportTemplate&&) noexcept;
  ~ReportTemplate();

  const std::filesystem::path& file() const;
  // The tables of the sources comment, in its order; empty when the report reads none.
  const std::vector<std::string>& sources() const;
  // The page for these data.
  std::string render(const ReportData& data) const;

 private:
  struct Impl;
  explicit ReportTemplate(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A value as a report shows it.
std::string displayText(const Variant& value);

}  // namespace vordan::report
