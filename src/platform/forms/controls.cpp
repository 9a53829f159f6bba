/*
 * Creates form controls as named children of their parents, converts texts between UTF-8 and
 * QString, and picks readable colours on fixed backgrounds. Each list grid gets one
 * ListGridDelegate, found again by delegateOf, that holds the column kinds. setColumnKind fills
 * it, while initStyleOption and shownText draw amounts with it, and fitColumns measures columns
 * through that same shownText. makeListGrid ties the model's signals to a named single-shot timer,
 * so many changes in one pass of the event loop end in one fitColumns call, and fitColumns stops
 * that timer when it is called directly.
 */
#include "platform/forms/controls.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLocale>
#include <QMap>
#include <QPalette>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/forms/column_width.h"
#include "platform/forms/value_width.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan::forms {

namespace {

// The controls whose text is their caption.
template <class T>
T* newCaptioned(QWidget* parent, std::string_view name, std::string_view text) {
  // Works for any T built from its parent that has setText; the UTF-8 text is converted before it
  // is set.
  T* control = newControl<T>(parent, name);
  control->setText(toQt(text));
  return control;
}

// How a list grid draws its cells: amount columns right-aligned with their separators, and
// the whole text of a cell its column cuts as the cell's tooltip.
class ListGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The text a cell shows: an amount with its separators, anything else as Qt writes it.
  QString shownText(const QModelIndex& index) const {
    // Amount columns go through amountText; other strings come back as they stand, and other types
    // go through the base delegate's displayText with the default locale.
    const QVariant value = index.data(Qt::DisplayRole);
    const auto kind = kinds_.constFind(index.column());
    if (kind != kinds_.cend()) return amountText(value, *kind);
    return value.typeId() == QMetaType::QString ? value.toString() : displayText(value, QLocale());
  }

  // Text is the default kind, so it is stored by removing the entry: the map holds only amount
  // columns, and a missing key means plain text.
  void setKind(int column, ColumnKind kind) {
    if (kind == ColumnKind::Text)
      kinds_.remove(column);
    else
      kinds_.insert(column, kind);
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    // Other events, invalid cells and cells whose model gives a tooltip of their own are left to
    // the base delegate.
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip || !index.isValid() ||
        index.data(Qt::ToolTipRole).isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The option is filled as for painting, so cut() measures the same text (an amount already
    // formatted) and font that the cell draws.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Hiding and ignoring leaves no tooltip from an earlier cell up over a cell that shows whole.
    if (!cut(cell, view)) {
      QToolTip::hideText();
      event->ignore();
      return false;
    }
    // The cell's rect goes with the tooltip, so Qt hides it once the pointer leaves the cell.
    QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
    return true;
  }

 protected:
  // Amount columns replace the base text with the formatted amount and are right-aligned; other
  // columns keep what the base delegate set.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto kind = kinds_.constFind(index.column());
    if (kind == kinds_.cend()) return;
    option->text = amountText(index.data(Qt::DisplayRole), *kind);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }

 private:
  // Whether the cell's text is wider than the room its column leaves it.
  static bool cut(const QStyleOptionViewItem& cell, const QWidget* view) {
    const QStyle* style = view->style();
    // The room is the style's text rectangle, less a focus-frame margin plus one pixel on each
    // side: a 100-pixel rect with a margin metric of 1 leaves 96, so a text 97 pixels wide counts
    // as cut.
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cell.fontMetrics.horizontalAdvance(cell.text) > room.width() - 2 * margin;
  }

  QMap<int, ColumnKind> kinds_;
};

// Reuses the grid's own ListGridDelegate when there is one, else installs one as the grid's child,
// so repeated calls never stack delegates and kinds set earlier survive.
ListGridDelegate* delegateOf(QTableView* grid) {
  if (auto* own = dynamic_cast<ListGridDelegate*>(grid->itemDelegate())) return own;
  auto* own = new ListGridDelegate(grid);
  grid->setItemDelegate(own);
  return own;
}

// The columns are fitted again once the rows stop changing: filling a grid cell by cell
// fits it once, not once per cell.
void refitOnChange(QTableView* grid) {
  // As a child of the grid the timer dies with it; its object name is how fitColumns finds it.
  auto* timer = new QTimer(grid);
  timer->setObjectName(QStringLiteral("fitColumnsTimer"));
  timer->setSingleShot(true);
  // With zero interval it fires once control is back in the event loop, and each start() before
  // then restarts it, so a hundred setItem calls cost one fit.
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, grid, [grid] { fitColumns(grid); });
  const auto later = [timer] { timer->start(); };
  // These are the signals of the model the grid holds at this moment.
  const QAbstractItemModel* model = grid->model();
  QObject::connect(model, &QAbstractItemModel::modelReset, timer, later);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, timer, later);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, timer, later);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, timer, later);
  QObject::connect(model, &QAbstractItemModel::columnsInserted, timer, later);
  QObject::connect(model, &QAbstractItemModel::dataChanged, timer, later);
  QObject::connect(model, &QAbstractItemModel::headerDataChanged, timer, later);
}

}  // namespace

