/*
 * Forks a child to run the work while the parent polls for its end every 20 ms, then reads the
 * signal that ended it from the wait status.
 */
#include "processo_ucciso.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vordan::testing {

bool uccisoDurante(const std::function<void()>& lavoro) {
  const pid_t figlio = ::fork();
  if (figlio == -1) return false;
  // The child catches anything the work throws, so it too ends in the plain _exit below instead of
  // running the test's code on in the child.
  if (figlio == 0) {
    try {
      lavoro();
    } catch (...) {
    }
    ::_exit(3);  // the point was never reached
  }
  int esito = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (;;) {
    const pid_t finito = ::waitpid(figlio, &esito, WNOHANG);
    if (finito == figlio) break;
    if (finito == -1) return false;
    if (std::chrono::steady_clock::now() > limite) {
      ::kill(figlio, SIGKILL);
      ::waitpid(figlio, &esito, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFSIGNALED(esito) && WTERMSIG(esito) == SIGKILL;
}

void uccidiOra() {
  ::kill(::getpid(), SIGKILL);
  // The pause loop keeps the function from returning while the signal is on its way, as
  // [[noreturn]] requires.
  for (;;) ::pause();
}

}  // namespace vordan::testing
