#include "documents/campi_importo_qt.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/stato_cerca.h"
#include "documents/campi_importo.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"

namespace vordan::documents {
namespace {

// A box that loses the focus because it is being destroyed is no longer a line edit by
// then; one whose window is being destroyed (closing while the box has the focus) is still
// whole, but its form is not. Its leaving rules must run in neither case.
bool vivo(QObject* oggetto) {
  const auto* box = qobject_cast<QLineEdit*>(oggetto);
  return box != nullptr && !forms::inDyingForm(*box);
}

// Sets the text only when it changes, so a textChanged handler does not recurse.
void scrivi(QLineEdit* box, const std::string& nuovo) {
  const QString q = QString::fromStdString(nuovo);
  if (box->text() != q) box->setText(q);
}

std::array<std::string, 3> testi(const std::array<QLineEdit*, 3>& boxes) {
  return {forms::textOf(boxes[0]), forms::textOf(boxes[1]), forms::textOf(boxes[2])};
}

// Leaving a euro box: rounds it to cents, or refuses what is no amount.
class UscitaEuro final : public QObject {
 public:
  explicit UscitaEuro(QLineEdit* box) : QObject(box), box_(box) {}

  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (oggetto == box_ && evento->type() == QEvent::FocusOut && vivo(oggetto)) esci();
    return QObject::eventFilter(oggetto, evento);
  }

 private:
  void esci() {
    const UscitaImporto uscita = uscitaImportoEuro(forms::textOf(box_));
    if (uscita.valido) {
      scrivi(box_, uscita.testo);
      return;
    }
    forms::MsgBox(MessaggioImportoNonValido, forms::Buttons::OK, forms::Icon::Critical,
                  TitoloImportoEuro);
    box_->setFocus();
  }

  QLineEdit* box_;
};

// The date box's mask while it has the focus, and the loaded date put back once.
class FocusData final : public QObject {
 public:
  FocusData(QLineEdit* box, RipristinoData& ripristino)
      : QObject(box), box_(box), ripristino_(ripristino) {}

  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (oggetto == box_ && evento->type() == QEvent::FocusIn) entra();
    if (oggetto == box_ && evento->type() == QEvent::FocusOut && vivo(oggetto)) esci();
    return QObject::eventFilter(oggetto, evento);
  }

 private:
  void entra() {
    box_->setInputMask(QStringLiteral("99/99/9999;_"));
    const std::string mostrato = box_->displayText().toStdString();
    const std::string dopo = testoDataAlFocus(mostrato, statoCerca().gNuovoGiustificativo,
                                              ripristino_.ripristina, ripristino_.dataCaricata);
    if (dopo != mostrato) box_->setText(QString::fromStdString(dopo));
    // A click lands the caret where the mouse was, often past the mask's last place, where
    // nothing can be typed: an empty date starts at its first place once the click is done.
    QTimer::singleShot(0, box_, [box = QPointer<QLineEdit>(box_)] {
      if (box && box->hasFocus() && box->text() == QStringLiteral("//")) box->setCursorPosition(0);
    });
  }

  void esci() {
    // With the mask, text() leaves out the prompt characters: the shown text is the one kept.
    const std::string mostrato = box_->displayText().toStdString();
    box_->setInputMask(QString());
    box_->setText(QString::fromStdString(testoDataAllUscita(mostrato)));
  }

  QLineEdit* box_;
  RipristinoData& ripristino_;
};

}  // namespace

void collegaImporti(const BoxImporti& box) {
  for (QLineEdit* l : box.lire) {
    l->setMaxLength(LunghezzaImporto);
    forms::takesDigitsOnly(l);
    l->setAlignment(Qt::AlignRight);
    QObject::connect(l, &QLineEdit::textChanged, l, [box, l](const QString& t) {
      const std::string formattato = riformattaLire(t.toStdString());
      if (formattato != t.toStdString()) {
        l->setText(QString::fromStdString(formattato));  // comes back here with the new text
        return;
      }
      scrivi(box.totaleLire, totaleLire(testi(box.lire)));
    });
  }
  for (std::size_t i = 0; i < box.euro.size(); ++i) {
    QLineEdit* e = box.euro[i];
    e->setMaxLength(LunghezzaImporto);
    forms::takesDigitsOnly(e);
    e->setAlignment(Qt::AlignRight);
    applicaFiltroTasto(*e, FiltraTastoImportoEuro);
    e->installEventFilter(new UscitaEuro(e));
    QObject::connect(e, &QLineEdit::textChanged, e, [box, i](const QString& t) {
      box.lire[i]->setText(QString::fromStdString(lireDaEuro(t.toStdString())));
      scrivi(box.totaleEuro, totaleEuro(testi(box.euro)));
    });
  }
  for (QLineEdit* t : {box.totaleEuro, box.totaleLire}) {
    t->setMaxLength(25);
    t->setAlignment(Qt::AlignRight);
  }
  // The totals are computed: a click there must not leave the keys to the box before.
  forms::makeComputedBox(box.totaleEuro);
  forms::makeComputedBox(box.totaleLire);
  QObject::connect(box.totaleLire, &QLineEdit::textChanged, box.totaleLire,
                   [t = box.totaleLire](const QString& s) {
                     scrivi(t, riformattaTotaleLire(s.toStdString()));
                   });
}

void collegaData(QLineEdit& box, RipristinoData& ripristino) {
  applicaFiltroTasto(box, FiltraTastoNumerico);
  box.installEventFilter(new FocusData(&box, ripristino));
}

}  // namespace vordan::documents
