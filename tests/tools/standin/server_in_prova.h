#pragma once
// A stand-in server started for one test: its own process on a free port, stopped when
// the object goes, whatever way the test ends.
#include <string>
#include <sys/types.h>
#include <vector>

namespace standin::prova {

class ServerInProva {
 public:
  // Starts the server with --porta 0 and these further arguments, and reads the port it
  // prints; throws (after stopping the process) when no port comes within seconds. With
  // `fileErrori`, what the server writes on its standard error goes to that file.
  explicit ServerInProva(const std::vector<std::string>& argomenti,
                         const std::string& fileErrori = {});
  ~ServerInProva();
  ServerInProva(const ServerInProva&) = delete;
  ServerInProva& operator=(const ServerInProva&) = delete;

  int porta() const { return porta_; }
  pid_t pid() const { return pid_; }
  std::string indirizzo() const { return "http://127.0.0.1:" + std::to_string(porta_); }

  // SIGTERM, then the wait status of the process (SIGKILL after a few seconds).
  int ferma();

 private:
  pid_t pid_ = -1;
  int uscita_ = -1;  // read end of the server's standard output
  int porta_ = 0;
};

// Runs the server with these arguments and no port expectations; its wait status.
int eseguiServer(const std::vector<std::string>& argomenti);

}  // namespace standin::prova
