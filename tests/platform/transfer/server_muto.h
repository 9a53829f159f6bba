#pragma once
// A server that accepts a request (to any path) and never answers it, until it is released (or a few
// seconds have passed, so that a wait without a limit fails the test instead of hanging it).
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "local_server.h"

namespace vordan::testing {

class ServerMuto {
 public:
  ServerMuto() {
    server_.on(R"(/.*)", [this](const auto&, auto& res) {
      ++arrivate_;
      std::unique_lock lock(mutex_);
      liberato_.wait_for(lock, std::chrono::seconds(8), [this] { return liberato; });
      res.set_content("tardi", "text/plain");
    });
    server_.start();
  }
  ~ServerMuto() {
    {
      std::lock_guard lock(mutex_);
      liberato = true;
    }
    liberato_.notify_all();
    server_.stop();
  }
  ServerMuto(const ServerMuto&) = delete;
  ServerMuto& operator=(const ServerMuto&) = delete;

  std::string url() const { return server_.url("/muto"); }
  // Scheme, host and port, for a path of the caller's.
  std::string base() const { return server_.url(""); }
  // The requests that have reached the server so far.
  int arrivate() const { return arrivate_; }
  // Runs `azione` once, from the event loop, as soon as a request has reached the server:
  // what the user does while the request waits.
  void quandoArriva(std::function<void()> azione) {
    azione_ = std::move(azione);
    sentinella_.setInterval(20);
    QObject::connect(&sentinella_, &QTimer::timeout, [this] {
      if (arrivate_ == 0) return;
      sentinella_.stop();
      if (auto azione = std::exchange(azione_, nullptr)) azione();
    });
    sentinella_.start();
  }

 private:
  LocalServer server_;
  std::mutex mutex_;
  std::condition_variable liberato_;
  bool liberato = false;
  std::atomic<int> arrivate_{0};
  QTimer sentinella_;
  std::function<void()> azione_;
};

}  // namespace vordan::testing
