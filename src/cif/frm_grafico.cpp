#include "cif/frm_grafico.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "cif/grafico_cif.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_output.h"

namespace vordan::cif {

namespace {

// A failure while the rows are read ends the command without a message, as the chart is
// a developer's aid; what was drawn is printed. A print dialog cancelled ends it quietly.
template <class Disegno>
void stampa(Disegno disegno) {
  std::vector<SceltaPeriodo> righe;
  try {
    righe = LeggiScelteCIF(connessione());
  } catch (const std::exception&) {
  }
  try {
    StampaPaginaGrafico(disegno(righe), "Grafico");
  } catch (const report::PrintCancelled&) {
  }
}

}  // namespace

Grafico::Grafico(QWidget* parent) : Form("Grafico", parent) {
  setWindowTitle("Grafico");
  auto* colonna = new QVBoxLayout(this);
  auto* linee = forms::newButton(this, "Command1", "stampa Grafico 1 linee");
  auto* etichette = forms::newButton(this, "Command3", "stampa Grafico 2 Etichette");
  auto* esci = forms::newButton(this, "Command2", "esci");
  colonna->addWidget(linee);
  colonna->addWidget(etichette);
  colonna->addWidget(esci);
  connect(linee, &QPushButton::clicked, this, [] { stampa(GraficoLinee); });
  connect(etichette, &QPushButton::clicked, this, [] { stampa(GraficoEtichette); });
  connect(esci, &QPushButton::clicked, this, [this] { unload(); });
}

void MostraGraficoCIF() {
  Grafico grafico;
  forms::runTime().showModal(grafico);
}

}  // namespace vordan::cif
