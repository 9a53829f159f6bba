#include "server_difettoso.h"

#include <QTcpSocket>
#include <QTimer>
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace vordan::percorsi {

namespace {

std::string minuscolo(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The last part of an address, without its query.
std::string ultimaParte(const std::string& indirizzo) {
  // For example "/app/DatiPratiche.jsp?x=1" gives "datipratiche.jsp"; with no slash, rfind gives
  // npos, npos + 1 wraps to 0, and the whole string is kept.
  const std::string senza = indirizzo.substr(0, indirizzo.find('?'));
  return minuscolo(senza.substr(senza.rfind('/') + 1));
}

struct RichiestaLetta {
  std::string metodo;
  std::string percorso;
  std::string corpo;
  std::string tipo;
};

// The request once its head and its announced body are all there.
bool leggi(const QByteArray& dati, RichiestaLetta& r) {
  const qsizetype fine = dati.indexOf("\r\n\r\n");
  // Without the blank line that ends the head, false: more bytes are awaited on the next
  // readyRead.
  if (fine < 0) return false;
  const std::string testa = dati.left(fine).toStdString();
  long lunghezza = 0;
  std::size_t inizio = testa.find("\r\n");
  const std::string prima = testa.substr(0, inizio);
  r.metodo = prima.substr(0, prima.find(' '));
  // The text between the first and last spaces of the request line: "POST /x.jsp HTTP/1.1" gives
  // "/x.jsp".
  r.percorso = prima.substr(prima.find(' ') + 1, prima.rfind(' ') - prima.find(' ') - 1);
  while (inizio != std::string::npos) {
    const std::size_t dopo = testa.find("\r\n", inizio + 2);
    const std::string riga = testa.substr(inizio + 2, dopo == std::string::npos ? std::string::npos : dopo - inizio - 2);
    const std::string nome = minuscolo(riga.substr(0, riga.find(':')));
    // The value starts two characters past the colon, which takes one space after it.
    const std::string valore = riga.find(':') == std::string::npos ? "" : riga.substr(riga.find(':') + 2);
    if (nome == "content-length") lunghezza = std::stol(valore);
    if (nome == "content-type") r.tipo = valore;
    inizio = dopo;
  }
  // The body is awaited until its announced length has arrived; with no Content-Length, lunghezza
  // stays 0 and the head alone is enough.
  if (dati.size() - fine - 4 < lunghezza) return false;
  r.corpo = dati.mid(fine + 4, lunghezza).toStdString();
  return true;
}

QByteArray testa(int stato, std::size_t lunghezza, const std::string& altro = "") {
  return QByteArray::fromStdString("HTTP/1.1 " + std::to_string(stato) + " Risposta\r\n" +
                                   "Content-Type: text/plain\r\nConnection: close\r\n" + altro +
                                   "Content-Length: " + std::to_string(lunghezza) + "\r\n\r\n");
}

// Writes `dati` and closes; with a pace, one byte each `ms` milliseconds.
void scrivi(QTcpSocket* socket, const QByteArray& dati, int ms) {
  if (ms <= 0) {
    socket->write(dati);
    socket->disconnectFromHost();
    return;
  }
  // The timer is the socket's child, and the position is shared between ticks so that each tick
  // sends the next byte; 125 bytes at 50 ms take some 6.25 seconds.
  auto* timer = new QTimer(socket);
  auto posizione = std::make_shared<qsizetype>(0);
  QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, dati, posizione] {
    // When the client has given up, the drip stops.
    if (socket->state() != QAbstractSocket::ConnectedState) {
      timer->stop();
      return;
    }
    socket->write(dati.mid((*posizione)++, 1));
    if (*posizione >= dati.size()) {
      timer->stop();
      socket->disconnectFromHost();
    }
  });
  timer->start(ms);
}

}  // namespace

