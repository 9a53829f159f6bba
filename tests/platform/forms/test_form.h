#pragma once
// A form with a line edit and a button, whose handlers write "<name>.<event>" to a shared
// log, so tests can assert the order in which the run time calls them.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;

namespace vordan::forms::testing {

using Log = std::vector<std::string>;

class TestForm : public Form {
 public:
  TestForm(const char* name, Log& log);

  QLineEdit* txtNome;
  QPushButton* cmdOK;
  bool refuseUnload = false;
  std::function<void()> whenActivated;  // runs after the Activate is logged
  // Runs on a click after "<name>.Click <text>" is logged; by default the form unloads.
  std::function<void()> whenClicked;

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void write(const std::string& event);
  void clicked();
  Log& log_;
};

}  // namespace vordan::forms::testing
