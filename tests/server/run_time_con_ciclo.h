#pragma once
// The scripted run time records but runs no event loop, while a real request's wait loop
// needs it: this run time lets the loop run at every yield and records the messages,
// answering each with OK.
#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/runtime.h"
#include "platform/forms/scripted_runtime.h"

namespace vordan::testing {

class RunTimeConCiclo final : public forms::RunTime {
 public:
  std::vector<forms::RecordedMessage> messages;
  int yields = 0;
  forms::Answer message(std::string_view text, forms::Buttons buttons, forms::Icon icon,
                        std::string_view title) override {
    messages.push_back({std::string(text), std::string(title), icon, buttons});
    return forms::Answer::OK;
  }
  std::string input(std::string_view, std::string_view, std::string_view) override { return ""; }
  void doEvents() override {
    ++yields;
    QCoreApplication::processEvents();
  }
  void setHourglass(bool) override {}
  std::string openFile(const forms::FileDialogRequest&) override { return ""; }
  std::string saveFile(const forms::FileDialogRequest&) override { return ""; }
  std::string browseFolder(std::string_view) override { return ""; }
  bool shellOpen(std::string_view) override { return true; }
  bool showHelp(const std::filesystem::path&, long) override { return false; }
  int runAndWait(const std::string&, const std::vector<std::string>&) override { return -1; }

 protected:
  void runModal(forms::Form&) override {}
  void present(forms::Form&) override {}
};

}  // namespace vordan::testing
