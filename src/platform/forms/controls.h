#pragma once
// Building a form's controls in code. Every control is made as a child of its parent and
// named at once (the objectName by which handlers, tests and the hover highlight find
// it), and texts cross between the program's UTF-8 std::string and Qt's QString here.
// Only for widget code: it brings in QString.
#include <QString>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vordan::forms {

// UTF-8 both ways.
QString toQt(std::string_view text);
std::string fromQt(const QString& text);

// A control of type T (built from its parent alone), child of `parent`, named `name`.
template <class T>
T* newControl(QWidget* parent, std::string_view name) {
  auto* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  return control;
}

QLabel* newLabel(QWidget* parent, std::string_view name, std::string_view text = {});
QPushButton* newButton(QWidget* parent, std::string_view name, std::string_view text);
QCheckBox* newCheckBox(QWidget* parent, std::string_view name, std::string_view text);
QRadioButton* newOption(QWidget* parent, std::string_view name, std::string_view text);
QGroupBox* newGroupBox(QWidget* parent, std::string_view name, std::string_view title = {});
QLineEdit* newTextBox(QWidget* parent, std::string_view name);
// A drop-down list as wide as its longest entry.
QComboBox* newComboBox(QWidget* parent, std::string_view name);
// A command that shows a picture, with its caption as a label beside it: the command in
// column 0 and the label (named `labelName`) in column 1 of row `row` of `grid`, both
// children of `parent`. The caller gives the picture.
QPushButton* newPictureCommand(QWidget* parent, QGridLayout* grid, int row, std::string_view name,
                               std::string_view labelName, std::string_view caption);
// A grid that shows a list: the user selects one whole row at a time and edits nothing.
QTableWidget* newGrid(QWidget* parent, std::string_view name);

}  // namespace vordan::forms
