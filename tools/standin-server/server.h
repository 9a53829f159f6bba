#pragma once
// The HTTP side: routes every request to the services, applies the failure modes, and
// runs until stopped. httplib stays inside server.cpp.
#include <memory>
#include <string>

#include "opzioni.h"

namespace standin {

class ServerStandin {
 public:
  explicit ServerStandin(const Opzioni& opzioni);
  ~ServerStandin();
  ServerStandin(const ServerStandin&) = delete;
  ServerStandin& operator=(const ServerStandin&) = delete;

  // Binds 127.0.0.1 on the port of the options (0: a free one); the port, or -1.
  int apri();
  // What is wrong with the fixture's guasti.txt ("" when nothing is).
  std::string erroreFixture() const;
  // What the state file of the options did not give ("" when it was read or none is named).
  std::string avvisoStato() const;
  // Serves until ferma(); false when the server failed.
  bool servi();
  // Safe from any thread; slow replies in progress give up at their next piece.
  void ferma();

 private:
  struct Stato;
  std::unique_ptr<Stato> stato_;
};

}  // namespace standin
