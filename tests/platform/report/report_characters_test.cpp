// Characters the report's font does not have (a supplier's name in another script, a
// symbol): Qt draws them in a font that stands in, whose ascent and descent move their line
// and every line after it. Such a report prints every word where the text document puts
// it; one whose characters its font has keeps our own layout.
#include <gtest/gtest.h>

#include <string>

#include "percorsi_stampa.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using testing::expectSameWords;
using testing::ownLayoutTakes;
using testing::printPdf;
using testing::TempFolder;

// Two pages of a statement whose third row names `supplier`.
std::string statementNaming(const std::string& supplier) {
  std::string html =
      "<html><body style=\"font-family: sans-serif; font-size: 8pt\">"
      "<p align=\"center\" style=\"font-size: 14pt\"><b>BOZZA</b></p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\">"
      "<thead><tr><th>N. giust.</th><th>Fornitore</th><th align=\"right\">Quota parte</th>"
      "</tr></thead>";
  for (int i = 0; i < 110; ++i)
    html += "<tr><td nowrap>" + std::to_string(100000 + i) + "</td><td>" +
            (i == 2 ? supplier : std::string("Cartoleria Valdrena")) +
            "</td><td nowrap align=\"right\">" + std::to_string(i) + ",00</td></tr>";
  return html + "</table><p><b>Totale</b> " + supplier + "</p></body></html>";
}

TEST(ReportCharacters, OtherScriptsAndSymbolsPrintAsTheTextDocumentPrintsThem) {
  TempFolder folder;
  // Greek, Cyrillic, Chinese, an emoji, mathematical script letters.
  for (const char* supplier :
       {"Εταιρεία Ορεινή", "Общество Горное", "山谷贸易公司", "Forniture \xF0\x9F\x98\x80",
        "\xF0\x9D\x92\x9C\xF0\x9D\x93\x81\xF0\x9D\x93\x85\xF0\x9D\x92\xBE S.r.l."}) {
    SCOPED_TRACE(supplier);
    const std::string html = statementNaming(supplier);
    expectSameWords(printPdf(html, folder.path() / "ours.pdf", true),
                    printPdf(html, folder.path() / "qt.pdf", false));
  }
}

TEST(ReportCharacters, AccentedLatinTextKeepsOurOwnLayout) {
  const std::string accented = "Società Attività «Però» – Corvaldina &amp; C.";
  EXPECT_TRUE(ownLayoutTakes({"Prova", statementNaming(accented)}));
}

}  // namespace
}  // namespace vordan::report
