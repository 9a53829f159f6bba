// Our own layout of the templates' HTML against Qt's text document: the same words on the
// same pages at the same places; any other HTML goes through the text document.
#include <gtest/gtest.h>

#include <string>

#include "parole_pdf.h"
#include "percorsi_stampa.h"
#include "platform/report/report_printer.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using testing::expectSameWords;
using testing::parolePdf;
using testing::printPdf;
using testing::TempFolder;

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

TEST(ReportPaths, OwnLayoutPutsEveryWordWhereTheTextDocumentDoes) {
  TempFolder folder;
  // Each case: the table's font; at 14pt rows of many lines are split across pages, at 20pt
  // the longest words cannot fit across the page, and the page is drawn smaller.
  for (const char* font : {"7pt", "14pt", "20pt"}) {
    SCOPED_TRACE(font);
    const std::string html = statement(font, 130);
    ASSERT_TRUE(readByOwnLayout(html));
    const auto ours = printPdf(html, folder.path() / "ours.pdf", true);
    const auto qts = printPdf(html, folder.path() / "qt.pdf", false);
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
  expectSameWords(printPdf(html, folder.path() / "ours.pdf", true),
                  printPdf(html, folder.path() / "qt.pdf", false));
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
  expectSameWords(printPdf(html, folder.path() / "ours.pdf", true),
                  printPdf(html, folder.path() / "qt.pdf", false));
}

}  // namespace
}  // namespace vordan::report
