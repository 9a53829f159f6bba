#pragma once
// Work cut off half-way, as a process killed at a chosen point of it leaves it: a forked
// child runs the work and kills itself (SIGKILL) where the work says, so none of its own
// clean-up runs; the test then looks at what it left.
//
// Fork only with no database open in the test process: the child would otherwise share
// the parent's handles and locks.
#include <functional>

namespace vordan::testing {

// Runs `lavoro` in a child process, which must kill itself with uccidiOra before `lavoro`
// returns (a child whose work returns or throws ends with a plain exit). True when the
// child died of SIGKILL. A child that runs over two minutes is killed and answers false.
bool uccisoDurante(const std::function<void()>& lavoro);

// Kills this process at once, with no clean-up.
[[noreturn]] void uccidiOra();

}  // namespace vordan::testing
