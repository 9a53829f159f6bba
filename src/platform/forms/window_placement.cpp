#include "platform/forms/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/forms/window_fit.h"

namespace vordan::forms {

namespace {

// The decorations a window manager added around a window already shown.
QMargins decorationsOf(const QWidget* shown) {
  if (shown == nullptr) return {};
  const QRect outer = shown->frameGeometry();
  const QRect inner = shown->geometry();
  // Without a window manager the platform may tell a frame a pixel inside the window.
  return {std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
          std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom())};
}

// The decorations the window will have: as the window manager added them to the opener,
// else as the platform tells them for the window itself, else as they are around any other
// window on the screen. None are known before the first window has been shown.
QMargins decorationsFor(QWidget& window, const QWidget* opener) {
  if (const QMargins known = decorationsOf(opener); !known.isNull()) return known;
  window.winId();
  if (const QWindow* handle = window.windowHandle(); handle != nullptr && !handle->frameMargins().isNull())
    return handle->frameMargins();
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &window && other->isVisible())
      if (const QMargins known = decorationsOf(other); !known.isNull()) return known;
  return {};
}

QScreen* screenFor(const QWidget& window, const QWidget* opener) {
  if (opener != nullptr && opener->screen() != nullptr) return opener->screen();
  if (window.screen() != nullptr) return window.screen();
  return QGuiApplication::primaryScreen();
}

int clampedStart(int start, int length, int areaStart, int areaLength) {
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QRect placedOver(const QRect& frame, const QRect& opener, const QRect& available) {
  const QSize size = frame.size().boundedTo(available.size());
  const QPoint centre = opener.isEmpty() ? available.center() : opener.center();
  QRect placed(QPoint(), size);
  placed.moveCenter(centre);
  placed.moveTo(clampedStart(placed.left(), size.width(), available.left(), available.width()),
                clampedStart(placed.top(), size.height(), available.top(), available.height()));
  return placed;
}

void placeOverOpener(QWidget& window, QWidget* opener) {
  if (!window.isWindow()) return;
  if (opener != nullptr) opener = opener->window();
  if (opener == &window || (opener != nullptr && !opener->isVisible())) opener = nullptr;
  const QScreen* screen = screenFor(window, opener);
  if (screen == nullptr) return;
  // The size the window would take at its first show, decided now to place it.
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  // Qt narrows a new window to two thirds of the screen after fitting its height to the
  // width it wanted, so a wrapped text (a large font) takes more lines than that height
  // holds and squeezes the boxes below it: the height is fitted again to the width kept.
  if (const QLayout* layout = window.layout(); layout != nullptr && layout->hasHeightForWidth())
    if (const int needed = layout->totalHeightForWidth(window.width()); needed > window.height())
      window.resize(window.width(), needed);
  const QMargins decorations = decorationsFor(window, opener);
  // Controls that cannot shrink into the screen scroll inside the window instead.
  scrollContentIfTooLarge(window, screen->availableGeometry().marginsRemoved(decorations).size());
  // Qt shows a window at least at its smallest size: it is placed at the size it will show.
  window.resize(window.size().expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize()));
  const QRect outer = QRect(QPoint(), window.size()).marginsAdded(decorations);
  const QRect placed =
      placedOver(outer, opener != nullptr ? opener->frameGeometry() : QRect(),
                 screen->availableGeometry());
  if (placed.size() != outer.size()) window.resize(placed.marginsRemoved(decorations).size());
  // A top-level window's position is that of its outer corner, decorations included.
  window.move(placed.topLeft());
  // The transient parent keeps the window above its opener; it needs the native window.
  window.winId();
  if (QWindow* handle = window.windowHandle())
    handle->setTransientParent(opener != nullptr ? opener->windowHandle() : nullptr);
}

}  // namespace vordan::forms
