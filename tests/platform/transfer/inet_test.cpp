// The transfer control against a local server: what goes on the wire, the reply read back
// in pieces, the states it reports, and the codes of the ways a transfer fails.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "local_server.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/transfer/inet.h"
#include "platform/transfer/qt_error_mapping.h"

namespace vordan::testing {
namespace {

using transfer::Inet;

const std::string HeaderBlock =
    "Content-Type: application/x-www-form-urlencoded\r\nProxy-Connection: Keep-Alive\r\n"
    "HTTP: Protocol Version = HTTP/1.1 \r\n";

// The wait loop of a request, with a limit so that a fault fails the test instead of
// hanging it.
void waitWhileExecuting(const Inet& inet) {
  QElapsedTimer clock;
  clock.start();
  while (inet.stillExecuting()) {
    QCoreApplication::processEvents();
    ASSERT_LT(clock.elapsed(), 20000) << "the transfer never ended";
  }
}

std::vector<std::string> readAllChunks(Inet& inet) {
  std::vector<std::string> pieces;
  for (std::string piece = inet.getChunk(1024); !piece.empty(); piece = inet.getChunk(1024))
    pieces.push_back(piece);
  return pieces;
}

std::size_t characters(const std::string& utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

TEST(InetRequest, SendsTheBodyAndTheHeaderLinesAsWritten) {
  LocalServer server;
  server.on("/servizio", [](const auto&, auto& res) { res.set_content("OK", "text/plain"); });
  server.start();
  Inet inet;
  inet.execute(server.url("/servizio"), "POST", "gruppo=A1&codice=007&nome=Società Srl",
               HeaderBlock);
  waitWhileExecuting(inet);

  const ReceivedRequest got = server.last();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/servizio");
  // Program text goes out as Windows-1252: "à" is the one byte E0.
  EXPECT_EQ(got.body, "gruppo=A1&codice=007&nome=Societ\xE0 Srl");
  EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.header("Proxy-Connection"), "Keep-Alive");
  // The pseudo-header line of the block is a well-formed header line: it goes out too,
  // and breaks nothing.
  EXPECT_EQ(got.header("HTTP").rfind("Protocol Version = HTTP/1.1", 0), 0u) << got.header("HTTP");
  EXPECT_EQ(got.header("Content-Length"), "37");
  EXPECT_EQ(readAllChunks(inet), std::vector<std::string>{"OK"});
}

TEST(InetReply, ComesBackInPiecesOf1024CharactersThenEmpty) {
  // 2500 bytes with Windows-1252 letters among them: pieces of 1024, 1024 and 452
  // characters, each letter whole in its UTF-8 form.
  std::string reply;
  for (int i = 0; i < 500; ++i) reply += "ab\xE8\xE0z";
  LocalServer server;
  server.on("/r", [&](const auto&, auto& res) { res.set_content(reply, "text/plain"); });
  server.start();
  Inet inet;
  inet.execute(server.url("/r"), "POST", "", HeaderBlock);
  waitWhileExecuting(inet);

  const std::vector<std::string> pieces = readAllChunks(inet);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(characters(pieces[0]), 1024u);
  EXPECT_EQ(characters(pieces[1]), 1024u);
  EXPECT_EQ(characters(pieces[2]), 452u);
  EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], text::fromWindows1252(reply));
  EXPECT_EQ(inet.getChunk(1024), "") << "stays exhausted";
  EXPECT_EQ(inet.responseCode(), 0);
}

