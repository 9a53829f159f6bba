/*
 * Reads the CIF choice periods and lays them out as horizontal bars on a page, one row per
 * dossier, coloured by the flat-rate choice, then prints the page through an HTML report template.
 * Dates map to x through PosizioneData and rows to y below a fixed origin, all in 16-bit
 * arithmetic. A value outside that range either gives no position or ends the drawing, keeping the
 * bars already made. GraficoLinee and GraficoEtichette build two layouts of the same rows, and
 * StampaPaginaGrafico flattens either one into two report tables.
 */
#include "cif/grafico_cif.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/conversioni.h"
#include "core/stampa_report.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/text/convert.h"

namespace vordan::cif {

namespace {

constexpr double OrigineX = 0;
// Row n is drawn at y = 600 + 30n, e.g. row 1 at 630; the year axis sits at 600 itself.
constexpr double OrigineY = 600;

// The chart's arithmetic is 16-bit: a step that leaves that range ends the drawing.
struct FuoriScala {};

int a16(long valore) {
  // Every intermediate result passes through here, so the first one outside -32768..32767 throws,
  // and the catching caller decides what to keep.
  if (valore < INT16_MIN || valore > INT16_MAX) throw FuoriScala{};
  return static_cast<int>(valore);
}

double xData(const Date& data) {
  const auto p = PosizioneData(data);
  if (!p) throw FuoriScala{};
  // A date with no position ends the drawing like any other overflow.
  return 3.0 * *p + OrigineX;
}

// 30n leaves the range past n = 1092 (30 × 1093 = 32790), which stops the bars there.
double yRiga(int n) { return a16(30L * n) + OrigineY; }

std::optional<Date> dataDi(const Variant& valore) {
  if (valore.isDate()) return valore.asDate();
  // An empty value gives no date and so no bar for the row; a text that does not parse gives none
  // either.
  if (ConvertiInTesto(valore, "str").empty()) return std::nullopt;
  return text::parseDate(text::CStr(valore));
}

// Only called with real calendar days, so the optional is always set.
Date giorno(int anno, int mese, int g) { return *Date::fromParts(anno, mese, g); }

std::string etichetta(const SceltaPeriodo& r) {
  return text::CStr(r.numPratica) + "  [ " + ConvertiInTesto(r.codDiret, "str") + " - " +
         ConvertiInTesto(r.annGest, "str") + " ]";
}

// Draws the bars from row 1 on, `passo` rows apart; with `conEtichetta` each bar's label
// is printed at its end point.
void disegnaBarre(PaginaGrafico& pagina, const std::vector<SceltaPeriodo>& righe, int passo,
                  bool conEtichetta) {
  int n = 1;
  // The first row out of range ends the loop, and the rows after it are not drawn even if they
  // would fit.
  try {
    for (const auto& r : righe) {
      const auto da = dataDi(r.dataDA);
      const auto a = dataDi(r.dataA);
      // A row without both dates is skipped without using up a row position, so the bars stay
      // evenly spaced.
      if (!da || !a) continue;
      const double y = yRiga(n);
      const LineaGrafico linea{xData(*da), y, xData(*a), y, ColoreCIF(r.forfaitCIF)};
      pagina.linee.push_back(linea);
      // The label is placed exactly at the bar's end point, because StampaPaginaGrafico pairs them
      // by that equality.
      if (conEtichetta) pagina.testi.push_back({linea.x2, linea.y2, 4, etichetta(r)});
      n += passo;
    }
  } catch (const FuoriScala&) {
    // what was drawn so far is printed, as the printer would
  }
}

std::string esadecimale(const ColoreRGB& c) {
  char buffer[8];
  // Seven characters plus the terminator fill the buffer exactly, e.g. {0,128,0} gives "#008000".
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// The cast truncates toward zero: 87.8 gives "87".
std::string numero(double valore) { return std::to_string(static_cast<long>(valore)); }

}  // namespace

int ColoreCIF(const Variant& forfaitCIF) {
  const auto valore = forfaitCIF.isString() ? forfaitCIF.asString() : std::string();
  // Palette indexes: 2 is {0,128,0} and 12 is {255,0,0}; any other value, a non-text one included,
  // gets 3, which is {0,128,128}.
  if (valore == "S") return 2;
  if (valore == "N") return 12;
  return 3;
}

ColoreRGB ColorePalette(int indice) {
  static constexpr ColoreRGB palette[16] = {
      {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
      {128, 0, 0},   {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
      {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  // The mask keeps any index within 0..15, e.g. 18 picks entry 2.
  return palette[indice & 15];
}

std::optional<int> PosizioneData(const Date& data) {
  // Days before each month in a leap year, and every year counts as 366 days from 2008, so a given
  // day has the same offset in every year.
  static constexpr int mese[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  try {
    const int anni = a16(a16(data.year() - 2008L) * 366L);
    const int c = a16(a16(static_cast<long>(mese[data.month() - 1]) + data.day()) + long{anni});
    // For 1 January 2009, anni is 366 and c = 0 + 1 + 366 = 367, giving 2 × 367 − 300 = 434. For
    // 31 December 2052, c = 16470, and doubling it leaves the range, so the answer is nullopt.
    return a16(a16(2L * c) - 300L);
  } catch (const FuoriScala&) {
    return std::nullopt;
  }
}

std::vector<SceltaPeriodo> LeggiScelteCIF(db::Connection& connessione) {
  std::vector<SceltaPeriodo> righe;
  auto st = connessione.prepare(
      "SELECT dataDA, dataA, ForfaitCIF, NumPratica, CodDiret, AnnGest"
      " FROM ConvenzioneSceltaCIFAnnualita ORDER BY DataAllegAutor");
  while (st.step())
    righe.push_back({st.column(0), st.column(1), st.column(2), st.column(3), st.column(4),
                     st.column(5)});
  return righe;
}

PaginaGrafico GraficoLinee(const std::vector<SceltaPeriodo>& righe) {
  PaginaGrafico pagina;
  pagina.testi.push_back({100, 100, 0, "pratica numero"});
  disegnaBarre(pagina, righe, 1, false);
  return pagina;
}

PaginaGrafico GraficoEtichette(const std::vector<SceltaPeriodo>& righe) {
  PaginaGrafico pagina;
  for (int anno = 2009; anno <= 2012; ++anno) {
    // Odd years get palette 0 and even years 14, so neighbouring years alternate in colour.
    const int colore = anno % 2 == 1 ? 0 : 14;
    pagina.linee.push_back({xData(giorno(anno, 1, 1)), OrigineY, xData(giorno(anno, 12, 31)),
                            OrigineY, colore});
  }
  for (int anno = 2009; anno <= 2012; ++anno)
    pagina.testi.push_back({xData(giorno(anno, 6, 6)), OrigineY - 30, 4, std::to_string(anno)});
  // Here the bars are five rows apart to leave room for their labels: rows 1, 6, 11 and so on.
  disegnaBarre(pagina, righe, 5, true);
  return pagina;
}

void StampaPaginaGrafico(const PaginaGrafico& pagina, const std::string& titolo) {
  // The engine lays out flowing HTML: each bar becomes a row whose offset and length are
  // its x positions at 15 twips to the pixel; the coordinates travel with it.
  report::ReportData dati;
  report::Table linee{"Linee", {}};
  for (const auto& l : pagina.linee) {
    const double inizio = std::min(l.x1, l.x2);
    const double fine = std::max(l.x1, l.x2);
    std::string testo;
    for (const auto& t : pagina.testi)
      if (t.x == l.x2 && t.y == l.y2) testo = t.testo;
    // A negative x is clipped to 0. A bar from 1302 to 2400 gets Rientro 1302/15 + 1 = 87.8, which
    // gives 87, and Lunghezza (2400 − 1302)/15 + 1 = 74.2, which gives 74.
    linee.rows.push_back({{"X1", numero(l.x1)},
                          {"Y1", numero(l.y1)},
                          {"X2", numero(l.x2)},
                          {"Y2", numero(l.y2)},
                          {"Rientro", numero(std::max(0.0, inizio) / 15 + 1)},
                          {"Lunghezza", numero((fine - std::max(0.0, inizio)) / 15 + 1)},
                          {"Colore", esadecimale(ColorePalette(l.colore))},
                          {"Etichetta", testo}});
  }
  report::Table testi{"Testi", {}};
  for (const auto& t : pagina.testi)
    testi.rows.push_back({{"X", numero(t.x)}, {"Y", numero(t.y)}, {"Testo", t.testo}});
  dati.tables.push_back(std::move(linee));
  dati.tables.push_back(std::move(testi));
  const auto modello = report::ReportTemplate::load(fileModelloReport("GraficoCIF"));
  report::reportOutput().print(report::renderReport(modello, std::move(dati), "", titolo));
}

}  // namespace vordan::cif
