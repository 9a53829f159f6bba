// The program's icon: shipped inside the program, and carried by a child window of an MDI
// frame instead of the toolkit's logo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/forms/program_icon.h"

namespace vordan::forms {
namespace {

TEST(ProgramIcon, IsShippedAndCarriedByTheFramesChildWindows) {
  const QIcon icon = programIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(16, 16).isNull());

  setProgramIcon();
  QMdiArea frame;
  QMdiSubWindow* child = frame.addSubWindow(new QWidget);
  frame.show();
  child->show();
  QApplication::processEvents();
  EXPECT_EQ(child->windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
  EXPECT_EQ(QWidget().windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

}  // namespace
}  // namespace vordan::forms