// The length is passed on because a string_view need not end in a null character.
QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) { return text.toStdString(); }

std::string textOf(const QLineEdit* box) { return fromQt(box->text()); }
std::string textOf(const QLabel* label) { return fromQt(label->text()); }
std::string textOf(const QComboBox* list) { return fromQt(list->currentText()); }

void setTextOf(QLineEdit* box, std::string_view text) { box->setText(toQt(text)); }
void setTextOf(QLabel* label, std::string_view text) { label->setText(toQt(text)); }

QLabel* newLabel(QWidget* parent, std::string_view name, std::string_view text) {
  return newCaptioned<QLabel>(parent, name, text);
}

// With an empty name the caption cannot be found by name; the buddy gets the focus when the
// caption's mnemonic is pressed.
QLabel* newCaption(QWidget* parent, std::string_view text, QWidget* field) {
  QLabel* caption = newLabel(parent, "", text);
  caption->setBuddy(field);
  return caption;
}

QPushButton* newButton(QWidget* parent, std::string_view name, std::string_view text) {
  return newCaptioned<QPushButton>(parent, name, text);
}

QCheckBox* newCheckBox(QWidget* parent, std::string_view name, std::string_view text) {
  return newCaptioned<QCheckBox>(parent, name, text);
}

QRadioButton* newOption(QWidget* parent, std::string_view name, std::string_view text) {
  return newCaptioned<QRadioButton>(parent, name, text);
}

QGroupBox* newGroupBox(QWidget* parent, std::string_view name, std::string_view title) {
  QGroupBox* box = newControl<QGroupBox>(parent, name);
  box->setTitle(toQt(title));
  return box;
}

QLineEdit* newTextBox(QWidget* parent, std::string_view name) {
  return named(newBoxShowingItsValues(parent), name);
}

QTabWidget* newTabs(QWidget* parent, std::string_view name) {
  auto* tabs = newControl<QTabWidget>(parent, name);
  tabs->setUsesScrollButtons(false);
  return tabs;
}

// ClickFocus takes the box out of the Tab chain while a click still focuses it.
void makeComputedBox(QLineEdit* box) {
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::ClickFocus);
}

// qGray weighs red, green and blue as 11, 16 and 5 over 32: grey (128,128,128) gives 128 and gets
// black, (127,127,127) gets white.
QColor readableTextOn(const QColor& background) {
  return qGray(background.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// Each pass mixes the original colour, not the last mix, a further quarter towards that text
// colour; quarter 4 is the text colour itself. Example: (0,0,128) on (30,30,30) has grey 20
// against 30, so white is chosen; quarter 1 gives (63,63,159), grey 78, still too near; quarter 2
// gives (127,127,191), grey 137, and is returned.
QColor highlightOn(const QColor& colour, const QColor& background) {
  constexpr int Apart = 80;  // grey levels
  const QColor towards = readableTextOn(background);
  QColor drawn = colour;
  for (int quarter = 1; quarter <= 4 && std::abs(qGray(drawn.rgb()) - qGray(background.rgb())) < Apart;
       ++quarter) {
    const auto mix = [&](int from, int to) { return from + (to - from) * quarter / 4; };
    drawn = QColor(mix(colour.red(), towards.red()), mix(colour.green(), towards.green()),
                   mix(colour.blue(), towards.blue()));
  }
  return drawn;
}

void setFixedBackground(QWidget* control, const QColor& colour) {
  QPalette colours = control->palette();
  colours.setColor(control->backgroundRole(), colour);
  const QColor text = readableTextOn(colour);
  colours.setColor(control->foregroundRole(), text);
  // A disabled control's text greyed towards the background, still apart from it.
  colours.setColor(QPalette::Disabled, control->foregroundRole(),
                   qGray(text.rgb()) == 0 ? QColor(80, 80, 80) : QColor(190, 190, 190));
  control->setPalette(colours);
}

namespace {

// The wheel over a closed list the user is not in goes on to what holds it: a user
// scrolling the window must not change a choice he does not see changing. The list he has
// entered, and its open list, still take the wheel.
class RotellaOltreLista : public QObject {
 public:
  // The list is the filter's parent, so the filter is deleted with it and knows which object it
  // guards.
  explicit RotellaOltreLista(QObject* lista) : QObject(lista) {}

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    // Only wheel events on the guarded list count; its open popup is another widget and never
    // matches.
    if (evento->type() != QEvent::Wheel || oggetto != parent()) return false;
    if (static_cast<QWidget*>(oggetto)->hasFocus()) return false;
    // Returning true keeps the choice unchanged; the ignored event is then offered by Qt to the
    // widgets that hold the list.
    evento->ignore();
    return true;
  }
};

}  // namespace

QComboBox* newComboBox(QWidget* parent, std::string_view name) {
  QComboBox* list = named(newListShowingItsEntries(parent), name);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  list->installEventFilter(new RotellaOltreLista(list));
  return list;
}

// Column 1 takes all the stretch, so the label gets the spare width and column 0 stays as wide as
// the 36-pixel button.
QPushButton* newPictureCommand(QWidget* parent, QGridLayout* grid, int row, std::string_view name,
                               std::string_view labelName, std::string_view caption) {
  auto* command = newButton(parent, name, "");
  command->setFixedSize(36, 36);
  command->setIconSize(QSize(24, 24));
  auto* label = newLabel(parent, labelName, caption);
  label->setBuddy(command);
  grid->addWidget(command, row, 0);
  grid->addWidget(label, row, 1);
  grid->setColumnStretch(1, 1);
  return command;
}

QTableWidget* newGrid(QWidget* parent, std::string_view name) {
  auto* grid = newControl<QTableWidget>(parent, name);
  makeListGrid(grid);
  return grid;
}

// Without a model only the delegate is installed: the signals to refit on exist only once a model
// does.
void makeListGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setTextElideMode(Qt::ElideRight);
  delegateOf(grid);
  if (grid->model() != nullptr) refitOnChange(grid);
}

