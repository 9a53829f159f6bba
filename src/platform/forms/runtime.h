#pragma once
// The one interface through which the program shows messages, asks for input, shows
// forms, yields to the message loop, opens files with other programs and ends. The
// program binds it to Qt (QtRunTime); tests bind a scripted double (ScriptedRunTime).
// Light on purpose: no Qt header here.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vordan::forms {

class Form;

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { OK, Cancel, Yes, No, Retry };

// The title of a message or input box that has none of its own. The application sets it
// at start (the run time knows no program); "" until then.
void setDefaultTitle(std::string title);
const std::string& defaultTitle();

// Thrown by endProgram(); main() and tests catch it. Work in progress unwinds through
// destructors, so connections close and files are flushed on the way out.
struct EndProgram {};

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "Description|*.ext|Other|*.*" as the program writes it
  std::filesystem::path initialFolder;
  std::string initialName;
};

// The printer and the page of the printer setup dialog: an empty printer is the system's
// default, an empty paper size the printer's own.
struct PrinterSetup {
  std::string printer;
  std::string paperSize;  // the size's key: "A4", "Letter", ...
  bool landscape = false;
};

class RunTime {
 public:
  RunTime() = default;
  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;
  // Unbinds itself when it is the bound run time, so runTime() never answers a dead one.
  virtual ~RunTime();

  // A message box; an empty title gives defaultTitle().
  virtual Answer message(std::string_view text, Buttons buttons = Buttons::OK,
                         Icon icon = Icon::None, std::string_view title = {}) = 0;
  // An input box; Cancel gives "".
  virtual std::string input(std::string_view prompt, std::string_view title = {},
                            std::string_view defaultValue = {}) = 0;

  // Shows the form modally: loads it when needed, runs its Activate, and returns when it
  // has been unloaded; then the Activate of the form that is now the last active one runs
  // again, nested, also when that caller opened the form from its own Activate. A form that
  // unloads itself in its Load or Activate is not waited for.
  void showModal(Form& form);
  // Shows the form without modality: loads it when needed, makes it the last active form
  // and runs its Activate.
  void showModeless(Form& form);
  // Lets the message loop process pending events once (DoEvents).
  virtual void doEvents() = 0;
  // The pass of a loop that waits for something: the message loop processes events, asleep
  // until one comes or a short while has passed, so the wait costs no processor time. A
  // binding without a loop of its own just yields once.
  virtual void waitEvents() { doEvents(); }
  // The hourglass pointer on (true) or the default pointer back (false).
  virtual void setHourglass(bool busy) = 0;
  // Ends the program: throws EndProgram.
  [[noreturn]] void endProgram();

  // File dialogs and the folder browser; "" when the user cancels.
  virtual std::string openFile(const FileDialogRequest& request) = 0;
  virtual std::string saveFile(const FileDialogRequest& request) = 0;
  virtual std::string browseFolder(std::string_view title) = 0;
  // The printer setup dialog (the common dialog's flag 64), opened on `setup`: OK puts the
  // printer and page chosen into it and answers true; Cancel changes nothing.
  virtual bool printerSetup(PrinterSetup& setup) = 0;
  // Opens a file or an address with the system's default program; false on failure.
  virtual bool shellOpen(std::string_view fileOrAddress) = 0;
  // Help by context number: opens the help file at the topic; false when it cannot.
  virtual bool showHelp(const std::filesystem::path& helpFile, long context) = 0;
  // Runs the program with these arguments, each passed as it is (no shell reads them, so
  // blanks, quotes, ";" and "$" reach the program intact), and waits, yielding to the
  // message loop, until it has ended. Answers its exit status, or -1 when it could not
  // start or crashed. A program without "/" is looked up in PATH.
  virtual int runAndWait(const std::string& program, const std::vector<std::string>& arguments) = 0;

  // The forms shown and not unloaded, the most recently activated last.
  const std::vector<Form*>& activeForms() const { return active_; }
  void forget(Form& form);  // called by a form when it unloads

 protected:
  // The binding's part of a modal show: return when the form has been unloaded, at once
  // when it already is (its Activate unloaded it).
  virtual void runModal(Form& form) = 0;
  virtual void present(Form& form) = 0;  // put the form on screen (modeless)

 private:
  // Loads the form and makes it the last active one; false when its Load unloaded it.
  bool loadOnTop(Form& form);
  void activate(Form& form);
  std::vector<Form*> active_;
};

// The bound run time; throws std::logic_error when none is bound.
RunTime& runTime();
bool hasRunTime() noexcept;
// Binds the run time for the whole process (not owned); tests bind their double.
void setRunTime(RunTime* runTime);

// Shorthands for the two calls nearly every handler makes.
inline Answer MsgBox(std::string_view text, Buttons buttons = Buttons::OK,
                     Icon icon = Icon::None, std::string_view title = {}) {
  return runTime().message(text, buttons, icon, title);
}
inline void DoEvents() { runTime().doEvents(); }

}  // namespace vordan::forms
