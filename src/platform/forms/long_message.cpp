#include "platform/forms/long_message.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QString>
#include <QStyle>
#include <algorithm>

namespace vordan::forms {

void scrollTextTallerThanScreen(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  const QWidget* over = box.parentWidget() != nullptr ? box.parentWidget() : &box;
  const QScreen* screen =
      over->screen() != nullptr ? over->screen() : QApplication::primaryScreen();
  if (label == nullptr || grid == nullptr || screen == nullptr) return;
  const int at = grid->indexOf(label);
  if (at < 0) return;

  // The width the box gives a long text on its own, and the height that takes; what is left
  // of the screen's height goes to the title bar, the margins and the buttons. The height is
  // the label's own layout of the text, wrapped: a measure of its own would lay tabs and
  // breaks out otherwise (a text of tabs measured a line where the label shows hundreds).
  const QRect available = screen->availableGeometry();
  const int width = std::min(available.width() / 2, 500);
  const bool wrapped = label->wordWrap();
  label->setWordWrap(true);
  const int height = label->heightForWidth(width);
  const int room = available.height() * 3 / 5;
  if (height <= room) {
    label->setWordWrap(wrapped);
    return;
  }

  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  grid->removeWidget(label);
  auto* area = new QScrollArea(&box);
  area->setObjectName(QStringLiteral("testoLungo"));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->setWidget(label);
  // The box sizes itself on its layout's minimum: these are the text's width and the room.
  area->setMinimumSize(
      width + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area), room);
  grid->addWidget(area, row, column, rows, columns);
}

QString breakLongWords(const QString& text) {
  const QChar zeroWidthSpace(0x200B);
  QString broken;
  broken.reserve(text.size() + text.size() / LongestUnbrokenRun);
  int run = 0;  // characters since the last blank or break
  for (const QChar c : text) {
    const bool pause = c.isSpace() || c == zeroWidthSpace;
    // Never between the two halves of a character outside the basic plane.
    if (!pause && run >= LongestUnbrokenRun && !c.isLowSurrogate()) {
      broken += zeroWidthSpace;
      run = 0;
    }
    broken += c;
    run = pause ? 0 : run + 1;
  }
  return broken;
}

}  // namespace vordan::forms
