#include "platform/forms/value_width.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QVariant>
#include <algorithm>

namespace vordan::forms {

namespace {

// A width far above any box's, to ask the style how much of it the text may use.
constexpr int ProbeWidth = 1000;
// QLineEdit keeps two pixels either side of its line and lays the line out one pixel
// wider than its text.
constexpr int LineMargin = 2;
constexpr int LineExtra = 1;
// A list draws its choice one pixel inside its edit field on either side.
constexpr int LabelMargin = 1;

// The style options the controls paint themselves with (Qt keeps their filling protected).
struct BoxOptions : QLineEdit {
  using QLineEdit::initStyleOption;
};
struct ListOptions : QComboBox {
  using QComboBox::initStyleOption;
};

// The pixels of a box's width its style and margins leave no text.
int boxChrome(const QLineEdit* box) {
  QStyleOptionFrame options;
  (box->*(&BoxOptions::initStyleOption))(&options);
  options.rect = QRect(0, 0, ProbeWidth, std::max(box->height(), box->fontMetrics().height()));
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &options, box);
  const QMargins margins = box->textMargins();
  return ProbeWidth - contents.width() + margins.left() + margins.right() + 2 * LineMargin + LineExtra;
}

// The pixels of a list's width its style leaves no choice.
int listChrome(const QComboBox* list) {
  QStyleOptionComboBox options;
  (list->*(&ListOptions::initStyleOption))(&options);
  options.rect = QRect(0, 0, ProbeWidth, std::max(list->height(), list->fontMetrics().height()));
  const QRect field =
      list->style()->subControlRect(QStyle::CC_ComboBox, &options, QStyle::SC_ComboBoxEditField, list);
  return ProbeWidth - field.width() + 2 * LabelMargin;
}

// The property by which a box tells that it takes digits only.
constexpr char DigitsOnly[] = "vordanDigitsOnly";

// The widest character of each kind a box may be given, in one font.
struct WidestCharacters {
  QChar digit;
  QChar capital;
  QChar letterOrDigit;  // either case
};

// The widest of `candidates` in `metrics`.
QChar widestOf(const QFontMetrics& metrics, QStringView candidates) {
  QChar widest = candidates.front();
  for (const QChar c : candidates)
    if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) widest = c;
  return widest;
}

// The widest characters in the font `box` draws with, measured once for each font and dpi:
// layouts ask every box its size again and again.
const WidestCharacters& widestCharacters(const QLineEdit* box) {
  static QHash<QString, WidestCharacters> byFont;
  const QString key = box->font().key() + QLatin1Char('@') + QString::number(box->logicalDpiY());
  auto found = byFont.constFind(key);
  if (found == byFont.cend()) {
    const QFontMetrics metrics = box->fontMetrics();
    const QString digits = QStringLiteral("0123456789");
    const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString letterOrDigit = digits + capitals + capitals.toLower();
    found = byFont.insert(key, {widestOf(metrics, digits), widestOf(metrics, capitals), widestOf(metrics, letterOrDigit)});
  }
  return *found;
}

// The widest text an input mask lets through: a digit place the widest digit, a letter
// place the widest capital, a place for a letter or a digit the widest of both, the
// separators as written.
QString widestThroughMask(const QString& mask, const WidestCharacters& widest) {
  const QString places = mask.section(QLatin1Char(';'), 0, 0);
  QString text;
  for (qsizetype i = 0; i < places.size(); ++i) {
    const QChar c = places[i];
    if (c == QLatin1Char('\\') && i + 1 < places.size())
      text += places[++i];
    else if (QStringLiteral("90Dd#HhBb").contains(c))
      text += widest.digit;
    else if (QStringLiteral("Aa").contains(c))
      text += widest.capital;
    else if (QStringLiteral("NnXx").contains(c))
      text += widest.letterOrDigit;
    else if (!QStringLiteral("<>!").contains(c))
      text += c;
  }
  return text;
}

class BoxShowingItsValues : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  QSize sizeHint() const override { return widened(QLineEdit::sizeHint()); }
  QSize minimumSizeHint() const override { return widened(QLineEdit::minimumSizeHint()); }

 private:
  QSize widened(QSize size) const {
    const QString widest = widestValue(this);
    if (!widest.isEmpty()) size.setWidth(std::max(size.width(), widthToShow(this, widest)));
    return size;
  }
};

class ListShowingItsEntries : public QComboBox {
 public:
  explicit ListShowingItsEntries(QWidget* parent) : QComboBox(parent) {
    const QAbstractItemModel* entries = model();
    const auto forget = [this] { widestEntry_ = -1; };
    connect(entries, &QAbstractItemModel::rowsInserted, this, forget);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(entries, &QAbstractItemModel::dataChanged, this, forget);
    connect(entries, &QAbstractItemModel::modelReset, this, forget);
    connect(entries, &QAbstractItemModel::layoutChanged, this, forget);
  }
  QSize sizeHint() const override { return widened(QComboBox::sizeHint()); }
  QSize minimumSizeHint() const override { return widened(QComboBox::minimumSizeHint()); }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) widestEntry_ = -1;
    QComboBox::changeEvent(event);
  }

 private:
  QSize widened(QSize size) const {
    if (widestEntry_ < 0) {
      widestEntry_ = 0;
      for (int i = 0; i < count(); ++i)
        widestEntry_ = std::max(widestEntry_, fontMetrics().horizontalAdvance(itemText(i)));
    }
    if (widestEntry_ > 0) size.setWidth(std::max(size.width(), widestEntry_ + listChrome(this)));
    return size;
  }
  mutable int widestEntry_ = -1;
};

}  // namespace

int widthToShow(const QLineEdit* box, const QString& text) {
  return box->fontMetrics().horizontalAdvance(text) + boxChrome(box);
}

QString widestValue(const QLineEdit* box) {
  const WidestCharacters& widest = widestCharacters(box);
  if (!box->inputMask().isEmpty()) return widestThroughMask(box->inputMask(), widest);
  if (box->maxLength() > maxWholeLength) return {};
  return QString(box->maxLength(), box->property(DigitsOnly).toBool() ? widest.digit : widest.letterOrDigit);
}

void takesDigitsOnly(QLineEdit* box) {
  box->setProperty(DigitsOnly, true);
  box->updateGeometry();
}

void fitWidthTo(QLineEdit* box, const QString& widest) { box->setFixedWidth(widthToShow(box, widest)); }

QLineEdit* newBoxShowingItsValues(QWidget* parent) { return new BoxShowingItsValues(parent); }

QComboBox* newListShowingItsEntries(QWidget* parent) { return new ListShowingItsEntries(parent); }

}  // namespace vordan::forms
