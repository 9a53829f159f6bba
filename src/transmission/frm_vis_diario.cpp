/*
 * A modal window showing upload diary rows in a grid. Activation copies the working dossier's
 * fields from the global state into five sunken labels, then clicks optSoloCriteri, whose handler
 * caricaGriglia reads the rows through RigheDiario, filtered on the dossier or unfiltered when
 * optTutte is checked. Column count and captions come from DidascalieDiario, so they line up with
 * the cell texts RigheDiario returns. Ok closes the window.
 */
#include "transmission/frm_vis_diario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/form_con_aiuto.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "transmission/diario_trasmissioni.h"

namespace vordan::transmission {

namespace {

// The same help topic number as the upload window.
constexpr long ArgomentoAiutoDiario = 30400;

class FrmVisDiario final : public FormConAiuto {
 public:
  FrmVisDiario();

 protected:
  void onActivate() override;

 private:
  // Places a caption at row 0, column colonna, and a sunken value label at colonna + 1, returning
  // the value label; the callers step colonna by 2, so the five pairs fill columns 0 to 9.
  QLabel* valore(QGridLayout* griglia, int colonna, const char* nomeDidascalia,
                 const char* didascalia, const char* nome);
  void caricaGriglia();

  QLabel* lblAnnoFormativo = nullptr;
  QLabel* lblDirettiva = nullptr;
  QLabel* lblNumPratica = nullptr;
  QLabel* lblNumDetermina = nullptr;
  QLabel* lblDataDetermina = nullptr;
  QRadioButton* optSoloCriteri = nullptr;
  QRadioButton* optTutte = nullptr;
  QTableWidget* Griglia = nullptr;
  QPushButton* cmdOK = nullptr;
};

FrmVisDiario::FrmVisDiario() : FormConAiuto("frmVisDiario", ArgomentoAiutoDiario) {
  setWindowTitle(forms::toQt("Diario delle trasmissioni"));
  auto* layout = new QVBoxLayout(this);

  auto* criteri = forms::newGroupBox(this, "Frame1", " Criteri Selezionati ");
  auto* campi = new QGridLayout(criteri);
  lblAnnoFormativo = valore(campi, 0, "Label1", "Anno Form.", "lblAnnoFormativo");
  lblDirettiva = valore(campi, 2, "Label2", "Dirett.", "lblDirettiva");
  lblNumPratica = valore(campi, 4, "Label3", "N. pratica", "lblNumPratica");
  lblNumDetermina = valore(campi, 6, "Label4", "N. determina", "lblNumDetermina");
  lblDataDetermina = valore(campi, 8, "Label5", "del", "lblDataDetermina");
  layout->addWidget(criteri);

  auto* scelta = new QHBoxLayout;
  scelta->addWidget(forms::newLabel(this, "Label6", "Visualizza :"));
  optSoloCriteri = forms::newOption(
      this, "optSoloCriteri", "solo le trasmissioni relative ai criteri selezionati");
  optTutte = forms::newOption(this, "optTutte", "tutte le trasmissioni effettuate");
  scelta->addWidget(optSoloCriteri);
  scelta->addWidget(optTutte);
  scelta->addStretch();
  layout->addLayout(scelta);

  Griglia = forms::newGrid(this, "Griglia");
  // The column count follows the captions list, eleven entries, the same width as each row
  // RigheDiario returns.
  Griglia->setColumnCount(static_cast<int>(DidascalieDiario().size()));
  QStringList intestazioni;
  for (const std::string& d : DidascalieDiario()) intestazioni << forms::toQt(d);
  Griglia->setHorizontalHeaderLabels(intestazioni);
  Griglia->verticalHeader()->hide();
  Griglia->setMinimumSize(760, 240);
  layout->addWidget(Griglia, 1);

  cmdOK = forms::newButton(this, "cmdOK", "Ok");
  auto* comandi = new QHBoxLayout;
  comandi->addStretch();
  comandi->addWidget(cmdOK);
  layout->addLayout(comandi);

  // A click on the option already selected reads the rows again, as a click on a new one.
  connect(optSoloCriteri, &QRadioButton::clicked, this, [this] { caricaGriglia(); });
  connect(optTutte, &QRadioButton::clicked, this, [this] { caricaGriglia(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { unload(); });
}

QLabel* FrmVisDiario::valore(QGridLayout* griglia, int colonna, const char* nomeDidascalia,
                             const char* didascalia, const char* nome) {
  griglia->addWidget(forms::newLabel(this, nomeDidascalia, didascalia), 0, colonna);
  QLabel* etichetta = forms::newLabel(this, nome);
  etichetta->setFrameShape(QFrame::Panel);
  etichetta->setFrameShadow(QFrame::Sunken);
  etichetta->setMinimumWidth(70);
  griglia->addWidget(etichetta, 0, colonna + 1);
  return etichetta;
}

void FrmVisDiario::onActivate() {
  const StatoGlobale& s = stato();
  lblAnnoFormativo->setText(forms::toQt(s.gAnnoFormativo));
  lblDirettiva->setText(QString::number(s.gCodDiret));
  lblNumPratica->setText(forms::toQt(s.gNumPratica));
  lblNumDetermina->setText(forms::toQt(s.gNumDetermina));
  lblDataDetermina->setText(forms::toQt(s.gDataDetermina));
  // click() checks the option and also emits clicked, so every activation refills the grid with
  // the dossier's rows.
  optSoloCriteri->click();
  cmdOK->setFocus();
}

// The rows are read once per choice, on the program's own connection, and shown as they
// were read.
void FrmVisDiario::caricaGriglia() {
  const StatoGlobale& s = stato();
  // The criteri are rebuilt from the global state at each load; they go unused when optTutte is
  // checked, since a null pointer is passed instead.
  const CriteriDiario criteri{s.gGrupOpe,    s.gOperatore,    s.gCodDiret,     s.gAnnGest,
                              s.gNumPratica, s.gNumDetermina, s.gDataDetermina};
  const auto righe = RigheDiario(connessione(), optTutte->isChecked() ? nullptr : &criteri);
  // clearContents deletes the old items but keeps the headers; setRowCount then sizes the grid to
  // the new rows, zero when nothing matched.
  Griglia->clearContents();
  Griglia->setRowCount(static_cast<int>(righe.size()));
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    const auto& riga = righe[static_cast<std::size_t>(r)];
    // Each cell gets a new item, which the table takes over.
    for (int c = 0; c < static_cast<int>(riga.size()); ++c)
      Griglia->setItem(r, c, new QTableWidgetItem(forms::toQt(riga[static_cast<std::size_t>(c)])));
  }
}

}  // namespace

// Blocks until the window is closed; the form lives on the stack only for that time.
void MostraDiarioTrasmissioni() {
  FrmVisDiario finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::transmission
