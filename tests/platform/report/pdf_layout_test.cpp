// The layout of a report on its PDF pages, read back word by word: the text runs across the
// whole printable width, table columns follow their content so that no date, code or
// amount is broken, and a table whose words cannot fit across the page is drawn smaller
// rather than cut off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parole_pdf.h"
#include "platform/report/pdf_writer.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using testing::ParolaPdf;
using testing::parolePdf;
using testing::paroleSpezzateOTagliate;
using testing::TempFolder;
using ::testing::IsEmpty;

// A row of a statement-like table: codes, dates and amounts between texts of many words.
std::string riga(int i) {
  const std::string n = std::to_string(100000 + i);
  return "<tr><td>" + n + "</td><td>Fattura</td><td>FT-2001/" + n + "</td><td>02/04/2001</td>" +
         "<td>Affitto della sede amministrativa per il primo trimestre con riscaldamento</td>" +
         "<td>Immobiliare Crodalte S.r.l. di Orzena</td><td>02468135799</td>" +
         "<td>30/04/2001</td><td align=\"right\">1.234.567,89</td>" +
         "<td align=\"right\">12.345,67</td></tr>";
}

std::string tabella(const std::string& stile, int righe) {
  std::string html = "<html><body style=\"font-family: sans-serif; font-size: 8pt\">" +
                     std::string("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                                 "width=\"100%\" style=\"") +
                     stile + "\"><tr><th>N. giust.</th><th>Tipo</th><th>N. fattura</th>" +
                     "<th>Data</th><th>Descrizione</th><th>Fornitore</th><th>Codice fiscale</th>" +
                     "<th>Quietanza</th><th>Importo doc.</th><th>Quota parte</th></tr>";
  for (int i = 0; i < righe; ++i) html += riga(i);
  return html + "</table></body></html>";
}

const std::vector<std::string> kAttesi = {"100000",      "FT-2001/100000", "02/04/2001",
                                          "02468135799", "30/04/2001",     "1.234.567,89",
                                          "12.345,67",   "amministrativa", "Immobiliare"};

TEST(PdfLayout, ColumnsFollowTheirContentAndNothingIsBroken) {
  TempFolder cartella;
  // Each case: the table's font size; at the largest the longest words cannot fit across
  // the page, and the page is drawn smaller.
  for (const char* stile : {"font-size: 7pt", "font-size: 8pt", "font-size: 12pt"}) {
    SCOPED_TRACE(stile);
    const auto file = cartella.path() / "tabella.pdf";
    writePdf({"Tabella", tabella(stile, 3)}, file);
    EXPECT_THAT(paroleSpezzateOTagliate(file, kAttesi), IsEmpty());
  }
}

// The printable area is the page less its margins, and nothing else: a long paragraph runs
// up to the right margin (15 mm, about 42.5 points).
TEST(PdfLayout, TextRunsAcrossTheWholePrintableWidth) {
  TempFolder cartella;
  std::string testo;
  for (int i = 0; i < 60; ++i) testo += "parola" + std::to_string(i) + " ";
  const auto file = cartella.path() / "paragrafo.pdf";
  writePdf({"Paragrafo", "<html><body style=\"font-size: 9pt\"><p>" + testo + "</p>" +
                             tabella("font-size: 7pt", 1) + "</body></html>"},
           file);
  const std::vector<ParolaPdf> parole = parolePdf(file);
  ASSERT_FALSE(parole.empty());
  double sinistra = parole.front().larghezzaPagina;
  double destra = 0;
  for (const ParolaPdf& p : parole) {
    sinistra = std::min(sinistra, p.xMin);
    destra = std::max(destra, p.xMax);
  }
  const double larghezza = parole.front().larghezzaPagina;
  EXPECT_NEAR(sinistra, 42.5, 6);
  EXPECT_GT(destra, larghezza - 42.5 - 30);
  EXPECT_LE(destra, larghezza - 42.5 + 1);
}

// Long reports go on over as many pages as they need, each numbered at its foot.
TEST(PdfLayout, PagesAreNumbered) {
  TempFolder cartella;
  const auto file = cartella.path() / "lungo.pdf";
  writePdf({"Lungo", tabella("font-size: 8pt", 80)}, file);
  const std::vector<ParolaPdf> parole = parolePdf(file);
  ASSERT_FALSE(parole.empty());
  const int pagine = parole.back().pagina;
  EXPECT_GT(pagine, 1);
  for (int n = 1; n <= pagine; ++n) {
    bool numerata = false;
    for (const ParolaPdf& p : parole)
      numerata = numerata || (p.pagina == n && p.testo == std::to_string(n) && p.yMin > 780);
    EXPECT_TRUE(numerata) << n;
  }
  EXPECT_THAT(paroleSpezzateOTagliate(file, kAttesi), IsEmpty());
}

}  // namespace
}  // namespace vordan::report
