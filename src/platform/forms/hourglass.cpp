#include "platform/forms/hourglass.h"

#include "platform/forms/runtime.h"

namespace vordan::forms {

namespace {

// How many guards hold the pointer now. Forms run on one thread, so a plain count will do.
int holders = 0;

}  // namespace

ScopedHourglass::ScopedHourglass() : ScopedHourglass(runTime()) {}

ScopedHourglass::ScopedHourglass(RunTime& runTime) : runTime_(runTime) { on(); }

ScopedHourglass::~ScopedHourglass() {
  try {
    off();
  } catch (...) {
    // A destructor may run while an exception unwinds: a pointer that cannot be reset
    // must not end the program.
  }
}

void ScopedHourglass::on() {
  // Set even when another guard holds it: a plain setHourglass(false) in between must not
  // leave this guard's work without its hourglass.
  runTime_.setHourglass(true);
  if (!held_) {
    held_ = true;
    ++holders;
  }
}

void ScopedHourglass::off() {
  if (!held_) return;
  held_ = false;
  if (--holders == 0) runTime_.setHourglass(false);
}

}  // namespace vordan::forms
