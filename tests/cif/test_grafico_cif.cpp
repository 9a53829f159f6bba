// The CIF choice chart: positions, colours, the rows drawn, and the page the report engine
// lays out.
#include <QPushButton>
#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "parole_pdf.h"
#include "platform/report/pdf_writer.h"
#include "platform/text/convert.h"
#include "cif/frm_grafico.h"
#include "cif/grafico_cif.h"
#include "platform/report/recording_report_output.h"

namespace vordan::cif {
namespace {

using testing::ConBaseDati;

// Dereferences fromParts without a check, so only valid calendar dates may be passed.
Date giorno(int a, int m, int g) { return *Date::fromParts(a, m, g); }

// Expected positions are written in twips and compared with three times the returned units. Dates
// from 23/08/1963 to 05/10/2052 get a position; the day before the first and the day after the
// last get none.
TEST(GraficoCIF, PosizioniDelleDate) {
  struct Caso {
    Date data;
    std::optional<int> x;  // in twips, 3 per position unit
  };
  const Caso casi[] = {
      {giorno(2009, 1, 1), 1302},      {giorno(2012, 12, 31), 10080},
      {giorno(2009, 12, 31), 3492},    {giorno(2010, 1, 1), 3498},
      {giorno(1963, 8, 23), -98304},   {giorno(1963, 8, 22), std::nullopt},
      {giorno(2052, 10, 5), 97398},    {giorno(2052, 10, 6), std::nullopt},
  };
  for (const auto& c : casi) {
    const auto p = PosizioneData(c.data);
    if (c.x) {
      ASSERT_TRUE(p.has_value()) << *c.x;
      EXPECT_EQ(3 * *p, *c.x);
    } else {
      EXPECT_FALSE(p.has_value());
    }
  }
  // 28/02 and 01/03 of a common year lie a day further apart than consecutive days.
  EXPECT_EQ(*PosizioneData(giorno(2010, 3, 1)) - *PosizioneData(giorno(2010, 2, 28)), 4);
}

// Only exact "S" and "N" get colours 2 and 12; lower case, Null and the empty string all fall to
// 3. The palette checks fix index 2 as green 128, index 12 as red 255 and index 14 with no blue.
TEST(GraficoCIF, ColoriDellaScelta) {
  EXPECT_EQ(ColoreCIF(Variant("S")), 2);
  EXPECT_EQ(ColoreCIF(Variant("N")), 12);
  for (const Variant& v : {Variant("s"), Variant("n"), Variant(Null{}), Variant("")})
    EXPECT_EQ(ColoreCIF(v), 3);
  EXPECT_EQ(ColorePalette(2).g, 128);
  EXPECT_EQ(ColorePalette(12).r, 255);
  EXPECT_EQ(ColorePalette(14).b, 0);
}

// Fixes directive 7 and year "2010", so only the dates, choice and dossier vary between rows.
SceltaPeriodo riga(Variant da, Variant a, const char* forfait, const char* pratica) {
  return {std::move(da), std::move(a), Variant(forfait), Variant(pratica), Variant(7), Variant("2010")};
}

// GraficoLinee drops the row with a Null start and closes the gap, so the next drawn bar sits 30
// below the first, at 660. A bar ending before it starts is still drawn, from its start at 5688
// back to 3498, in the "N" colour.
TEST(GraficoCIF, RigheSenzaDateNonLascianoVuoti) {
  const std::vector<SceltaPeriodo> righe = {
      riga(giorno(2009, 1, 1), giorno(2009, 12, 31), "S", "P1"),
      riga(Null{}, giorno(2010, 12, 31), "N", "P2"),
      riga(giorno(2010, 12, 31), giorno(2010, 1, 1), "N", "P3"),  // ends before it starts
  };
  const auto linee = GraficoLinee(righe);
  ASSERT_EQ(linee.linee.size(), 2u);
  EXPECT_EQ(linee.linee[0].y1, 630);
  EXPECT_EQ(linee.linee[1].y1, 660);
  EXPECT_EQ(linee.linee[1].x1, 5688);
  EXPECT_EQ(linee.linee[1].x2, 3498);
  EXPECT_EQ(linee.linee[1].colore, 12);
  ASSERT_EQ(linee.testi.size(), 1u);
  EXPECT_EQ(linee.testi[0].testo, "pratica numero");

  // GraficoEtichette instead keeps a slot for every row, and P3's label (dossier, then directive
  // and year) is placed at x 3498, where its bar ends. The first text is the year label 2009.
  const auto etichette = GraficoEtichette(righe);
  ASSERT_EQ(etichette.linee.size(), 6u);  // four reference bars, then the dossiers
  EXPECT_EQ(etichette.linee[0].colore, 0);
  EXPECT_EQ(etichette.linee[1].colore, 14);
  EXPECT_EQ(etichette.linee[5].y1, 600 + 30 * 6);  // 5 rows apart
  EXPECT_EQ(etichette.testi.back().testo, "P3  [ 7 - 2010 ]");
  EXPECT_EQ(etichette.testi.back().x, 3498);
  EXPECT_EQ(etichette.testi[0].testo, "2009");
  EXPECT_EQ(etichette.testi[0].y, 570);
}

// 1100 identical bars yield 1092 lines, so drawing stops partway down. A bar starting in 1900,
// outside the date range, placed third stops it after two lines.
TEST(GraficoCIF, LaStampaSiFermaFuoriScala) {
  std::vector<SceltaPeriodo> righe(1100, riga(giorno(2010, 1, 1), giorno(2010, 6, 1), "S", "P"));
  EXPECT_EQ(GraficoLinee(righe).linee.size(), 1092u);
  righe.insert(righe.begin() + 2, riga(giorno(1900, 1, 1), giorno(2010, 1, 1), "S", "V"));
  EXPECT_EQ(GraficoLinee(righe).linee.size(), 2u);
}

class GraficoStampato : public ConBaseDati {};

// Reads three stored choices, and P0, which has no start date, is absent from the page. The bars
// appear in the HTML as data attributes and the colours as bgcolor values.
TEST_F(GraficoStampato, LaPaginaPortaLeBarre) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF,"
         " dataDA, dataA, DataAllegAutor) VALUES"
         " ('P2', 7, '2010', 'N', '2010-01-01', '2010-12-31', '2010-02-01'),"
         " ('P1', 7, '2009', 'S', '2009-01-01', '2009-12-31', '2009-02-01'),"
         " ('P0', 7, '2009', 'S', NULL, '2009-12-31', '2008-02-01')");
  const auto righe = LeggiScelteCIF(connessione());
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(text::CStr(righe[1].numPratica), "P1");

