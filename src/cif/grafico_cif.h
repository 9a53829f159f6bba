#pragma once
// The CIF choice chart of the developer mode: the periods of the per-dossier CIF choices
// as bars on a time axis, in twips from the page's top left corner. The page is built as
// data first (PaginaGrafico) and then laid out by the report engine.
#include <optional>
#include <string>
#include <vector>

#include "platform/text/date.h"
#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::cif {

struct LineaGrafico {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colore = 0;  // palette index
};
struct TestoGrafico {
  double x = 0, y = 0;
  double punti = 0;  // 0: the default size
  std::string testo;
};
struct PaginaGrafico {
  std::vector<LineaGrafico> linee;
  std::vector<TestoGrafico> testi;
};

// One row of ConvenzioneSceltaCIFAnnualita, in DataAllegAutor order.
struct SceltaPeriodo {
  Variant dataDA, dataA, forfaitCIF, numPratica, codDiret, annGest;
};

int ColoreCIF(const Variant& forfaitCIF);  // "S" 2, "N" 12, anything else 3
struct ColoreRGB {
  int r = 0, g = 0, b = 0;
};
ColoreRGB ColorePalette(int indice);

// The position unit of a date (2 per day); nothing when it leaves 16-bit range.
std::optional<int> PosizioneData(const Date& data);

std::vector<SceltaPeriodo> LeggiScelteCIF(db::Connection& connessione);

// The bar chart and the labelled chart. Drawing stops at the first row whose date or row
// position leaves range; what was drawn before stays on the page.
PaginaGrafico GraficoLinee(const std::vector<SceltaPeriodo>& righe);
PaginaGrafico GraficoEtichette(const std::vector<SceltaPeriodo>& righe);

// Lays the page out through the report template "GraficoCIF" and prints it (a print
// dialog cancelled raises report::PrintCancelled).
void StampaPaginaGrafico(const PaginaGrafico& pagina, const std::string& titolo);

}  // namespace vordan::cif
