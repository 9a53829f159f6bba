// Test entry point for folders whose tests create widgets: one QApplication for the run,
// and the program's default message title, as the application sets it at start, so the
// tests that read a message's title see what the user sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "core/titolo_applicazione.h"
#include "platform/forms/runtime.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vordan::forms::setDefaultTitle(std::string(vordan::TitoloApplicazione));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
