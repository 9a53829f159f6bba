#pragma once
// The run time bound to Qt Widgets: real message boxes, dialogs, modal loops and the
// desktop's default programs. Needs a QApplication.
#include "platform/forms/runtime.h"

namespace vordan::forms {

class QtRunTime final : public RunTime {
 public:
  QtRunTime() = default;
  ~QtRunTime() override;

  Answer message(std::string_view text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                 std::string_view title = {}) override;
  std::string input(std::string_view prompt, std::string_view title = {},
                    std::string_view defaultValue = {}) override;
  void doEvents() override;
  void waitEvents() override;
  // A state, not a stack: repeated calls with the same value change nothing.
  void setHourglass(bool busy) override;
  std::string openFile(const FileDialogRequest& request) override;
  std::string saveFile(const FileDialogRequest& request) override;
  std::string browseFolder(std::string_view title) override;
  bool printerSetup(PrinterSetup& setup) override;
  // A missing local file answers false without asking the desktop.
  bool shellOpen(std::string_view fileOrAddress) override;
  // HTML help opens at the anchor named by the context number (none for 0).
  bool showHelp(const std::filesystem::path& helpFile, long context) override;
  // The program gets this program's standard output and error and no input.
  int runAndWait(const std::string& program, const std::vector<std::string>& arguments) override;

 protected:
  void runModal(Form& form) override;
  void present(Form& form) override;

 private:
  bool hourglass_ = false;
};

}  // namespace vordan::forms