  report::RecordingReportOutput uscita;
  report::setReportOutput(&uscita);
  StampaPaginaGrafico(GraficoEtichette(righe), "Grafico");
  // The sink is cleared before the local recorder goes out of scope.
  report::setReportOutput(nullptr);
  ASSERT_EQ(uscita.reports.size(), 1u);
  const auto& html = uscita.reports[0].report.html;
  EXPECT_NE(html.find("data-x1=\"1302\" data-y1=\"630\" data-x2=\"3492\""), std::string::npos);
  EXPECT_NE(html.find("bgcolor=\"#008000\""), std::string::npos);
  EXPECT_NE(html.find("bgcolor=\"#ff0000\""), std::string::npos);
  EXPECT_NE(html.find("P2  [ 7 - 2010 ]"), std::string::npos);
  EXPECT_EQ(html.find("P0"), std::string::npos);
}

// The labels at the end of the bars are read whole on the page: the dossier number, the
// directive and the year, even beside the longest bars.
TEST_F(GraficoStampato, LeEtichetteSiLeggonoIntere) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF,"
         " dataDA, dataA, DataAllegAutor) VALUES"
         " ('2009/0203', 21, '2009', 'N', '2009-01-01', '2012-12-31', '2009-02-01'),"
         " ('2010/0047', 9, '2010', 'S', '2010-01-01', '2012-12-31', '2010-02-01')");
  report::RecordingReportOutput uscita;
  report::setReportOutput(&uscita);
  StampaPaginaGrafico(GraficoEtichette(LeggiScelteCIF(connessione())), "Grafico");
  report::setReportOutput(nullptr);
  ASSERT_EQ(uscita.reports.size(), 1u);
  const auto file = cartella.path() / "grafico.pdf";
  // The report is written to PDF, and the helper lists any of the given words that come out split
  // or cut. None may, even beside bars that run to 2012.
  report::writePdf(uscita.reports[0].report, file);
  EXPECT_EQ(testing::paroleSpezzateOTagliate(
                file, {"2009/0203", "2010/0047", "21", "2009", "2010", "2011", "2012"}),
            std::vector<std::string>{});
}

// Command1 prints the chart with the dossier header and Command3 prints a page of year labels
// without it. Each is its own document, and neither shows a message.
TEST_F(GraficoStampato, OgniComandoStampaUnDocumento) {
  report::RecordingReportOutput uscita;
  report::setReportOutput(&uscita);
  Grafico finestra;
  finestra.load();
  finestra.control<QPushButton>("Command1")->click();
  finestra.control<QPushButton>("Command3")->click();
  report::setReportOutput(nullptr);
  ASSERT_EQ(uscita.reports.size(), 2u);  // an empty table still prints its page
  EXPECT_NE(uscita.reports[0].report.html.find("pratica numero"), std::string::npos);
  EXPECT_NE(uscita.reports[1].report.html.find("2012"), std::string::npos);
  EXPECT_EQ(uscita.reports[1].report.html.find("pratica numero"), std::string::npos);
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::cif
