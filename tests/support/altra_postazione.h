#pragma once
// Another workstation for tests that need a real second process: a forked child that opens
// the database (shared, as a connected CLIENT does, or exclusively, as a live import does),
// reads it once, and holds it until told to let go. The constructor returns once the child
// holds the database, and throws when it could not open it.
//
// Fork only with no connection of the parent's open on the same file: the child would
// inherit its locks.
//
// The child waits for the word to let go whether or not it opened the database, and that
// word travels on a socket sent without SIGPIPE: a refused or crashed child must never kill
// the test process that releases it.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/db/connection.h"

namespace vordan::testing {

class AltraPostazione {
 public:
  AltraPostazione(const std::filesystem::path& file, const std::string& password, db::Mode mode) {
    if (::pipe(ready_) != 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, release_) != 0) {
      throw std::runtime_error("pipe");
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) hold(file, password, mode);
    ::close(ready_[1]);
    ::close(release_[0]);
    char opened = 0;
    if (::read(ready_[0], &opened, 1) != 1 || opened != 'y') {
      release();
      throw std::runtime_error("the other workstation could not open the database");
    }
  }
  ~AltraPostazione() { release(); }
  AltraPostazione(const AltraPostazione&) = delete;
  AltraPostazione& operator=(const AltraPostazione&) = delete;

  // The other workstation closes its connection and ends; the database is free on return.
  void release() {
    if (pid_ <= 0) return;
    (void)!::send(release_[1], "g", 1, MSG_NOSIGNAL);
    ::waitpid(pid_, nullptr, 0);
    ::close(ready_[0]);
    ::close(release_[1]);
    pid_ = -1;
  }

 private:
  [[noreturn]] void hold(const std::filesystem::path& file, const std::string& password, db::Mode mode) {
    ::close(ready_[0]);
    ::close(release_[1]);
    char answer = 'n';
    try {
      db::Connection connection;
      connection.open(file, password, mode);
      connection.scalar("SELECT count(*) FROM sqlite_master");
      answer = 'y';
      (void)!::write(ready_[1], &answer, 1);
      awaitRelease();
      connection.close();
    } catch (...) {
      if (answer == 'n') {
        (void)!::write(ready_[1], &answer, 1);
        awaitRelease();
      }
    }
    ::_exit(0);
  }

  void awaitRelease() const {
    char go = 0;
    (void)!::read(release_[0], &go, 1);
  }

  int ready_[2]{};
  int release_[2]{};
  pid_t pid_ = -1;
};

}  // namespace vordan::testing
