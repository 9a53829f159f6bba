/*
 * The test double's behaviour: each dialog, box, shell open, help request and command is first
 * appended to a public record, then answered from the front of its queue or, when that queue is
 * empty, with a default (the first button for a message, "" or Cancel for the rest). Input boxes
 * and dialogs that meet an empty queue tell onUnscripted before answering. A modal show hands the
 * form to a queued callback or onEveryModal, then unloads it. A modeless show is only recorded.
 * unusedAnswers() reads the queues, and clearRecord() resets the record without touching them.
 */
#include "platform/forms/scripted_runtime.h"

#include <QCoreApplication>
#include <stdexcept>

#include "platform/forms/form.h"

namespace vordan::forms {

namespace {

// Moves the front out rather than copying it; an empty queue gives `whenEmpty` and leaves the
// queue unchanged.
template <class T>
T takeFirst(std::deque<T>& queue, T whenEmpty) {
  if (queue.empty()) return whenEmpty;
  T first = std::move(queue.front());
  queue.pop_front();
  return first;
}

// The box's first button: YesNo and YesNoCancel give Yes, RetryCancel gives Retry, OK and OKCancel
// fall through to OK, so the default always passes hasButton().
Answer defaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::OK:
    case Buttons::OKCancel: break;
  }
  return Answer::OK;
}

// Retry queued for a YesNo box answers false here, which makes message() throw.
bool hasButton(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::OK: return answer == Answer::OK;
    case Buttons::OKCancel: return answer == Answer::OK || answer == Answer::Cancel;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
      return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::RetryCancel: return answer == Answer::Retry || answer == Answer::Cancel;
  }
  return false;
}

// A copy, so a later setDefaultTitle() does not change titles already recorded.
std::string shownTitle(std::string_view title) {
  return title.empty() ? defaultTitle() : std::string(title);
}

std::string objectName(const Form& form) { return form.objectName().toStdString(); }

const char* answerName(Answer answer) {
  switch (answer) {
    case Answer::OK: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Retry: return "Retry";
  }
  return "?";
}

void describeUnused(const char* kind, const std::deque<std::string>& queue, std::vector<std::string>& unused) {
  for (const std::string& answer : queue) unused.push_back(std::string(kind) + " \"" + answer + "\"");
}

std::string described(const char* kind, std::string_view name) {
  return std::string(kind) + " \"" + std::string(name) + "\"";
}

}  // namespace

template <class T>
T ScriptedRunTime::takeOrCancel(std::deque<T>& queue, T cancel, const std::string& what) {
  // onUnscripted runs before the take, so one that throws EndProgram leaves nothing consumed.
  if (queue.empty() && onUnscripted) onUnscripted(what);
  return takeFirst(queue, std::move(cancel));
}

std::vector<std::string> ScriptedRunTime::unusedAnswers() const {
  std::vector<std::string> unused;
  // Messages come first, then each queue in a fixed order, not in the order they were queued
  // across kinds; a queued printer Cancel (std::nullopt) is listed as "Cancel".
  for (Answer answer : answers_) unused.push_back(std::string("message \"") + answerName(answer) + "\"");
  describeUnused("input", inputs_, unused);
  describeUnused("open file", openFiles_, unused);
  describeUnused("save file", saveFiles_, unused);
  describeUnused("folder", folders_, unused);
  for (const auto& setup : printerSetups_)
    unused.push_back("printer setup \"" + (setup ? setup->printer : std::string("Cancel")) + "\"");
  return unused;
}

void ScriptedRunTime::clearRecord() {
  messages.clear();
  inputs.clear();
  modalForms.clear();
  modelessForms.clear();
  openFileRequests.clear();
  saveFileRequests.clear();
  folderRequests.clear();
  printerSetupRequests.clear();
  shellOpened.clear();
  helpRequests.clear();
  commands.clear();
  doEventsCount = 0;
  hourglassChanges.clear();
}

Answer ScriptedRunTime::message(std::string_view text, Buttons buttons, Icon icon,
                                std::string_view title) {
  // Recording and onMessage come before the answer is taken, so ending the program in onMessage
  // leaves the queued answer for unusedAnswers().
  messages.push_back({std::string(text), shownTitle(title), icon, buttons});
  if (onMessage) onMessage(messages.back());
  const Answer answer = takeFirst(answers_, defaultAnswer(buttons));
  if (!hasButton(buttons, answer))
    throw std::logic_error("scripted answer is not a button of the message: " +
                           std::string(text));
  return answer;
}

void ScriptedRunTime::doEvents() {
  ++doEventsCount;
  // The count rises even without the event loop; waitEvents() is not overridden, so each wait
  // counts here too.
  if (runEventLoop) QCoreApplication::processEvents();
}

std::string ScriptedRunTime::input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultValue) {
  inputs.push_back({std::string(prompt), shownTitle(title), std::string(defaultValue)});
  return takeOrCancel(inputs_, std::string(),
                      described("input box", inputs.back().title + ": " + inputs.back().prompt));
}

std::string ScriptedRunTime::openFile(const FileDialogRequest& request) {
  openFileRequests.push_back(request);
  return takeOrCancel(openFiles_, std::string(), described("open file dialog", request.title));
}

std::string ScriptedRunTime::saveFile(const FileDialogRequest& request) {
  saveFileRequests.push_back(request);
  return takeOrCancel(saveFiles_, std::string(), described("save file dialog", request.title));
}

std::string ScriptedRunTime::browseFolder(std::string_view title) {
  folderRequests.emplace_back(title);
  return takeOrCancel(folders_, std::string(), described("folder dialog", title));
}

bool ScriptedRunTime::printerSetup(PrinterSetup& setup) {
  // Recorded before `setup` is overwritten, so the record holds what the dialog opened on.
  printerSetupRequests.push_back(setup);
  const std::optional<PrinterSetup> choice = takeOrCancel(
      printerSetups_, std::optional<PrinterSetup>(), described("printer setup dialog", setup.printer));
  if (!choice) return false;
  setup = *choice;
  return true;
}

bool ScriptedRunTime::shellOpen(std::string_view fileOrAddress) {
  shellOpened.emplace_back(fileOrAddress);
  return shellOpenSucceeds;
}

bool ScriptedRunTime::showHelp(const std::filesystem::path& helpFile, long context) {
  helpRequests.push_back({helpFile, context});
  std::error_code error;
  // The error_code overload answers false on a missing file or a file system error instead of
  // throwing.
  return std::filesystem::is_regular_file(helpFile, error);
}

int ScriptedRunTime::runAndWait(const std::string& program,
                                const std::vector<std::string>& arguments) {
  std::vector<std::string> command{program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  commands.push_back(std::move(command));
  return commandStatus;
}

void ScriptedRunTime::runModal(Form& form) {
  modalForms.push_back(objectName(form));
  // Its Activate already unloaded it: recorded, but no callback is consumed.
  if (!form.isLoaded()) return;
  // A queued callback wins over onEveryModal; with neither set, `user` is empty and the form is
  // unloaded at once.
  const std::function<void(Form&)> user = takeFirst(modalUsers_, onEveryModal);
  if (user) user(form);
  // Unload may refuse and leave the form loaded; showModal still takes it off the active list on
  // return.
  if (form.isLoaded()) form.unload();
}

void ScriptedRunTime::present(Form& form) { modelessForms.push_back(objectName(form)); }

}  // namespace vordan::forms
