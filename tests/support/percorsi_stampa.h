#pragma once
// A report printed into a PDF file by either of its two paths (our own layout, or Qt's text
// document) and the two files compared word by word, as `pdftotext -bbox` reads them: the
// same words on the same pages at the same places. Include from tests that link
// vordan_report.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "parole_pdf.h"
#include "platform/report/report_printer.h"

namespace vordan::testing {

// A4 pages with the margins of the program's PDF files.
inline void paginaA4(QPdfWriter& writer) {
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

// The report on those pages.
inline std::filesystem::path printPdf(const report::RenderedReport& report,
                                      const std::filesystem::path& file, bool ownLayout) {
  QPdfWriter writer(QString::fromStdString(file.string()));
  paginaA4(writer);
  EXPECT_TRUE(ownLayout ? report::printReport(report, writer)
                        : report::printWithTextDocument(report, writer));
  return file;
}

inline std::filesystem::path printPdf(const std::string& html, const std::filesystem::path& file,
                                      bool ownLayout) {
  return printPdf(report::RenderedReport{"Prova", html}, file, ownLayout);
}

// Whether our own layout takes the report on those pages (else the text document does).
inline bool ownLayoutTakes(const report::RenderedReport& report) {
  QBuffer nowhere;
  nowhere.open(QIODevice::WriteOnly);
  QPdfWriter writer(&nowhere);
  paginaA4(writer);
  return report::laidOutByOwnLayout(report, writer);
}

// The words on the printable part of the pages. Qt also writes, in the top margin of the
// page after a row split across two pages, the row's last line of the page before, clipped
// away: no reader sees it, and our painter does not write it.
inline std::vector<ParolaPdf> visibleWords(const std::filesystem::path& file) {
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

inline void expectSameWords(const std::filesystem::path& ours, const std::filesystem::path& qts) {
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

}  // namespace vordan::testing