TEST(InetReply, ReportsItsStatesFromTheEventLoopEndingWithCompleted) {
  LocalServer server;
  server.on("/r", [](const auto&, auto& res) { res.set_content("dati", "text/plain"); });
  server.start();
  Inet inet;
  std::vector<int> states;
  bool executingInLastHandler = false;
  std::string readInHandler;
  inet.setStateChanged([&](int state) {
    states.push_back(state);
    if (state == 12) {
      executingInLastHandler = inet.stillExecuting();
      readInHandler = inet.getChunk(1024);
    }
  });
  inet.execute(server.url("/r"), "POST", "x=1", HeaderBlock);
  EXPECT_TRUE(states.empty()) << "no state is told inside execute()";
  EXPECT_TRUE(inet.stillExecuting());
  waitWhileExecuting(inet);

  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 1);
  EXPECT_EQ(states.back(), 12);
  for (std::size_t i = 1; i < states.size(); ++i) EXPECT_LT(states[i - 1], states[i]);
  for (int expected : {3, 5, 7, 10}) {
    EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
  }
  EXPECT_TRUE(executingInLastHandler) << "the wait loop must not end before the handler";
  EXPECT_EQ(readInHandler, "dati");
}

TEST(InetReply, AServerErrorPageIsACompleteReply) {
  // The request steps look for the page in the reply and show it: a status of 500 is no
  // transfer error.
  LocalServer server;
  server.on("/r", [](const auto&, auto& res) {
    res.status = 500;
    res.set_content("<html><body>Errore interno</body></html>", "text/html");
  });
  server.start();
  Inet inet;
  int last = 0;
  inet.setStateChanged([&](int state) { last = state; });
  inet.execute(server.url("/r"), "POST", "", HeaderBlock);
  waitWhileExecuting(inet);
  EXPECT_EQ(last, 12);
  EXPECT_EQ(inet.getChunk(1024), "<html><body>Errore interno</body></html>");
}

// The services' bundles are text that compresses extremely well, and may be large: such a
// reply must arrive whole (Qt's own decompression once cut it at 20 MB without a word).
TEST(InetReply, ALargeTextReplyArrivesWhole) {
  const std::string text(24 * 1024 * 1024, 'x');
  LocalServer server;
  server.on("/grande", [&text](const auto&, auto& res) { res.set_content(text, "text/plain"); });
  server.start();
  Inet inet;
  int last = 0;
  inet.setStateChanged([&](int state) { last = state; });
  inet.execute(server.url("/grande"), "POST", "", HeaderBlock);
  waitWhileExecuting(inet);
  EXPECT_EQ(last, 12);
  std::size_t received = 0;
  for (std::string piece = inet.getChunk(1 << 20); !piece.empty(); piece = inet.getChunk(1 << 20))
    received += piece.size();
  EXPECT_EQ(received, text.size());
}

// A page delivered with an error status is the server's reply; an error Qt reports after a
// success status means the body was not read whole, and is a failure of the transfer.
TEST(InetErrors, AnErrorAfterASuccessStatusIsATransferError) {
  using E = QNetworkReply::NetworkError;
  struct Case {
    E error;
    int status;
    bool transferError;
  };
  const Case cases[] = {
      {E::NoError, 200, false},
      {E::ContentNotFoundError, 404, false},
      {E::InternalServerError, 500, false},
      {E::UnknownContentError, 200, true},
      {E::ProtocolFailure, 500, true},
      {E::RemoteHostClosedError, 200, true},
      {E::ConnectionRefusedError, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transfer::detail::isTransferError(c.error, c.status), c.transferError)
        << c.error << " with status " << c.status;
}

int aClosedPort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const int port = probe.serverPort();
  probe.close();
  return port;
}

