#include "core/filtri_input_qt.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QString>

#include "core/filtri_input.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace {

bool carattereDiControllo(char32_t carattere) {
  return carattere < 0x20 || (carattere >= 0x7F && carattere < 0xA0);
}

// The Windows-1252 code of a character, or its code point when Windows-1252 lacks it.
int codiceAnsi(char32_t carattere) {
  if (carattere < 0x80) return static_cast<int>(carattere);
  const QString unico = QString::fromUcs4(&carattere, 1);
  const std::string ansi = text::toWindows1252(unico.toStdString());
  if (ansi.size() == 1 && ansi[0] != '?') return static_cast<unsigned char>(ansi[0]);
  return static_cast<int>(carattere);
}

QString carattereDaCodice(int codice) {
  if (codice < 0x100) {
    const std::string ansi(1, static_cast<char>(codice));
    return QString::fromStdString(text::fromWindows1252(ansi));
  }
  const char32_t carattere = static_cast<char32_t>(codice);
  return QString::fromUcs4(&carattere, 1);
}

class FiltroTastiBox : public QObject {
 public:
  FiltroTastiBox(QLineEdit& box, FiltroTasto filtro) : QObject(&box), box_(box), filtro_(filtro) {}

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (oggetto != &box_) return false;
    switch (evento->type()) {
      case QEvent::KeyPress:
        return tasto(*static_cast<QKeyEvent*>(evento));
      case QEvent::ContextMenu:
        menu(*static_cast<QContextMenuEvent*>(evento));
        return true;
      case QEvent::Drop:
        return lascia(*static_cast<QDropEvent*>(evento));
      default:
        return false;
    }
  }

 private:
  bool tasto(const QKeyEvent& tasto) {
    if (tasto.matches(QKeySequence::Paste)) {
      if (!box_.isReadOnly()) incolla();
      return true;
    }
    if (tasto.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString battuto = tasto.text();
    if (battuto.isEmpty()) return false;

    QString inserito;
    for (const char32_t carattere : battuto.toUcs4()) {
      if (carattereDiControllo(carattere)) return false;
      const int codice = codiceAnsi(carattere);
      const int esito = filtro_(codice);
      if (esito == codice) {
        inserito += QString::fromUcs4(&carattere, 1);
      } else if (esito != 0) {
        inserito += carattereDaCodice(esito);
      }
    }
    if (inserito == battuto) return false;
    // A read-only box (a computed amount, a locked one) still tells a refused key, but what
    // the filter changes ("." into ",") is never written into it past its own guard.
    if (!inserito.isEmpty() && !box_.isReadOnly()) box_.insert(inserito);
    return true;
  }

  // A pasted text loses what no key could put into the box (a "#" in a
  // description would split the record line it is written into); what remains stays as
  // it came, so a pasted amount keeps its thousands dots, except a letter the filter turns
  // into its capital: a capitals box ends the same whether typed into or pasted into. A
  // refused character is told of once per text, not once per occurrence.
  QString ripulito(const QString& testo) {
    QString pulito;
    QMap<int, int> esiti;
    for (const char32_t carattere : testo.toUcs4()) {
      if (carattereDiControllo(carattere)) continue;  // a line break has no place in a box
      const int codice = codiceAnsi(carattere);
      auto esito = esiti.find(codice);
      if (esito == esiti.end()) esito = esiti.insert(codice, filtro_(codice));
      if (*esito == 0) continue;
      const QString come = QString::fromUcs4(&carattere, 1);
      const QString filtrato = carattereDaCodice(*esito);
      pulito += filtrato != come && filtrato == come.toUpper() ? filtrato : come;
    }
    return pulito;
  }

  void incolla() {
    if (box_.isReadOnly()) return;  // the menu's Paste may outlive the box's change of state
    const QString pulito = ripulito(QGuiApplication::clipboard()->text());
    if (!pulito.isEmpty() || box_.hasSelectedText()) box_.insert(pulito);
  }

  // A text dropped into the box is judged as a pasted one. One the filter takes as it is
  // is left to the box (moving a piece within it included); another goes in cleaned, where
  // it was dropped, as a copy, so that the box it was dragged from keeps its text.
  bool lascia(QDropEvent& evento) {
    if (box_.isReadOnly() || !evento.mimeData()->hasText()) return false;
    const QString testo = evento.mimeData()->text();
    const QString pulito = ripulito(testo);
    if (pulito == testo) return false;
    box_.deselect();
    box_.setCursorPosition(box_.cursorPositionAt(evento.position().toPoint()));
    box_.insert(pulito);
    box_.setFocus(Qt::MouseFocusReason);
    evento.setDropAction(Qt::CopyAction);
    evento.accept();
    return true;
  }

  // The box's own menu, its paste going through the filter like the keys.
  void menu(const QContextMenuEvent& evento) {
    QMenu* menu = box_.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* azione : menu->actions()) {
      // Named since Qt 6.5; before, known by the caption the line edit gives it.
      if (azione->objectName() != QLatin1String("edit-paste") &&
          !azione->text().startsWith(QLineEdit::tr("&Paste")))
        continue;
      QObject::disconnect(azione, &QAction::triggered, nullptr, nullptr);
      QObject::connect(azione, &QAction::triggered, this, [this] { incolla(); });
    }
    menu->popup(evento.globalPos());
  }

  QLineEdit& box_;
  FiltroTasto filtro_;
};

// The QString position of the caret that stands after `caratteri` characters.
int posizioneUtf16(const QString& testo, int caratteri) {
  qsizetype posizione = 0;
  for (; caratteri > 0 && posizione < testo.size(); --caratteri) {
    posizione += testo.at(posizione).isHighSurrogate() ? 2 : 1;
  }
  return static_cast<int>(std::min(posizione, testo.size()));
}

}  // namespace

void applicaFiltroTasto(QLineEdit& box, FiltroTasto filtro) {
  box.installEventFilter(new FiltroTastiBox(box, filtro));
}

void FormattaImporto(QLineEdit& box, std::string_view formato) {
  const QString testo = box.text();
  const int cursore = static_cast<int>(testo.left(box.cursorPosition()).toUcs4().size());
  const TestoECursore esito = FormattaImporto(testo.toStdString(), cursore, formato);
  const QString nuovo = QString::fromStdString(esito.testo);
  if (nuovo != testo) box.setText(nuovo);
  box.setCursorPosition(posizioneUtf16(nuovo, esito.cursore));
}

}  // namespace vordan
