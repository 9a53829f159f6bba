/*
 * Shows a text file in a modal, read-only window. The file is read whole first, so a read error
 * comes before the window exists. A form holding a non-wrapping text box and a Chiudi button then
 * runs modally until the button unloads it.
 */
#include "core/visualizzatore_testo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace {

class FrmVisualizzaTesto final : public forms::Form {
 public:
  FrmVisualizzaTesto(const std::filesystem::path& percorso, const std::string& testo)
      : forms::Form("frmVisualizzaTesto") {
    setWindowTitle(forms::toQt(percorso.filename().string()));
    auto* layout = new QVBoxLayout(this);
    auto* txtTesto = forms::newControl<QPlainTextEdit>(this, "txtTesto");
    txtTesto->setReadOnly(true);
    // With wrapping off, each line of the file stays on one row and long lines scroll sideways.
    txtTesto->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTesto->setPlainText(forms::toQt(testo));
    layout->addWidget(txtTesto);
    auto* cmdChiudi = forms::newButton(this, "cmdChiudi", "Chiudi");
    layout->addWidget(cmdChiudi, 0, Qt::AlignRight);
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { unload(); });
    resize(820, 520);
  }
};

}  // namespace

void VisualizzaTestoEAttendi(const std::filesystem::path& percorso) {
  // The window lives on the stack. showModal returns only after it is closed, and the window is
  // destroyed when this function ends.
  FrmVisualizzaTesto finestra(percorso, text::readAllText(percorso));
  forms::runTime().showModal(finestra);
}

}  // namespace vordan
