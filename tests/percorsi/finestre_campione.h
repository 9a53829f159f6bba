#pragma once
// The program's part on the harness's own sample windows: built, filled, put out of the
// user's reach and shown as the program does, for the cases that try the harness on them.
// The harness's one source let past the user's way for it (comandi_nascosti.h); its cases
// reach the windows only as a road does. Header-only.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace vordan::percorsi::campione {

// A window with one control of each kind the roads pick from, every one in reach: the list
// cmbVoci (three entries), the grid grdRighe (three rows), the tabs tabSchede (two pages)
// and the check box chkSpunta.
inline std::unique_ptr<forms::Form> finestraDaScegliere() {
  auto f = std::make_unique<forms::Form>("frmScelte");
  forms::newComboBox(f.get(), "cmbVoci")->addItems({"prima", "seconda", "terza"});
  QTableWidget* griglia = forms::newGrid(f.get(), "grdRighe");
  griglia->setRowCount(3);
  griglia->setColumnCount(2);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) griglia->setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
  QTabWidget* schede = forms::newTabs(f.get(), "tabSchede");
  schede->addTab(new QWidget, "Uno");
  schede->addTab(new QWidget, "Due");
  forms::newCheckBox(f.get(), "chkSpunta", "Spunta");
  return f;
}

// Out of the user's reach, as the program puts a control, a window, an entry, a row or a page.
inline void disabilita(QWidget& controllo) { controllo.setEnabled(false); }
inline void nascondi(QWidget& controllo) { controllo.hide(); }
inline void disabilitaVoce(QComboBox& lista, int voce) {
  qobject_cast<QStandardItemModel*>(lista.model())->item(voce)->setEnabled(false);
}
inline void nascondiRiga(QTableWidget& griglia, int riga) { griglia.setRowHidden(riga, true); }
inline void disabilitaScheda(QTabWidget& schede, int pagina) { schede.setTabEnabled(pagina, false); }
inline void soloLettura(QPlainTextEdit& riquadro) { riquadro.setReadOnly(true); }

// The text the program puts in a box of several lines.
inline void riempi(QPlainTextEdit& riquadro, const char* testo) { riquadro.setPlainText(testo); }

// A button `nome` of `f` the program builds but keeps hidden.
inline QPushButton* pulsanteNascosto(forms::Form& f, const char* nome) {
  QPushButton* pulsante = forms::newButton(&f, nome, nome);
  pulsante->hide();
  return pulsante;
}

// The window shown by the program through its run time `rt`: modal, or beside the main window.
inline void apriModale(forms::RunTime& rt, forms::Form& f) { rt.showModal(f); }
inline void apriAccanto(forms::RunTime& rt, forms::Form& f) { rt.showModeless(f); }

}  // namespace vordan::percorsi::campione
