#pragma once
// Building a form's controls in code. Every control is made as a child of its parent and
// named at once (the objectName by which handlers, tests and the hover highlight find
// it), and texts cross between the program's UTF-8 std::string and Qt's QString here.
// Only for widget code: it brings in QString.
#include <QString>
#include <string>
#include <string_view>

class QCheckBox;
class QColor;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QVariant;
class QWidget;

namespace vordan::forms {

// UTF-8 both ways.
QString toQt(std::string_view text);
std::string fromQt(const QString& text);
// The text a box or a label holds, and the entry a drop-down list shows, in UTF-8.
std::string textOf(const QLineEdit* box);
std::string textOf(const QLabel* label);
std::string textOf(const QComboBox* list);
// Shows `text` (UTF-8) in a box or a label.
void setTextOf(QLineEdit* box, std::string_view text);
void setTextOf(QLabel* label, std::string_view text);

// `control`, named `name`.
template <class T>
T* named(T* control, std::string_view name) {
  control->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  return control;
}

// A control of type T (built from its parent alone), child of `parent`, named `name`.
template <class T>
T* newControl(QWidget* parent, std::string_view name) {
  return named(new T(parent), name);
}

QLabel* newLabel(QWidget* parent, std::string_view name, std::string_view text = {});
// The caption beside a box, unnamed and tied to the box (its buddy) so that it names it.
QLabel* newCaption(QWidget* parent, std::string_view text, QWidget* field);
QPushButton* newButton(QWidget* parent, std::string_view name, std::string_view text);
QCheckBox* newCheckBox(QWidget* parent, std::string_view name, std::string_view text);
QRadioButton* newOption(QWidget* parent, std::string_view name, std::string_view text);
QGroupBox* newGroupBox(QWidget* parent, std::string_view name, std::string_view title = {});
// A text box that asks for the room its widest value needs (value_width.h).
QLineEdit* newTextBox(QWidget* parent, std::string_view name);
// Tabs whose captions always show whole: with a large desktop font the window grows to
// hold them, instead of hiding the last ones behind scroll arrows.
QTabWidget* newTabs(QWidget* parent, std::string_view name);
// Makes `box` show a value its form computes: read-only, taking the focus on a click but
// not from the Tab key. A click moves the focus there, so what is typed next reaches the
// box (which changes nothing) and never the box that had the focus before.
void makeComputedBox(QLineEdit* box);
// Paints a control's background (the field of a box, the surface of a panel) in a fixed
// colour, and its text, and that of the labels on it, black or white, whichever reads on
// it: a background fixed in code must not keep the desktop's own text colour (light text
// on a dark desktop) over it.
void setFixedBackground(QWidget* control, const QColor& colour);
// Black or white, whichever reads on `background`.
QColor readableTextOn(const QColor& background);
// A highlight's fixed colour (a frame around a command) as drawn on `background`: the
// colour itself where it stands apart from it, else mixed with black or white, whichever
// reads there, until it does (a dark blue frame turns light blue on a dark desktop).
QColor highlightOn(const QColor& colour, const QColor& background);
// A drop-down list as wide as its longest entry needs, whatever the font and dpi; the mouse wheel over it, while the user is
// not in it, scrolls what holds it and leaves its choice alone.
QComboBox* newComboBox(QWidget* parent, std::string_view name);
// A command that shows a picture, with its caption as a label beside it: the command in
// column 0 and the label (named `labelName`) in column 1 of row `row` of `grid`, both
// children of `parent`. The caller gives the picture.
QPushButton* newPictureCommand(QWidget* parent, QGridLayout* grid, int row, std::string_view name,
                               std::string_view labelName, std::string_view caption);
// What a column of a list grid holds: text, or an amount in lire (shown whole) or in euro
// (shown with two decimals), either with the thousands grouped: "1.181.125", "610,00".
enum class ColumnKind { Text, Lire, Euro };

// A grid that shows a list: the user selects one whole row at a time and edits nothing.
// Its columns take the width of their header and content whenever its rows change (see
// fitColumns); a text cut by its column ends in "..." and shows whole in its tooltip.
QTableWidget* newGrid(QWidget* parent, std::string_view name);
// The same behaviour for a list grid over a model of its own (a QTableView made with
// newControl); called once its model is set.
void makeListGrid(QTableView* grid);
// Declares a column of a list grid an amount column: right-aligned, its numbers (held as
// numbers or as text, "1181125", "610,5", "1.181.125") shown with their separators.
void setColumnKind(QTableView* grid, int column, ColumnKind kind);
// Sizes each shown column of a list grid at once to its header and content, none wider than
// maxColumnWidth (wider texts are elided). The grid does this itself once its rows have
// changed and the program is idle again.
void fitColumns(QTableView* grid);
inline constexpr int maxColumnWidth = 360;
// Keeps room for at least `rows` rows (with the header and a horizontal scroll bar), so
// the window that holds the grid opens showing them.
void setMinimumVisibleRows(QTableView* grid, int rows);
// Widens the grid, up to maxWidth pixels, to show its columns as fitted; the window that
// holds it grows with it.
void widenToColumns(QTableView* grid, int maxWidth = 900);
// The text an amount cell shows: a number with the separators of its currency; a value
// that reads as no number comes back as its own text.
QString amountText(const QVariant& value, ColumnKind kind);

}  // namespace vordan::forms