TEST(InetErrors, EachFailureEndsInStateElevenWithItsCode) {
  LocalServer server;
  // Announces 100000 bytes, sends a part, then drops the connection.
  server.http().Post("/taglia", [](const auto&, auto& res) {
    res.set_content_provider(100000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      const std::string part(4096, 'x');
      sink.write(part.data(), part.size());
      return true;
    });
  });
  server.http().Post("/lento", [](const auto&, auto& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    res.set_content("tardi", "text/plain");
  });
  server.dripping("/goccia", 'x');
  server.start();

  struct Case {
    const char* what;
    std::string url;
    long timeoutSeconds;
    long deadlineSeconds;
    long code;
  };
  const Case cases[] = {
      {"refused port", "http://127.0.0.1:" + std::to_string(aClosedPort()) + "/", 0, 0, 12029},
      {"unknown host", "http://nonexistent.invalid/servizio", 0, 0, 12007},
      {"dropped mid-reply", server.url("/taglia"), 0, 0, 12030},
      {"time-out", server.url("/lento"), 1, 0, 12002},
      {"time-out", server.url("/lento"), 0, 1, 12002},
      {"a byte now and then past the whole limit", server.url("/goccia"), 2, 1, 12002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inet inet;
    inet.setRequestTimeout(c.timeoutSeconds);
    inet.setRequestDeadline(c.deadlineSeconds);
    QElapsedTimer clock;
    clock.start();
    std::vector<int> states;
    inet.setStateChanged([&](int state) { states.push_back(state); });
    inet.execute(c.url, "POST", "a=1", HeaderBlock);
    waitWhileExecuting(inet);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 11);
    EXPECT_EQ(std::count(states.begin(), states.end(), 12), 0);
    EXPECT_EQ(inet.responseCode(), c.code);
    EXPECT_FALSE(inet.responseInfo().empty());
    EXPECT_EQ(inet.getChunk(1024), "") << "nothing of a broken reply is read";
    if (c.code == 12002) {
      EXPECT_LT(clock.elapsed(), 2000) << "the limit did not end it";
    }
  }
}

// The toolkit holds a limit in milliseconds as an int: 4,294,968 seconds wrapped round to
// 0.7 s and ended a request that was well within it. A limit too long to hold is held as
// the longest the toolkit takes.
TEST(InetRequest, ALimitTooLongForTheToolkitNeverEndsARequestEarly) {
  LocalServer server;
  server.on("/r", [](const auto&, auto& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    res.set_content("tardi", "text/plain");
  });
  server.start();
  for (const long seconds : {4294968L, LONG_MAX}) {
    for (const bool silence : {true, false}) {
      SCOPED_TRACE(std::to_string(seconds) + (silence ? " s of silence" : " s in all"));
      Inet inet;
      silence ? inet.setRequestTimeout(seconds) : inet.setRequestDeadline(seconds);
      int last = 0;
      inet.setStateChanged([&](int state) { last = state; });
      inet.execute(server.url("/r"), "POST", "", HeaderBlock);
      waitWhileExecuting(inet);
      EXPECT_EQ(last, 12) << inet.responseCode();
      EXPECT_EQ(inet.getChunk(1024), "tardi");
    }
  }
}

