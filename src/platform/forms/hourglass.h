#pragma once
// The hourglass pointer for the length of a scope: on when the guard is made, back to the
// default pointer when it goes, on every way out (a return, an error, EndProgram), so a
// failure never leaves the user looking at an hourglass over a window that is idle.
//
// Guards nest: the pointer goes back only when the last guard that holds it lets go, so
// a routine that shows the hourglass around its own work does not switch it off under a
// caller that is still busy. off() lets go early (before a message the user must read);
// on() takes it again.
namespace vordan::forms {

class RunTime;

class ScopedHourglass {
 public:
  // Uses the bound run time (runTime()); throws when none is bound, as every call does.
  ScopedHourglass();
  explicit ScopedHourglass(RunTime& runTime);
  ~ScopedHourglass();
  ScopedHourglass(const ScopedHourglass&) = delete;
  ScopedHourglass& operator=(const ScopedHourglass&) = delete;

  void on();
  void off();
  bool holds() const noexcept { return held_; }

 private:
  RunTime& runTime_;
  bool held_ = false;
};

}  // namespace vordan::forms
