/*
 * Loads a mustache template from disk, parses it once and takes its table list from the sources
 * comment. Rendering builds a mustache context from the report data: parameters become top-level
 * strings and each table a list of objects whose values are already display text. The Impl is made
 * only by load, so a moved-from template has none and its accessors must not be called.
 */
#include "platform/report/report_template.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <kainjow/mustache.hpp>

#include "platform/report/report_errors.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

namespace fs = std::filesystem;
namespace mustache = kainjow::mustache;

struct ReportTemplate::Impl {
  fs::path file;
  std::vector<std::string> sources;
  // Rendering walks the parsed tree without changing what it renders, but the library
  // declares it non-const.
  mutable mustache::mustache parsed;

  Impl(fs::path f, const std::string& text) : file(std::move(f)), parsed(text) {}
};

namespace {

[[noreturn]] void malformed(const fs::path& file, const std::string& why) {
  throw RuntimeError(errors::MalformedTemplate,
                     "Modello di stampa non valido: " + file.string() + " (" + why + ")");
}

std::string readTemplate(const fs::path& file) {
  std::error_code ec;
  // The error_code overload keeps a lookup failure from throwing filesystem_error; such a path,
  // like a missing file or a folder, is reported as not found.
  if (!fs::is_regular_file(file, ec))
    throw RuntimeError(errors::TemplateNotFound,
                       "Modello di stampa non trovato: " + file.string());
  // Binary mode keeps the bytes as they are, with no newline translation.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Reaching end of file is the normal end of the copy; any other failure of the read raises
  // PathFileAccess.
  if (!in && !in.eof())
    throw RuntimeError(vordan::errors::PathFileAccess,
                       "Modello di stampa non leggibile: " + file.string());
  return text.str();
}

bool isTableName(const std::string& name) {
  // A letter or underscore first, then letters, digits or underscores: "SubTotaliQP" passes,
  // "Sub-Totali" or "2Corsi" makes the template malformed.
  static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(name, identifier);
}

// The names of the "{{! sources: A, B }}" comment; none when the template has no such
// comment.
std::vector<std::string> declaredSources(const fs::path& file, const std::string& text) {
  // Case is ignored, so "{{! Sources : A }}" matches too; the list stops at the first '}', and
  // only the first such comment counts.
  static const std::regex comment(R"(\{\{!\s*sources\s*:([^}]*)\}\})", std::regex::icase);
  std::smatch found;
  if (!std::regex_search(text, found, comment)) return {};
  std::vector<std::string> names;
  static const std::regex separator(R"([\s,]+)");
  const std::string list = found[1].str();
  // With -1 the iterator yields the pieces between separators; an empty piece, as before a leading
  // space in " Corsi, SubTotaliQP", is skipped below.
  for (std::sregex_token_iterator it(list.begin(), list.end(), separator, -1), end; it != end;
       ++it) {
    const std::string name = it->str();
    if (name.empty()) continue;
    if (!isTableName(name)) malformed(file, "nome di tabella non valido: " + name);
    names.push_back(name);
  }
  // A comment such as "{{! sources: , }}" is there but names nothing, which is an error rather
  // than a report with no sources.
  if (names.empty()) malformed(file, "nessuna tabella dopo \"sources:\"");
  return names;
}

mustache::data rowData(const Row& row) {
  mustache::data object{mustache::data::type::object};
  // Every column becomes a string through displayText, so a template sees text only, never numbers
  // or Null.
  for (const auto& [column, value] : row) object.set(column, displayText(value));
  return object;
}

}  // namespace

std::string displayText(const Variant& value) {
  // Empty and Null both show as nothing.
  if (value.isEmpty() || value.isNull()) return {};
  if (value.isString()) return value.asString();
  // Integers are plain digits without grouping: 1234 gives "1234".
  if (value.isInteger()) return std::to_string(value.asInteger());
  // Every double, amount or not, gets two decimals and grouping as text::Format writes them.
  if (value.isDouble()) return text::Format(value.asDouble(), "#,##0.00");
  // Any other kind of value goes through text::CStr.
  return text::CStr(value);
}

ReportTemplate ReportTemplate::load(const fs::path& file) {
  const std::string text = readTemplate(file);
  auto impl = std::make_unique<Impl>(file, text);
  // The parse is checked before the sources comment is read, so a template that does not parse
  // reports the library's own message.
  if (!impl->parsed.is_valid()) malformed(file, impl->parsed.error_message());
  impl->sources = declaredSources(file, text);
  return ReportTemplate(std::move(impl));
}

ReportTemplate::ReportTemplate(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ReportTemplate::ReportTemplate(ReportTemplate&&) noexcept = default;
ReportTemplate& ReportTemplate::operator=(ReportTemplate&&) noexcept = default;
ReportTemplate::~ReportTemplate() = default;

const fs::path& ReportTemplate::file() const { return impl_->file; }
const std::vector<std::string>& ReportTemplate::sources() const { return impl_->sources; }

std::string ReportTemplate::render(const ReportData& data) const {
  mustache::data context{mustache::data::type::object};
  for (const auto& [name, value] : data.parameters) context.set(name, value);
  for (const Table& table : data.tables) {
    mustache::data rows{mustache::data::type::list};
    for (const Row& row : table.rows) rows.push_back(rowData(row));
    // Each table becomes a list under its name; an empty table gives an empty list, so its section
    // renders nothing.
    context.set(table.name, rows);
  }
  return impl_->parsed.render(context);
}

}  // namespace vordan::report