// A socket listening on a free loopback port, whose number goes into `port`; -1 (and a
// test failure) when there is none.
int listenOnLoopback(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ADD_FAILURE() << "no listening socket";
    if (listener >= 0) close(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

// Answers every connection at once, before it has read the request: headers announcing a
// body of six bytes, three of them, and a moment later the connection closed with the
// request unread, so the system resets it. The reply reaches the client while Qt is still
// busy with the request, which is when Qt at times takes the part for the whole reply.
class EarlyDropServer {
 public:
  EarlyDropServer() {
    listener_ = listenOnLoopback(port_);
    if (listener_ < 0) return;
    thread_ = std::thread([this] { serve(); });
  }
  ~EarlyDropServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  EarlyDropServer(const EarlyDropServer&) = delete;
  EarlyDropServer& operator=(const EarlyDropServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/nreg"; }

 private:
  void serve() {
    const std::string part =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\n104";
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      (void)!send(connection, part.data(), part.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      close(connection);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// However the drop falls against Qt's own steps, the part that came is never the reply: a
// program would store "104" for a number the server never sent. Qt misreads such a drop in
// only some of the requests, so the test makes many.
TEST(InetErrors, AReplyCutShortIsNeverTakenForTheWholeReply) {
  EarlyDropServer server;
  for (int request = 0; request < 60; ++request) {
    SCOPED_TRACE("request " + std::to_string(request));
    Inet inet;
    std::vector<int> states;
    inet.setStateChanged([&](int state) { states.push_back(state); });
    inet.execute(server.url(), "POST", "gruppo=A&codice=1234", HeaderBlock);
    waitWhileExecuting(inet);
    ASSERT_FALSE(states.empty());
    ASSERT_EQ(states.back(), 11) << "taken for the reply: '" << inet.getChunk(1024) << "'";
    EXPECT_EQ(inet.responseCode(), 12030);
    EXPECT_EQ(inet.getChunk(1024), "");
  }
}

// Cut short is a body below the length its headers announced; a reply that never carries a
// body may announce one.
TEST(InetErrors, OnlyABodyBelowTheAnnouncedLengthIsCutShort) {
  struct Case {
    const char* what;
    qint64 announced;
    qint64 received;
    bool head;
    int status;
    bool cutShort;
  };
  const Case cases[] = {
      {"half the body", 6, 3, false, 200, true},
      {"the whole body", 6, 6, false, 200, false},
      {"no length announced", -1, 3, false, 200, false},
      {"an error page cut short", 400, 120, false, 500, true},
      {"the reply to HEAD", 6, 0, true, 200, false},
      {"no content", 6, 0, false, 204, false},
      {"not modified", 6, 0, false, 304, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transfer::detail::isCutShort(c.announced, c.received, c.head, c.status), c.cutShort)
        << c.what;
}

// Answers every request with the given header lines and then a body that never ends,
// written as fast as the client takes it, until the client goes away.
class EndlessServer {
 public:
  explicit EndlessServer(std::string headers) : headers_(std::move(headers)) {
    listener_ = listenOnLoopback(port_);
    if (listener_ < 0) return;
    thread_ = std::thread([this] { serve(); });
  }
  ~EndlessServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  EndlessServer(const EndlessServer&) = delete;
  EndlessServer& operator=(const EndlessServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/pratica"; }

 private:
  void serve() {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + headers_ + "\r\n";
    const std::string block(64 * 1024, 'x');
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      // The request is read first (its headers and its short body), then the reply goes.
      std::string request;
      char buffer[4096];
      pollfd incoming{connection, POLLIN, 0};
      while (request.find("\r\n\r\na=1") == std::string::npos && poll(&incoming, 1, 2000) > 0) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      bool open = send(connection, head.data(), head.size(), MSG_NOSIGNAL) > 0;
      while (open && !stop_) open = send(connection, block.data(), block.size(), MSG_NOSIGNAL) > 0;
      close(connection);
    }
  }

  std::string headers_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A reply has a ceiling: an endless one grew the process until memory ran out, and an
// announced length of 10^15 bytes was reserved at once. Either ends the transfer with the
// invalid-reply error; nothing of it is read.
TEST(InetErrors, AReplyBeyondTheLimitEndsTheTransfer) {
  EndlessServer endless("Connection: close\r\n");
  EndlessServer announced("Content-Length: 1000000000000000\r\n");
  LocalServer server;
  server.on("/giusto", [](const auto&, auto& res) {
    res.set_content(std::string(1024 * 1024, 'x'), "text/plain");
  });
  server.start();

  struct Case {
    const char* what;
    std::string url;
    long long limit;  // 0: the program's own
    int lastState;
    long code;
  };
  const Case cases[] = {
      {"endless", endless.url(), 4 * 1024 * 1024, 11, 12152},
      {"announces 10^15 bytes", announced.url(), 0, 11, 12152},
      {"exactly the limit", server.url("/giusto"), 1024 * 1024, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inet inet;
    if (c.limit > 0) inet.setReplyLimit(c.limit);
    std::vector<int> states;
    inet.setStateChanged([&](int state) { states.push_back(state); });
    inet.execute(c.url, "POST", "a=1", HeaderBlock);
    waitWhileExecuting(inet);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), c.lastState);
    EXPECT_EQ(inet.responseCode(), c.code);
    std::size_t received = 0;
    for (std::string piece = inet.getChunk(1 << 20); !piece.empty(); piece = inet.getChunk(1 << 20))
      received += piece.size();
    EXPECT_EQ(received, c.code == 0 ? 1024u * 1024u : 0u);
  }
  EXPECT_GE(transfer::MaxReplyBytes, 128LL * 1024 * 1024) << "many times the largest bundle";
}

TEST(InetRequest, ASecondRequestWhileTheFirstRunsIsRefused) {
  LocalServer server;
  server.on("/r", [](const auto&, auto& res) { res.set_content("uno", "text/plain"); });
  server.start();
  Inet inet;
  inet.execute(server.url("/r"), "POST", "", HeaderBlock);
  try {
    inet.execute(server.url("/r"), "POST", "", HeaderBlock);
    ADD_FAILURE() << "the second request was taken";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), transfer::StillExecutingLastRequest);
  }
  waitWhileExecuting(inet);
  EXPECT_EQ(inet.getChunk(1024), "uno") << "the first request carries on";
  // Once idle, the control takes the next one.
  inet.execute(server.url("/r"), "POST", "", HeaderBlock);
  waitWhileExecuting(inet);
  EXPECT_EQ(inet.getChunk(1024), "uno");
}

// The user ends a request that a silent server holds: it ends at once as a cancelled
// transfer, whatever time limit was set, reports nothing afterwards, and the control takes
// the next request.
TEST(InetCancel, EndsARunningRequestAtOnceAsACancelledTransfer) {
  int port = 0;
  const int silent = listenOnLoopback(port);  // connections queue, and nothing answers
  ASSERT_GE(silent, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/muto";
  for (const bool beforeTheFirstState : {false, true}) {
    SCOPED_TRACE(beforeTheFirstState ? "cancelled inside execute's turn" : "cancelled once sent");
    Inet inet;
    inet.setRequestTimeout(300);
    std::vector<int> states;
    inet.setStateChanged([&](int state) { states.push_back(state); });
    inet.execute(url, "POST", "a=1", HeaderBlock);
    QElapsedTimer clock;
    clock.start();
    while (!beforeTheFirstState &&
           std::find(states.begin(), states.end(), 6) == states.end() && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(inet.stillExecuting());
    inet.cancel();
    EXPECT_FALSE(inet.stillExecuting()) << "idle when cancel returns";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 11);
    EXPECT_EQ(inet.responseCode(), 12017);
    EXPECT_EQ(inet.responseInfo(), "Operazione annullata");
    EXPECT_EQ(inet.getChunk(1024), "");
    // Nothing more is told of the cancelled request.
    const std::size_t told = states.size();
    clock.restart();
    while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(states.size(), told);
    inet.cancel();  // with nothing running, nothing happens
    EXPECT_EQ(states.size(), told);
    EXPECT_EQ(inet.responseCode(), 12017);
  }
  close(silent);

  // The next request of the same control runs as any other; a cancel while its complete
  // reply is being read takes nothing from it.
  LocalServer server;
  server.on("/r", [](const auto&, auto& res) { res.set_content("risposta", "text/plain"); });
  server.start();
  Inet inet;
  std::vector<int> states;
  std::string read;
  inet.setStateChanged([&](int state) {
    states.push_back(state);
    if (state != 12) return;
    inet.cancel();
    read = inet.getChunk(1024);
  });
  inet.execute(server.url("/r"), "POST", "", HeaderBlock);
  waitWhileExecuting(inet);
  EXPECT_EQ(states.back(), 12);
  EXPECT_EQ(std::count(states.begin(), states.end(), 11), 0);
  EXPECT_EQ(read, "risposta");
}

}  // namespace
}  // namespace vordan::testing
