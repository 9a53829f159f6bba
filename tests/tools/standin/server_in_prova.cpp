#include "server_in_prova.h"

#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The child gets the test process's own environment.
extern char** environ;

namespace standin::prova {
namespace {

// Only poll timeouts add to this count, so time spent reading bytes does not.
constexpr int kAttesaPortaMs = 15000;

// A descriptor of -1 skips that file action; the child closes the read end so that it does not
// hold its own pipe open.
pid_t avvia(const std::vector<std::string>& argomenti, int uscitaFiglio, int daChiudere,
            const std::string& fileErrori = {}) {
  std::vector<std::string> tutti{STANDIN_SERVER};
  tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
  std::vector<char*> argv;
  for (auto& a : tutti) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  if (uscitaFiglio >= 0) posix_spawn_file_actions_adddup2(&azioni, uscitaFiglio, STDOUT_FILENO);
  if (daChiudere >= 0) posix_spawn_file_actions_addclose(&azioni, daChiudere);
  if (!fileErrori.empty())
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, fileErrori.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int errore = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (errore != 0) throw std::runtime_error("standin-server non avviato: " + std::string(std::strerror(errore)));
  return pid;
}

// The wait status, or -1 when the process is still running after `ms`.
int attendi(pid_t pid, int ms) {
  // The process is checked every 10 ms, so with ms 5000 there are 501 waitpid calls, about five
  // seconds, before -1.
  for (int passati = 0;; passati += 10) {
    int stato = 0;
    if (waitpid(pid, &stato, WNOHANG) == pid) return stato;
    if (passati >= ms) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The first line the server writes, "porta N"; "" when none comes in time.
std::string primaRiga(int fd) {
  std::string riga;
  for (int passati = 0; passati < kAttesaPortaMs;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      passati += 100;
      continue;
    }
    char c = 0;
    // Read returns 0 once the child exits or closes its output, which gives "" even after part of
    // a line.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return riga;
    riga += c;
  }
  return {};
}

}  // namespace

ServerInProva::ServerInProva(const std::vector<std::string>& argomenti,
                             const std::string& fileErrori) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> tutti{"--porta", "0"};
  tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
  try {
    pid_ = avvia(tutti, tubo[1], tubo[0], fileErrori);
  } catch (...) {
    close(tubo[0]);
    close(tubo[1]);
    throw;
  }
  // With the write end closed here, a dead child gives end-of-file at once instead of a 15 s wait.
  close(tubo[1]);
  uscita_ = tubo[0];
  const std::string riga = primaRiga(uscita_);
  // "porta 0", a missing number or other text all leave porta_ at 0 or below and take the failure
  // path.
  if (riga.rfind("porta ", 0) == 0) porta_ = std::atoi(riga.c_str() + 6);
  if (porta_ <= 0) {
    ferma();
    // The destructor never runs for a constructor that throws, so the pipe is closed here.
    close(uscita_);
    throw std::runtime_error("standin-server non ha indicato la porta: '" + riga + "'");
  }
}

int ServerInProva::ferma() {
  // The first call sets pid_ to -1, so the destructor after an explicit ferma sends no signal.
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int stato = attendi(pid_, 5000);
  if (stato == -1) {
    kill(pid_, SIGKILL);
    stato = attendi(pid_, 5000);
  }
  pid_ = -1;
  return stato;
}

ServerInProva::~ServerInProva() {
  ferma();
  if (uscita_ >= 0) close(uscita_);
}

int eseguiServer(const std::vector<std::string>& argomenti) {
  const pid_t pid = avvia(argomenti, -1, -1);
  int stato = attendi(pid, 5000);
  // No SIGTERM is sent; the child gets five seconds to exit by itself.
  if (stato == -1) {
    kill(pid, SIGKILL);
    stato = attendi(pid, 5000);
  }
  return stato;
}

}  // namespace standin::prova
