#pragma once
// A small HTTP server on 127.0.0.1 for the tests that send real requests: a port chosen by
// the system, its own thread, and a record of the last request as it arrived.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace vordan::testing {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  httplib::Headers headers;
  std::string header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string("<absent>") : found->second;
  }
};

class LocalServer {
 public:
  LocalServer() {
    // One request per connection: a client that keeps its connection open would hold the
    // server's stop until the keep-alive time runs out.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~LocalServer() { stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& http() { return server_; }

  // Every POST and GET to `path` is recorded and answered by `answer`.
  void on(const std::string& path, httplib::Server::Handler answer) {
    auto record = [this, answer](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        last_ = {req.method, req.path, req.body, req.headers};
      }
      answer(req, res);
    };
    server_.Post(path, record);
    server_.Get(path, record);
  }

  // POSTs to `path` are answered with `byte` every 200 ms for six seconds: a server never
  // silent long enough for a silence limit, which only a limit on the whole request ends.
  void dripping(const std::string& path, char byte) {
    server_.Post(path, [byte](const httplib::Request&, httplib::Response& res) {
      const auto start = std::chrono::steady_clock::now();
      res.set_chunked_content_provider("text/plain", [start, byte](size_t, httplib::DataSink& sink) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(6)) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return sink.write(&byte, 1);
      });
    });
  }

  // The socket listens from construction, so requests queue until the thread accepts.
  void start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  ReceivedRequest last() {
    std::lock_guard lock(mutex_);
    return last_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  ReceivedRequest last_;
};

}  // namespace vordan::testing
