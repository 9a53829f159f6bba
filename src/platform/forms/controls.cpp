#include "platform/forms/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vordan::forms {

namespace {

// The controls whose text is their caption.
template <class T>
T* newCaptioned(QWidget* parent, std::string_view name, std::string_view text) {
  T* control = newControl<T>(parent, name);
  control->setText(toQt(text));
  return control;
}

}  // namespace

QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) { return text.toStdString(); }

QLabel* newLabel(QWidget* parent, std::string_view name, std::string_view text) {
  return newCaptioned<QLabel>(parent, name, text);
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
  return newControl<QLineEdit>(parent, name);
}

QComboBox* newComboBox(QWidget* parent, std::string_view name) {
  auto* list = newControl<QComboBox>(parent, name);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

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
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

}  // namespace vordan::forms
