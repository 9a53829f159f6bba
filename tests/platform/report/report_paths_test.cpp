// Our own layout of the templates' HTML against Qt's text document: the same words on the
// same pages at the same places; any other HTML goes through the text document.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "parole_pdf.h"
#include "platform/report/report_printer.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using testing::ParolaPdf;
using testing::parolePdf;
using testing::TempFolder;

std::filesystem::path print(const std::string& html, const std::filesystem::path& file,
                            bool ownLayout) {
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  const RenderedReport report{"Prova", html};
  EXPECT_TRUE(ownLayout ? printReport(report, writer) : printWithTextDocument(report, writer));
  return file;
}

// A statement: its heading, a table whose header row goes on every page, the rows of each
// item under a shaded row across the table, amounts that never break, descriptions that do.
std::string statement(const std::string& tableFont, int rows) {
  std::string html =
      "\n<html>\n<head><meta charset=\"utf-8\"><title>Prova</title></head>\n"
      "<body style=\"font-family: sans-serif; font-size: 8pt\">\n"
      "<p align=\"center\" style=\"font-size: 18pt\"><b>BOZZA</b></p>\n"
      "<p>Direttiva <b>7</b> - Pratica n. <b>P1</b> - Ente &amp; soci &quot;Rossi&quot; "
      "l&apos;altro<br>\nAttività <b>1</b> - Corso di prova</p>\n"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\" style=\"font-size: " +
      tableFont +
      "\">\n<thead>\n<tr><th>N. giust.</th><th>Data</th><th>Descrizione</th>"
      "<th>Fornitore</th><th align=\"right\">Importo doc.</th>"
      "<th align=\"right\">Quota parte</th></tr>\n</thead>\n";
  for (int i = 0; i < rows; ++i) {
    if (i % 15 == 0)
      html += "<tr><td colspan=\"6\" bgcolor=\"#e8e8e8\"><b>Voce " + std::to_string(i / 15) +
              " - Sottovoce</b></td></tr>\n";
    const std::string n = std::to_string(100000 + i);
    html += "<tr>\n<td nowrap>" + n + "</td><td nowrap>01/03/2010</td><td>" +
            (i % 4 == 0 ? "Affitto della sede amministrativa per il primo trimestre con "
                          "riscaldamento, pulizie e custodia notturna dei locali"
                        : "Materiale didattico") +
            "</td><td>Immobiliare Crodalte S.r.l.</td><td nowrap align=\"right\">1.234.567,89"
            "</td><td nowrap align=\"right\">" + std::to_string(i) + ",00</td>\n</tr>\n";
  }
  return html +
         "</table>\n<p><b>Totali</b> (euro)</p>\n"
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
         "<tr><th>Voce</th><th align=\"right\">Totale</th></tr>\n"
         "<tr><td>a Voce a</td><td nowrap align=\"right\">5.000,00</td></tr>\n</table>\n"
         "<br><br>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">\n"
         "<tr><td>Data ________</td><td align=\"right\">Firma ____________</td></tr>\n"
         "</table>\n</body>\n</html>\n";
}

// The words on the printable part of the pages. Qt also writes, in the top margin of the
// page after a row split across two pages, the row's last line of the page before, clipped
// away: no reader sees it, and our painter does not write it.
std::vector<ParolaPdf> visibleWords(const std::filesystem::path& file) {
  constexpr double topMargin = 15 / 25.4 * 72;
  std::vector<ParolaPdf> words;
  for (ParolaPdf& w : parolePdf(file))
    if (w.yMax > topMargin) words.push_back(std::move(w));
  // In reading order: the files need not draw them in the same order.
  std::sort(words.begin(), words.end(), [](const ParolaPdf& a, const ParolaPdf& b) {
    return std::tie(a.pagina, a.yMin, a.xMin) < std::tie(b.pagina, b.yMin, b.xMin);
  });
  return words;
}

void expectSameWords(const std::filesystem::path& ours, const std::filesystem::path& qts) {
  const std::vector<ParolaPdf> a = visibleWords(ours);
  const std::vector<ParolaPdf> b = visibleWords(qts);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(b[i].testo + " on page " + std::to_string(b[i].pagina));
    ASSERT_EQ(a[i].testo, b[i].testo);
    EXPECT_EQ(a[i].pagina, b[i].pagina);
    EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.5);
    EXPECT_NEAR(a[i].yMin, b[i].yMin, 0.5);
    EXPECT_NEAR(a[i].xMax, b[i].xMax, 0.5);
    EXPECT_NEAR(a[i].yMax, b[i].yMax, 0.5);
  }
}

TEST(ReportPaths, OwnLayoutPutsEveryWordWhereTheTextDocumentDoes) {
  TempFolder folder;
  // Each case: the table's font; at 14pt rows of many lines are split across pages, at 20pt
  // the longest words cannot fit across the page, and the page is drawn smaller.
  for (const char* font : {"7pt", "14pt", "20pt"}) {
    SCOPED_TRACE(font);
    const std::string html = statement(font, 130);
    ASSERT_TRUE(readByOwnLayout(html));
    const auto ours = print(html, folder.path() / "ours.pdf", true);
    const auto qts = print(html, folder.path() / "qt.pdf", false);
    expectSameWords(ours, qts);
    EXPECT_GT(parolePdf(ours).back().pagina, 2);
  }
  // A short one ending in a paragraph, whose last line takes the height of the document's
  // own font too.
  const std::string html =
      "<html><body style=\"font-family: sans-serif; font-size: 8pt\"><p>Intestazione</p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\">"
      "<tr><th align=\"right\">Uno</th><th>Due</th></tr><tr><td></td><td>x<br></td></tr>"
      "</table><p><b>Totale</b></p></body></html>";
  ASSERT_TRUE(readByOwnLayout(html));
  expectSameWords(print(html, folder.path() / "ours.pdf", true),
                  print(html, folder.path() / "qt.pdf", false));
}

TEST(ReportPaths, OtherHtmlGoesThroughTheTextDocument) {
  const std::string head = "<html><body style=\"font-family: sans-serif; font-size: 8pt\">";
  const std::string table = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\">";
  for (const std::string& body :
       {std::string("<h2>Titolo</h2>"), std::string("<p><img src=\"logo.png\"></p>"),
        std::string("<p><i>corsivo</i></p>"), std::string("<p style=\"color: red\">x</p>"),
        std::string("<p>a&nbsp;b</p>"), table + "<tr><td width=\"40\">x</td></tr></table>",
        table + "<tr><td>" + table + "<tr><td>x</td></tr></table></td></tr></table>",
        table + "<tr><td>x</td><td>y</td></tr><tr><td>z</td></tr></table>",
        table + "<tr><td rowspan=\"2\">x</td></tr></table>", std::string("<p></p>"),
        std::string("<p>x</p><br>") + table + "<tr><td>x</td></tr></table>",
        std::string("<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"300\">"
                    "<tr><td>x</td></tr></table>")}) {
    SCOPED_TRACE(body);
    const std::string html = head + body + "</body></html>";
    EXPECT_FALSE(readByOwnLayout(html));
  }
  // Such a report is still printed, by the text document.
  TempFolder folder;
  const std::string html = head + "<h2>Titolo</h2><p>Testo</p></body></html>";
  expectSameWords(print(html, folder.path() / "ours.pdf", true),
                  print(html, folder.path() / "qt.pdf", false));
}

}  // namespace
}  // namespace vordan::report
