// A report is drawn in its own colours, whatever the desktop's: under a dark palette (light
// text on dark windows) both paths still print dark words on the white page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "desktop_scuro.h"
#include "parole_pdf.h"
#include "percorsi_stampa.h"
#include "temp_folder.h"

namespace vordan::report {
namespace {

using testing::DarkDesktop;
using testing::ParolaPdf;
using testing::parolePdf;
using testing::printPdf;
using testing::TempFolder;

// A page of a PDF file in shades of grey (0 black, 255 white), `dpi` pixels to the inch,
// as pdftoppm (poppler-utils) renders it.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::string pixels;
  int at(int x, int y) const {
    return static_cast<unsigned char>(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
  }
};

GreyPage renderedPage(const std::filesystem::path& file, int page, int dpi) {
  const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) + " -f " +
                              std::to_string(page) + " -l " + std::to_string(page) + " '" +
                              file.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
  GreyPage grey;
  int maximum = 0;
  if (!out || std::fscanf(out.get(), "P5 %d %d %d", &grey.width, &grey.height, &maximum) != 3)
    return {};
  std::fgetc(out.get());  // the one blank after the header
  grey.pixels.resize(std::size_t(grey.width) * std::size_t(grey.height));
  if (std::fread(grey.pixels.data(), 1, grey.pixels.size(), out.get()) != grey.pixels.size())
    return {};
  return grey;
}

// The darkest pixel inside the word's box.
int darkest(const GreyPage& page, const ParolaPdf& word, int dpi) {
  const double k = dpi / 72.0;
  int least = 255;
  for (int y = int(word.yMin * k); y < std::min(page.height, int(word.yMax * k) + 1); ++y)
    for (int x = int(word.xMin * k); x < std::min(page.width, int(word.xMax * k) + 1); ++x)
      least = std::min(least, page.at(x, y));
  return least;
}

TEST(ReportColours, TextIsDarkOnTheWhitePageUnderADarkDesktop) {
  const DarkDesktop theme;

  // Words in a paragraph and in table cells, bold and plain; each page's number too.
  const std::string html =
      "<html><body style=\"font-family: sans-serif; font-size: 10pt\">"
      "<p align=\"center\"><b>BOZZA</b></p><p>Attività di prova</p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"
      "<thead><tr><th>Voce</th><th align=\"right\">Importo</th></tr></thead>"
      "<tr><td>Docenza</td><td nowrap align=\"right\">1.234,50</td></tr></table></body></html>";
  // The same through the text document: a heading is outside our own layout's HTML.
  const std::string other = "<html><body><h2>Riepilogo</h2><p>Totale costi</p></body></html>";
  constexpr int Dpi = 144;
  TempFolder folder;
  for (const auto& [name, text, own] :
       {std::tuple{"own layout", html, true}, std::tuple{"text document", html, false},
        std::tuple{"other HTML", other, true}}) {
    SCOPED_TRACE(name);
    const auto file = printPdf(text, folder.path() / "colori.pdf", own);
    const std::vector<ParolaPdf> words = parolePdf(file);
    ASSERT_GE(words.size(), 3u);
    const GreyPage page = renderedPage(file, 1, Dpi);
    ASSERT_GT(page.width, 0);
    for (const ParolaPdf& word : words) EXPECT_LT(darkest(page, word, Dpi), 100) << word.testo;
  }
}

}  // namespace
}  // namespace vordan::report
