// standin-server --porta N --fixture DIR [--guasto MODE] [--stato FILE]: the administration's
// services on 127.0.0.1, answered from a fixture folder, for the tests and the demo.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "opzioni.h"
#include "server.h"

namespace {

// SIGTERM and SIGINT are blocked in every thread and taken by one waiting thread, which
// stops the server from ordinary code (a signal handler may not).
sigset_t segnaliDiArresto() {
  sigset_t segnali;
  sigemptyset(&segnali);
  sigaddset(&segnali, SIGTERM);
  sigaddset(&segnali, SIGINT);
  return segnali;
}

}  // namespace

int main(int argc, char** argv) {
  const auto letto = standin::leggiOpzioni(std::vector<std::string>(argv + 1, argv + argc));
  if (!letto.errore.empty()) {
    std::cerr << letto.errore << "\n" << standin::kUso << "\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(letto.opzioni.fixture, ec)) {
    std::cerr << "cartella fixture assente: " << letto.opzioni.fixture.string() << "\n";
    return 2;
  }

  const sigset_t segnali = segnaliDiArresto();
  pthread_sigmask(SIG_BLOCK, &segnali, nullptr);

  standin::ServerStandin server(letto.opzioni);
  if (const std::string motivo = server.erroreFixture(); !motivo.empty()) {
    std::cerr << motivo << "\n";
    return 2;
  }
  // A state file that gave nothing is no reason to stop: the fixture answers, and says so.
  if (const std::string avviso = server.avvisoStato(); !avviso.empty())
    std::cerr << "standin-server: " << avviso << std::endl;
  const int porta = server.apri();
  if (porta < 0) {
    std::cerr << "impossibile aprire la porta " << letto.opzioni.porta << "\n";
    return 1;
  }

  std::thread attesa([&server, segnali] {
    int segnale = 0;
    sigwait(&segnali, &segnale);
    server.ferma();
  });

  std::cout << "porta " << porta << std::endl;
  const bool ok = server.servi();
  // A server that ended on its own leaves the waiting thread a signal to wake it.
  pthread_kill(attesa.native_handle(), SIGTERM);
  attesa.join();
  return ok ? 0 : 1;
}
