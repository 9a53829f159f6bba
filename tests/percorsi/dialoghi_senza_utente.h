#pragma once
// The dialogs the program opens through Qt itself rather than through its run time (the
// print dialog, where the program sees no printer): no window script reaches them, and on a
// screen no one looks at, one would wait for ever. While no user is declared for them, each
// that opens is told and cancelled at once, as the user's Cancel would cancel it.
// Header-only.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>

#include <functional>
#include <string>
#include <utility>

namespace vordan::percorsi {

class DialoghiSenzaUtente final : public QObject {
 public:
  // Watches every window the application shows until destroyed; `annota` hears each dialog
  // cancelled, described: `print dialog "<document>"`.
  explicit DialoghiSenzaUtente(std::function<void(const std::string&)> annota) : annota_(std::move(annota)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~DialoghiSenzaUtente() override { QCoreApplication::instance()->removeEventFilter(this); }
  // Whether a user answers them (a road that drives the print dialog itself).
  void conUtente(bool presente) { conUtente_ = presente; }

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (evento->type() != QEvent::Show || conUtente_) return false;
    auto* dialogo = qobject_cast<QDialog*>(oggetto);
    // A modal Qt dialog (the program's own windows are forms, no dialogs: they go to the scripts).
    if (!dialogo || !dialogo->isWindow() || !dialogo->isModal()) return false;
    annota_(descritto(*dialogo));
    // Cancelled once its own wait has begun, so that the wait ends at once.
    QMetaObject::invokeMethod(dialogo, &QDialog::reject, Qt::QueuedConnection);
    return false;
  }

 private:
  // What names the dialog in a report: the print it asks for, or its kind and title.
  static std::string descritto(const QDialog& dialogo) {
    if (const auto* stampa = qobject_cast<const QPrintDialog*>(&dialogo))
      return "print dialog \"" + stampa->printer()->docName().toStdString() + "\"";
    return std::string(dialogo.metaObject()->className()) + " \"" + dialogo.windowTitle().toStdString() + "\"";
  }
  std::function<void(const std::string&)> annota_;
  bool conUtente_ = false;
};

}  // namespace vordan::percorsi
