#pragma once
// An administration that misbehaves on purpose: every request of the program reaches this
// loopback server, which asks the stand-in for the true reply and hands it on, spoilt as
// the case asks for the services it names (by the last part of the address, the bridge's
// target included): dripped, cut, framed with a wrong length, another status, another
// payload. It runs on the test's own event loop, which the requesting windows' waits turn.
#include <QByteArray>
#include <QTcpServer>

#include <functional>
#include <map>
#include <string>

namespace vordan::percorsi {

struct Difetto {
  enum Tipo {
    Gocciola,        // the whole answer byte by byte, `msPerByte` apart
    ChiudiAMeta,     // the true length announced, half the body sent, the connection closed
    LunghezzaLunga,  // a length announced beyond the body, the connection then closed
    LunghezzaCorta,  // a length announced short of the body, the body sent whole
    Stato,           // the status `stato` with `corpo` (the true payload when `conPayload`)
    Payload,         // a well-formed reply whose payload is `trasforma` of the true one
    Precedente,      // at once, the payload of the previous request this server answered
  } tipo = Gocciola;
  int msPerByte = 0;
  int stato = 200;
  std::string corpo = {};
  bool conPayload = false;
  std::function<std::string(const std::string&)> trasforma = {};
};

class ServerDifettoso {
 public:
  // `standin`: scheme, host and port of the stand-in services.
  explicit ServerDifettoso(std::string standin);
  ServerDifettoso(const ServerDifettoso&) = delete;
  ServerDifettoso& operator=(const ServerDifettoso&) = delete;

  std::string indirizzo() const;
  // The service (e.g. "datipratiche.jsp", without regard to case) answered with `difetto`
  // from now on, until `ripara`.
  void guasta(const std::string& servizio, Difetto difetto);
  void ripara() { difetti_.clear(); }
  // The requests of `servizio` that came so far.
  int richieste(const std::string& servizio) const;
  // `azione` runs on the event loop each time a request of `servizio` has come, before the
  // reply goes out (a user's click while the program waits for it).
  void allArrivo(const std::string& servizio, std::function<void()> azione);

 private:
  void servi(class QTcpSocket* socket, const QByteArray& richiesta);
  QTcpServer tcp_;
  std::string standin_;
  std::map<std::string, Difetto> difetti_;
  std::map<std::string, int> contate_;
  std::map<std::string, std::function<void()>> arrivi_;
  std::string precedente_;
};

}  // namespace vordan::percorsi
