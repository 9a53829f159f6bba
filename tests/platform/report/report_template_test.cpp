// Templates rendered with parameters and rows, laid out to PDF; bad templates refused
// with an error that names them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "platform/report/pdf_writer.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_errors.h"
#include "platform/report/report_template.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

// The template names its sources in a comment tag and fills one table row per Quote entry. The
// inverted section prints only when Quote has no rows, and Totali prints once per row. The comment
// tag inside the row spans a line break, so that break drops out of the output and each row stays
// on one line.
constexpr const char* kQuoteParte = R"(<html><body>
{{! sources: Quote, Totali }}
<h1>Quote parte - {{TipoStampa}}</h1>
<table>
{{#Quote}}<tr><td>{{IdAttivita}}</td><td>{{Descrizione}}</td>{{!
}}<td>{{Importo}}</td><td>{{Data}}</td><td>[{{Nota}}]</td></tr>
{{/Quote}}{{^Quote}}<tr><td>Nessuna quota parte</td></tr>{{/Quote}}
</table>
{{#Totali}}<p>Totale {{Totale}}</p>{{/Totali}}
</body></html>
)";

// The first Quote row carries HTML-special characters, a double, a date and a Null note, so
// escaping, number and date formatting and the empty Null can all be checked. The second row
// exists only to be filtered out.
ReportData quoteParte() {
  ReportData data;
  data.parameters = {{"TipoStampa", "BOZZA-Vordan"}};
  data.tables = {
      {"Quote",
       {{{"IdAttivita", Variant(101)}, {"Descrizione", Variant("Docenza & tutoraggio <A>")},
         {"Importo", Variant(1234.5)}, {"Data", Variant(*Date::fromParts(2004, 3, 5))},
         {"Nota", Variant(Null{})}},
        {{"IdAttivita", Variant(202)}, {"Descrizione", Variant("Aula Zeta")},
         {"Importo", Variant(10.0)}, {"Data", Variant(Null{})}, {"Nota", Variant("x")}}}},
      {"Totali", {{{"Totale", Variant(1244.5)}}}}};
  return data;
}

// Runs the external pdftotext tool. If it does not finish within 20 seconds, the marker string
// returned makes the caller's HasSubstr checks fail rather than hang. The -layout option keeps
// each printed line together, so a heading is matched whole.
std::string pdfText(const std::filesystem::path& pdf) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  if (!pdftotext.waitForFinished(20000)) return "pdftotext did not run";
  return pdftotext.readAllStandardOutput().toStdString();
}

// Returns the RuntimeError the action throws, and other exception types pass through. If nothing
// is thrown, the test is marked failed and a placeholder error comes back, so the caller's checks
// still run.
template <class F>
RuntimeError raised(F action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return RuntimeError(0, "");
}

TEST(ReportTemplate, RendersParametersAndSelectedRowsToPdf) {
  TempFolder folder;
  writeBytes(folder / "QuoteParte.mustache", kQuoteParte);
  const ReportTemplate report = ReportTemplate::load(folder / "QuoteParte.mustache");
  // The names come from the sources comment tag, in the order written there.
  EXPECT_THAT(report.sources(), ::testing::ElementsAre("Quote", "Totali"));

  // The formula filters the main table only: the totals table keeps its row.
  const RenderedReport page =
      renderReport(report, quoteParte(), "{Quote.IdAttivita} = 101", "Quote parte");
  EXPECT_EQ(page.title, "Quote parte");
  // Row values are HTML-escaped when placed in the page.
  EXPECT_THAT(page.html, HasSubstr("Docenza &amp; tutoraggio &lt;A&gt;"));
  // 1234.5 becomes 1.234,50, with dots for thousands and a comma for decimals. The date shows as
  // day/month/year, and the Null note renders as nothing between the brackets.
  EXPECT_THAT(page.html, HasSubstr("<td>1.234,50</td><td>05/03/2004</td><td>[]</td>"));
  EXPECT_THAT(page.html, Not(HasSubstr("Aula Zeta")));
  // Totali is not filtered: its single row gives 1244.5, formatted as 1.244,50.
  EXPECT_THAT(page.html, HasSubstr("Totale 1.244,50"));

  writePdf(page, folder / "quote.pdf");
  // A PDF file starts with the %PDF marker.
  EXPECT_EQ(readBytes(folder / "quote.pdf").substr(0, 4), "%PDF");
  const std::string text = pdfText(folder / "quote.pdf");
  EXPECT_THAT(text, HasSubstr("Quote parte - BOZZA-Vordan"));
  // The escapes seen in the html come back as plain characters in the extracted text.
  EXPECT_THAT(text, HasSubstr("Docenza & tutoraggio <A>"));
  EXPECT_THAT(text, HasSubstr("1.234,50"));
  EXPECT_THAT(text, Not(HasSubstr("Aula Zeta")));
}

// The formula uses the bare column name. No row has IdAttivita 999, so Quote ends up empty and
// only the inverted section renders.
TEST(ReportTemplate, MainTableWithNoRowsShowsTheEmptySection) {
  TempFolder folder;
  writeBytes(folder / "QuoteParte.mustache", kQuoteParte);
  const RenderedReport page = renderReport(ReportTemplate::load(folder / "QuoteParte.mustache"),
                                           quoteParte(), "{IdAttivita} = 999", "Vuoto");
  EXPECT_THAT(page.html, HasSubstr("Nessuna quota parte"));
}

TEST(ReportTemplate, MissingOrMalformedTemplatesAreClearErrors) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    long number;
    const char* detail;
  };
  // Every error must name the template's path plus a detail. The cases are: a section left open, a
  // section closed without being opened, a tag never closed, a source name containing a semicolon,
  // and an empty sources list.
  const Case cases[] = {
      {"Manca", nullptr, errors::TemplateNotFound, "non trovato"},
      {"Sezione", "{{#Quote}}<p>{{Importo}}</p>", errors::MalformedTemplate, "Quote"},
      {"Chiusa", "{{/Quote}}", errors::MalformedTemplate, "Quote"},
      {"Tag", "<p>{{TipoStampa</p>", errors::MalformedTemplate, "non valido"},
      {"Tabella", "{{! sources: Quote; DROP }}", errors::MalformedTemplate, "Quote;"},
      {"Vuote", "{{! sources: }}", errors::MalformedTemplate, "sources"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so the missing-file case really has no file.
    TempFolder folder;
    const auto file = folder / (std::string(c.name) + ".mustache");
    if (c.content != nullptr) writeBytes(file, c.content);
    const RuntimeError error = raised([&] { ReportTemplate::load(file); });
    EXPECT_EQ(error.number(), c.number) << c.name;
    EXPECT_THAT(error.description(), HasSubstr(file.string())) << c.name;
    EXPECT_THAT(error.description(), HasSubstr(c.detail)) << c.name;
  }
}

TEST(ReportTemplate, PdfIntoAMissingFolderFailsAndWritesNothing) {
  TempFolder folder;
  const auto target = folder / "manca" / "quote.pdf";
  // The RenderedReport here is built from a title and its html.
  const RuntimeError error = raised([&] { writePdf({"Quote", "<p>x</p>"}, target); });
  EXPECT_EQ(error.number(), errors::PdfFailed);
  EXPECT_THAT(error.description(), HasSubstr(target.string()));
  // A failed write must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "manca"));
}

}  // namespace
}  // namespace vordan::report
