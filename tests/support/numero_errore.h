#pragma once
// Runs a step that is expected to fail with a run-time error and gives that error's number
// (0 when the step went through), and its description where asked.
#include <string>
#include <utility>

#include "platform/text/runtime_error.h"

namespace vordan::testing {

template <class Azione>
long numeroErrore(Azione&& azione, std::string* descrizione = nullptr) {
  try {
    std::forward<Azione>(azione)();
  } catch (const RuntimeError& e) {
    if (descrizione) *descrizione = e.description();
    return e.number();
  }
  return 0;
}

}  // namespace vordan::testing
