/*
 * Builds the "Importa / Esporta" menu: three picture commands in a grid inside a group box, plus
 * one icon-only button. The constructor wires them to open the import window, open the export
 * window, unload the menu, or merge the databases of the program folder. onLoad shows the merge
 * button only in debug mode each time the menu loads. MostraImportaEsporta builds a new menu per
 * call and returns once it is closed.
 */
#include "import/importa_esporta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/frm_importa.h"
#include "import/unifica_basi_dati.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "transmission/trasmis.h"

namespace vordan::import {

namespace {

class ImportaEsporta final : public forms::Form {
 public:
  ImportaEsporta();

 protected:
  void onLoad() override;

 private:
  // Places a picture command at row `riga` of the grid, parented to the grid's own widget, with
  // its caption label and a standard style icon.
  QPushButton* comando(QGridLayout* griglia, int riga, const char* nome, const char* nomeEtichetta,
                       const char* etichetta, QStyle::StandardPixmap icona);

  void CmdImporta_Click() { MostraImporta(); }
  void CmdEsporta_Click() { transmission::MostraTrasmis(); }
  void cmdImpMarvosti_Click() { UnificaBasiDati(stato().gCartellaProgramma); }

  QPushButton* cmdEsci = nullptr;
  QPushButton* cmdImpMarvosti = nullptr;
};

ImportaEsporta::ImportaEsporta() : Form("ImportaEsporta") {
  setWindowTitle(forms::toQt("Importa / Esporta"));
  auto* layout = new QVBoxLayout(this);
  auto* Frame1 = forms::newGroupBox(this, "Frame1");
  auto* griglia = new QGridLayout(Frame1);
  auto* CmdImporta =
      comando(griglia, 0, "CmdImporta", "lblImporta", "Importa", QStyle::SP_ArrowDown);
  auto* CmdEsporta =
      comando(griglia, 1, "CmdEsporta", "LblEsporta", "Esporta", QStyle::SP_ArrowUp);
  cmdEsci = comando(griglia, 2, "cmdEsci", "lblEsci", "Torna alla schermata principale",
                    QStyle::SP_DialogCloseButton);
  // The developers' merge has no caption of its own: its question says what it does.
  cmdImpMarvosti = forms::newButton(Frame1, "cmdImpMarvosti", "");
  cmdImpMarvosti->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
  // A fixed 36×36 size keeps the caption-less button square under the three commands, at row 3,
  // column 0.
  cmdImpMarvosti->setFixedSize(36, 36);
  griglia->addWidget(cmdImpMarvosti, 3, 0);
  layout->addWidget(Frame1);

  connect(CmdImporta, &QPushButton::clicked, this, [this] { CmdImporta_Click(); });
  connect(CmdEsporta, &QPushButton::clicked, this, [this] { CmdEsporta_Click(); });
  connect(cmdEsci, &QPushButton::clicked, this, [this] { unload(); });
  connect(cmdImpMarvosti, &QPushButton::clicked, this, [this] { cmdImpMarvosti_Click(); });
  setMinimumWidth(320);
}

QPushButton* ImportaEsporta::comando(QGridLayout* griglia, int riga, const char* nome,
                                     const char* nomeEtichetta, const char* etichetta,
                                     QStyle::StandardPixmap icona) {
  auto* pulsante = forms::newPictureCommand(griglia->parentWidget(), griglia, riga, nome,
                                            nomeEtichetta, etichetta);
  pulsante->setIcon(forms::standardIconFor(pulsante, icona));
  return pulsante;
}

void ImportaEsporta::onLoad() {
  // ModalitaDebug is read on every load, not once at construction.
  cmdImpMarvosti->setVisible(ModalitaDebug());
  cmdEsci->setEnabled(true);
}

}  // namespace

void MostraImportaEsporta() {
  ImportaEsporta menu;
  forms::runTime().showModal(menu);
}

}  // namespace vordan::import