ServerDifettoso::ServerDifettoso(std::string standin) : standin_(std::move(standin)) {
  if (!tcp_.listen(QHostAddress::LocalHost)) throw std::runtime_error("no loopback port");
  QObject::connect(&tcp_, &QTcpServer::newConnection, &tcp_, [this] {
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
      socket->setParent(&tcp_);
      // Bytes gathered across this socket's readyRead calls, since a request may arrive in pieces.
      auto letti = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, letti] {
        letti->append(socket->readAll());
        servi(socket, *letti);
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

std::string ServerDifettoso::indirizzo() const {
  return "http://127.0.0.1:" + std::to_string(tcp_.serverPort());
}

void ServerDifettoso::guasta(const std::string& servizio, Difetto difetto) {
  difetti_.insert_or_assign(minuscolo(servizio), std::move(difetto));
}

int ServerDifettoso::richieste(const std::string& servizio) const {
  const auto it = contate_.find(minuscolo(servizio));
  return it == contate_.end() ? 0 : it->second;
}

void ServerDifettoso::allArrivo(const std::string& servizio, std::function<void()> azione) {
  arrivi_.insert_or_assign(minuscolo(servizio), std::move(azione));
}

void ServerDifettoso::servi(QTcpSocket* socket, const QByteArray& dati) {
  RichiestaLetta r;
  // The property marks a socket already answered, so each connection gets one reply and bytes
  // after a whole request are ignored.
  if (socket->property("servita").toBool() || !leggi(dati, r)) return;
  socket->setProperty("servita", true);
  std::string servizio = ultimaParte(r.percorso);
  // Through the bridge, the target is named in the body before any '?'. A body of
  // "DatiPratiche.jsp?x" counts as datipratiche.jsp.
  if (servizio == "servizioponte.jsp") servizio = ultimaParte(r.corpo.substr(0, r.corpo.find('?')));
  // Counted before any reply, so richieste sees requests whose reply is spoilt or never ends.
  ++contate_[servizio];
  if (const auto arrivo = arrivi_.find(servizio); arrivo != arrivi_.end()) {
    // Queued: the click comes while the program waits, not inside this server's handler.
    QTimer::singleShot(0, &tcp_, arrivo->second);
  }

  httplib::Client client(standin_);
  const httplib::Result vera = r.metodo == "GET"
                                   ? client.Get(r.percorso)
                                   : client.Post(r.percorso, r.corpo, r.tipo.empty() ? "text/plain" : r.tipo);
  const int statoVero = vera ? vera->status : 502;
  const std::string payload = vera ? vera->body : std::string();
  // Every request updates this, spoilt or not, so Precedente sends the payload of the request
  // answered just before.
  const std::string precedente = std::exchange(precedente_, payload);

  const auto it = difetti_.find(servizio);
  if (it == difetti_.end()) {
    scrivi(socket, testa(statoVero, payload.size()) + QByteArray::fromStdString(payload), 0);
    return;
  }
  const Difetto& d = it->second;
  const QByteArray corpo = QByteArray::fromStdString(payload);
  switch (d.tipo) {
    case Difetto::Gocciola:
      scrivi(socket, testa(statoVero, payload.size()) + corpo, d.msPerByte);
      break;
    case Difetto::ChiudiAMeta:
      // With a 10-byte body: 10 is announced, 5 bytes are sent, then the connection closes.
      scrivi(socket, testa(statoVero, payload.size()) + corpo.left(corpo.size() / 2), 0);
      break;
    case Difetto::LunghezzaLunga:
      scrivi(socket, testa(statoVero, payload.size() + 100) + corpo, 0);
      break;
    case Difetto::LunghezzaCorta:
      // With a 10-byte body: 5 is announced and all 10 bytes are written.
      scrivi(socket, testa(statoVero, payload.size() / 2) + corpo, 0);
      break;
    case Difetto::Stato: {
      const std::string testo = d.conPayload ? payload : d.corpo;
      const std::string altrove = d.stato / 100 == 3 ? "Location: " + standin_ + "/altrove.jsp\r\n" : "";
      scrivi(socket, testa(d.stato, testo.size(), altrove) + QByteArray::fromStdString(testo), 0);
      break;
    }
    case Difetto::Payload: {
      const std::string testo = d.trasforma(payload);
      scrivi(socket, testa(statoVero, testo.size()) + QByteArray::fromStdString(testo), 0);
      break;
    }
    case Difetto::Precedente:
      scrivi(socket, testa(statoVero, precedente.size()) + QByteArray::fromStdString(precedente), 0);
      break;
  }
}

}  // namespace vordan::percorsi
