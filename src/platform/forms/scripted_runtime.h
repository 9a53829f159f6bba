#pragma once
// The run time that tests bind: it shows nothing and never blocks. It records every
// message, input box, form shown, dialog request, shell open, help request and command,
// and answers from queues that the test fills beforehand.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/runtime.h"

namespace vordan::forms {

struct RecordedMessage {
  std::string text;
  std::string title;  // as shown: an empty title is recorded as defaultTitle()
  Icon icon = Icon::None;
  Buttons buttons = Buttons::OK;
};

struct RecordedInput {
  std::string prompt;
  std::string title;  // as shown, like a message's
  std::string defaultValue;
};

struct RecordedHelp {
  std::filesystem::path file;
  long context = 0;
};

class ScriptedRunTime final : public RunTime {
 public:
  // --- What the test scripts.
  // The next message's answer. With the queue empty a message answers its first button
  // (OK, Yes or Retry). A queued answer that is not a button of the box throws std::logic_error,
  // so a script that has gone out of step fails where it happens.
  void queueAnswer(Answer answer) { answers_.push_back(answer); }
  // The next input box's answer; "" (Cancel) when the queue is empty (onUnscripted is told).
  void queueInput(std::string text) { inputs_.push_back(std::move(text)); }
  // The user's part in the next modal form: fill controls, click buttons. When it returns
  // with the form still loaded, the form is unloaded (its Unload may still refuse: then it
  // stays loaded, though no longer active). Without a queued callback (nor onEveryModal)
  // the form is unloaded as soon as it is shown. A form that unloaded itself in its Activate
  // is recorded but does not take a callback: the user never saw it.
  void onModal(std::function<void(Form&)> user) { modalUsers_.push_back(std::move(user)); }
  // The user's part in every modal form that no queued callback takes, however many come (a
  // test that dispatches each form by its name); unset, such a form is unloaded at once.
  std::function<void(Form&)> onEveryModal;
  // The next dialogs' answers; "" (Cancel) when the queue is empty (onUnscripted is told).
  void queueOpenFile(std::string path) { openFiles_.push_back(std::move(path)); }
  void queueSaveFile(std::string path) { saveFiles_.push_back(std::move(path)); }
  void queueFolder(std::string path) { folders_.push_back(std::move(path)); }
  // The next printer setup's answer: the printer and page chosen, or std::nullopt
  // (Cancel, also when the queue is empty: then onUnscripted is told).
  void queuePrinterSetup(std::optional<PrinterSetup> choice) {
    printerSetups_.push_back(std::move(choice));
  }
  // The answers queued above and never taken, each as "kind \"answer\"" in queue order: what
  // a script queued for a question or dialog that never came. The modal users are left out.
  std::vector<std::string> unusedAnswers() const;
  // Whether a message answer is queued: the next message takes it.
  bool answerQueued() const { return !answers_.empty(); }
  // Runs as each message is shown, before it is answered: a test may end the program
  // there (endProgram()) to see what the code around the message does with it.
  std::function<void(const RecordedMessage&)> onMessage;
  // Runs as an input box or a dialog comes with no answer queued for it, before it is answered
  // Cancel, with its description: `input box "title: prompt"`, `open file dialog "title"`,
  // `save file dialog "title"`, `folder dialog "title"`, `printer setup dialog "printer"`. A
  // test that must script all the user meets fails there; it may also end the program.
  std::function<void(const std::string&)> onUnscripted;
  bool shellOpenSucceeds = true;  // the answer of every shellOpen
  int commandStatus = 0;          // the answer of every runAndWait
  // Whether a yield lets Qt's event loop run, as the program's does: a test whose code
  // waits for a real transfer needs it; by default nothing runs behind the script's back.
  bool runEventLoop = false;

  // --- What happened, in order.
  std::vector<RecordedMessage> messages;
  std::vector<RecordedInput> inputs;
  std::vector<std::string> modalForms;     // object names of the forms shown modally
  std::vector<std::string> modelessForms;  // object names of the forms shown modeless
  std::vector<FileDialogRequest> openFileRequests;
  std::vector<FileDialogRequest> saveFileRequests;
  std::vector<std::string> folderRequests;  // the browser's titles
  std::vector<PrinterSetup> printerSetupRequests;  // the setup each printer dialog opened on
  std::vector<std::string> shellOpened;
  std::vector<RecordedHelp> helpRequests;
  // Each runAndWait: the program first, then its arguments.
  std::vector<std::vector<std::string>> commands;
  int doEventsCount = 0;
  std::vector<bool> hourglassChanges;  // every setHourglass call
  bool hourglass() const { return !hourglassChanges.empty() && hourglassChanges.back(); }

  // Empties the record above; the queues and the configured answers stay.
  void clearRecord();

  Answer message(std::string_view text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                 std::string_view title = {}) override;
  std::string input(std::string_view prompt, std::string_view title = {},
                    std::string_view defaultValue = {}) override;
  void doEvents() override;
  void setHourglass(bool busy) override { hourglassChanges.push_back(busy); }
  std::string openFile(const FileDialogRequest& request) override;
  std::string saveFile(const FileDialogRequest& request) override;
  std::string browseFolder(std::string_view title) override;
  bool printerSetup(PrinterSetup& setup) override;
  bool shellOpen(std::string_view fileOrAddress) override;
  // Answers whether the help file exists.
  bool showHelp(const std::filesystem::path& helpFile, long context) override;
  int runAndWait(const std::string& program, const std::vector<std::string>& arguments) override;

 protected:
  void runModal(Form& form) override;
  void present(Form& form) override;

 private:
  std::deque<Answer> answers_;
  std::deque<std::string> inputs_;
  std::deque<std::function<void(Form&)>> modalUsers_;
  std::deque<std::string> openFiles_;
  std::deque<std::string> saveFiles_;
  std::deque<std::string> folders_;
  std::deque<std::optional<PrinterSetup>> printerSetups_;

  // The queue's first answer, or `cancel` after telling onUnscripted about `what`.
  template <class T>
  T takeOrCancel(std::deque<T>& queue, T cancel, const std::string& what);
};

}  // namespace vordan::forms