void setColumnKind(QTableView* grid, int column, ColumnKind kind) {
  delegateOf(grid)->setKind(column, kind);
  grid->viewport()->update();
}

// A pending refit is stopped, since this fit already covers the changes it was waiting for.
void fitColumns(QTableView* grid) {
  if (auto* pending = grid->findChild<QTimer*>(QStringLiteral("fitColumnsTimer"), Qt::FindDirectChildrenOnly))
    pending->stop();
  const ListGridDelegate* delegate = delegateOf(grid);
  const auto shownText = [delegate](const QModelIndex& index) { return delegate->shownText(index); };
  const int columns = grid->horizontalHeader()->count();
  for (int column = 0; column < columns; ++column) {
    if (grid->isColumnHidden(column)) continue;
    // contentWidth gets the delegate's shownText, the text the cells draw; a column needing 500
    // pixels gets 360 and its text elides.
    grid->setColumnWidth(column, std::min(contentWidth(grid, column, shownText), maxColumnWidth));
  }
}

void setMinimumVisibleRows(QTableView* grid, int rows) {
  grid->ensurePolished();  // the header and rows at the sizes the style gives them
  const QHeaderView* header = grid->horizontalHeader();
  const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
  const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  // Example: a frame of 1, a 24-pixel header, 5 rows of 30 and a 16-pixel scroll bar give 2 + 24 +
  // 150 + 16 = 192.
  grid->setMinimumHeight(2 * grid->frameWidth() + headerHeight +
                         rows * grid->verticalHeader()->defaultSectionSize() + scrollBar);
}

void widenToColumns(QTableView* grid, int maxWidth) {
  int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  if (!grid->verticalHeader()->isHidden()) width += grid->verticalHeader()->sizeHint().width();
  const QHeaderView* header = grid->horizontalHeader();
  // The section drawn last, as a logical column like those the loop counts.
  const int last = header->logicalIndex(header->count() - 1);
  for (int column = 0; column < header->count(); ++column) {
    if (grid->isColumnHidden(column)) continue;
    // A stretched last column is as wide as the room left: its own need is what counts.
    if (column == last && header->stretchLastSection())
      width += std::min(std::max(static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column), header->sectionSizeHint(column)), maxColumnWidth);
    else
      width += grid->columnWidth(column);
  }
  // Example: frame 1, scroll bar 16, no vertical header and columns of 200, 300 and 500 give 1018,
  // cut to the default 900.
  grid->setMinimumWidth(std::min(width, maxWidth));
}

QString amountText(const QVariant& value, ColumnKind kind) {
  // Text columns, invalid and null values come back as their toString.
  if (kind == ColumnKind::Text || !value.isValid() || value.isNull()) return value.toString();
  const char* mask = kind == ColumnKind::Euro ? "###,##0.00" : "###,###,###,##0";
  std::optional<double> number;
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
      number = text::parseNumber(fromQt(value.toString()));
      break;
    default: {
      bool isNumber = false;
      const double held = value.toDouble(&isNumber);
      if (isNumber) number = held;
    }
  }
  if (!number) return value.toString();
  return toQt(text::Format(*number, mask));
}

}  // namespace vordan::forms
