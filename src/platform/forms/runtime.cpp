#include "platform/forms/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/forms/form.h"

namespace vordan::forms {

namespace {

RunTime* boundRunTime = nullptr;

std::string& defaultTitleSetting() {
  static std::string title;
  return title;
}

// Takes a form off the active list on every way out of a modal show, EndProgram included,
// so the list never keeps a form that is no longer on screen. forget() only compares
// addresses, so this is safe even when the form was destroyed while it was shown.
class ActiveEntry {
 public:
  ActiveEntry(RunTime& runTime, Form& form) : runTime_(runTime), form_(form) {}
  ~ActiveEntry() { runTime_.forget(form_); }
  ActiveEntry(const ActiveEntry&) = delete;
  ActiveEntry& operator=(const ActiveEntry&) = delete;

 private:
  RunTime& runTime_;
  Form& form_;
};

}  // namespace

RunTime::~RunTime() {
  if (boundRunTime == this) boundRunTime = nullptr;
}

void RunTime::showModal(Form& form) {
  if (!loadOnTop(form)) return;
  {
    ActiveEntry entry(*this, form);
    activate(form);
    runModal(form);
  }
  if (!active_.empty()) activate(*active_.back());
}

void RunTime::showModeless(Form& form) {
  if (!loadOnTop(form)) return;
  present(form);
  activate(form);
}

void RunTime::endProgram() { throw EndProgram{}; }

void RunTime::forget(Form& form) {
  active_.erase(std::remove(active_.begin(), active_.end(), &form), active_.end());
}

bool RunTime::loadOnTop(Form& form) {
  form.load();
  if (!form.isLoaded()) return false;  // its Load unloaded it: there is nothing to show
  forget(form);
  active_.push_back(&form);
  return true;
}

void RunTime::activate(Form& form) { form.runActivate(); }

void setDefaultTitle(std::string title) { defaultTitleSetting() = std::move(title); }

const std::string& defaultTitle() { return defaultTitleSetting(); }

RunTime& runTime() {
  if (boundRunTime == nullptr)
    throw std::logic_error("no forms run time is bound: call setRunTime() first");
  return *boundRunTime;
}

bool hasRunTime() noexcept { return boundRunTime != nullptr; }

void setRunTime(RunTime* runTime) { boundRunTime = runTime; }

}  // namespace vordan::forms
