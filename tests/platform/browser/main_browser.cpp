// The engine is set up as the program sets it up, before the QApplication is made.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/browser/engine_setup.h"

int main(int argc, char** argv) {
  vordan::browser::prepareWebEngine();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
