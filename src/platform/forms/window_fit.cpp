#include "platform/forms/window_fit.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace vordan::forms {

namespace {

// A dynamic property: the window's content already scrolls.
constexpr char kScrolls[] = "vordanContentScrolls";

QSize smallestSize(const QWidget& window) {
  return window.minimumSizeHint().expandedTo(window.minimumSize());
}

bool fits(const QSize& size, const QSize& room) {
  return size.width() <= room.width() && size.height() <= room.height();
}

bool isSpacerOrHidden(QLayoutItem& item) {
  if (item.spacerItem() != nullptr) return true;
  const QWidget* widget = item.widget();
  return widget != nullptr && widget->isHidden();
}

// Whether the item holds commands only: buttons, the captions beside them, spacing; `button`
// is set when at least one button is seen. A hidden control does not count.
bool onlyCommands(QLayoutItem& item, bool& button);

bool onlyCommands(QLayout& layout, bool& button) {
  for (int i = 0; i < layout.count(); ++i)
    if (!onlyCommands(*layout.itemAt(i), button)) return false;
  return true;
}

bool onlyCommands(QLayoutItem& item, bool& button) {
  if (isSpacerOrHidden(item)) return true;
  if (QLayout* layout = item.layout()) return onlyCommands(*layout, button);
  QWidget* widget = item.widget();
  if (widget == nullptr) return true;
  if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
    button = true;
    return true;
  }
  if (qobject_cast<QLabel*>(widget) != nullptr) return true;
  // A panel of commands: what its own layout holds.
  QLayout* inside = widget->layout();
  return inside != nullptr && onlyCommands(*inside, button);
}

// The command rows of a window laid out top to bottom: its last shown rows that hold
// nothing but commands (a row of buttons, the captions shown under them), when one of them
// holds a button; taken out of the layout, in their order. Empty when there are none.
std::vector<QLayoutItem*> takeCommandRows(QLayout& layout) {
  auto* column = qobject_cast<QBoxLayout*>(&layout);
  if (column == nullptr || column->direction() != QBoxLayout::TopToBottom) return {};
  std::vector<int> rows;
  bool button = false;
  bool content = false;  // something above them that is no command, to scroll
  for (int i = column->count() - 1; i >= 0 && !content; --i) {
    QLayoutItem& item = *column->itemAt(i);
    if (isSpacerOrHidden(item)) continue;
    if (onlyCommands(item, button))
      rows.insert(rows.begin(), i);
    else
      content = true;
  }
  std::vector<QLayoutItem*> taken;
  if (!button || !content) return taken;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) taken.insert(taken.begin(), column->takeAt(*it));
  return taken;
}

// The command rows in a panel of their own, with the margins they had at the window's foot.
QWidget* commandPanel(const std::vector<QLayoutItem*>& rows, const QLayout& from) {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  const QMargins margins = from.contentsMargins();
  layout->setContentsMargins(margins.left(), from.spacing() > 0 ? from.spacing() : margins.bottom(),
                             margins.right(), margins.bottom());
  for (QLayoutItem* row : rows) {
    if (QLayout* inner = row->layout()) {
      layout->addLayout(inner);  // its controls follow it into the panel
    } else if (QWidget* widget = row->widget()) {
      layout->addWidget(widget);
      delete row;
    }
  }
  return panel;
}

// A row of commands wider than `width` goes on in further rows below it, each as wide as
// the room allows; rows within rows (a panel of commands) first.
void flowTooWide(QLayout& layout, int width) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem& item = *layout.itemAt(i);
    if (QLayout* inner = item.layout()) flowTooWide(*inner, width);
    if (QWidget* widget = item.widget(); widget != nullptr && widget->layout() != nullptr)
      flowTooWide(*widget->layout(), width);
  }
  auto* row = qobject_cast<QBoxLayout*>(&layout);
  if (row == nullptr || row->direction() != QBoxLayout::LeftToRight || row->minimumSize().width() <= width) return;
  std::vector<QLayoutItem*> items;
  while (row->count() > 0) items.push_back(row->takeAt(0));
  auto* rows = new QVBoxLayout;
  rows->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* line = nullptr;
  int used = 0;
  const int spacing = std::max(row->spacing(), 0);
  for (QLayoutItem* item : items) {
    if (item->spacerItem() != nullptr) {
      delete item;
      continue;
    }
    const int wide = item->sizeHint().width();
    if (line == nullptr || (used > 0 && used + wide > width)) {
      line = new QHBoxLayout;
      rows->addLayout(line);
      used = 0;
    }
    if (QLayout* inner = item->layout()) {
      line->addLayout(inner);
    } else if (QWidget* widget = item->widget()) {
      line->addWidget(widget);
      delete item;
    }
    used += wide + spacing;
  }
  row->addLayout(rows);
}

// A command row wider than the room scrolls sideways, at its own height, still in view.
QWidget* commandStrip(QWidget* panel, int width) {
  if (panel->minimumSizeHint().width() <= width) return panel;
  auto* strip = new QScrollArea;
  strip->setFrameShape(QFrame::NoFrame);
  strip->setWidgetResizable(true);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  strip->setWidget(panel);
  strip->setFixedHeight(panel->sizeHint().height() + strip->horizontalScrollBar()->sizeHint().height());
  return strip;
}

}  // namespace

bool scrollContentIfTooLarge(QWidget& window, const QSize& room) {
  if (window.property(kScrolls).toBool()) return true;
  QLayout* layout = window.layout();
  if (layout == nullptr) return false;
  window.ensurePolished();
  if (fits(smallestSize(window), room)) return false;

  // The window's own controls as they stand: which were hidden, in their stacking order.
  struct Child {
    QPointer<QWidget> widget;
    bool hidden;
  };
  std::vector<Child> children;
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) children.push_back({child, child->isHidden()});

  const std::vector<QLayoutItem*> rows = takeCommandRows(*layout);
  QWidget* panel = rows.empty() ? nullptr : commandPanel(rows, *layout);

  auto* content = new QWidget;
  // The content takes the window's layout and the controls it places (a layout given to a
  // widget leaves the one that had it); the smallest size that layout gave the window goes.
  content->setLayout(layout);
  window.setMinimumSize(0, 0);
  // What no layout places (a panel laid over the others) goes along, where it stood.
  for (const Child& child : children) {
    if (!child.widget || child.widget->parentWidget() != &window) continue;
    const QRect where = child.widget->geometry();
    child.widget->setParent(content);
    child.widget->setGeometry(where);
  }
  for (const Child& child : children) {
    if (!child.widget) continue;
    child.widget->setHidden(child.hidden);
    child.widget->raise();
  }

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  // The room the commands leave, however little: the scroll bars need no more.
  scroll->setMinimumSize(1, 1);
  auto* outer = new QVBoxLayout(&window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(scroll, 1);
  if (panel != nullptr) {
    const QMargins margins = panel->layout()->contentsMargins();
    flowTooWide(*panel->layout(), room.width() - margins.left() - margins.right());
    outer->addWidget(commandStrip(panel, room.width()));
  }
  window.setProperty(kScrolls, true);
  return true;
}

}  // namespace vordan::forms
