#include "platform/transfer/inet.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/transfer/qt_error_mapping.h"
#include "platform/transfer/transfer_errors.h"

namespace vordan::transfer {

namespace {

// "Name: value" lines ended by CR LF (or a lone LF); the value keeps what follows the
// blanks after ":", trailing blanks included, as it is written.
void addHeaderLines(QNetworkRequest& request, std::string_view block) {
  while (!block.empty()) {
    const auto end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    const std::string_view name = line.substr(0, colon);
    request.setRawHeader(QByteArray(name.data(), static_cast<qsizetype>(name.size())),
                         QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  }
}

// The toolkit holds a time limit in milliseconds as an int: a limit it cannot hold is held
// as the longest it can, never wrapped round (4,294,968 s once became 0.7 s).
int millisecondsFor(long seconds) {
  return seconds > INT_MAX / 1000 ? INT_MAX : static_cast<int>(seconds * 1000);
}

}  // namespace

struct Inet::Impl {
  QNetworkAccessManager manager;
  QNetworkReply* reply = nullptr;
  std::function<void(int)> stateChanged;
  long timeoutSeconds = 0;
  long deadlineSeconds = 0;
  // Runs from execute for the whole request; its expiry ends the request with 12002.
  QTimer deadline;
  qint64 replyLimit = MaxReplyBytes;
  bool tooLarge = false;  // the reply passed the limit: the transfer was ended for it
  bool executing = false;
  bool receiving = false;
  bool certificateRefused = false;
  bool headRequest = false;  // its reply announces a body it never sends
  long code = 0;
  std::string info;
  // The reply, held once: every piece Qt delivers is appended here and Qt's own buffer
  // drained, so a large download is in memory one time only.
  QByteArray body;
  qsizetype readPosition = 0;

  ~Impl() { abandon(); }

  void abandon() {
    deadline.stop();
    if (!reply) return;
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    reply->abort();
    reply->deleteLater();
    reply = nullptr;
  }

  void notify(int state) {
    if (stateChanged) stateChanged(state);
  }

  // The announced length is never trusted for memory: the body grows with what arrives,
  // and a reply that announces or brings more than the limit ends the transfer.
  void takeAvailable() {
    if (!reply || !reply->isOpen()) return;  // an aborted reply has nothing to read
    if (announcedLength() > replyLimit || body.size() + reply->bytesAvailable() > replyLimit) {
      tooLarge = true;
      body = QByteArray();
      reply->abort();  // finished() follows, and finish() reports the error
      return;
    }
    body.append(reply->readAll());
    if (!receiving) {
      receiving = true;
      notify(ReceivingResponse);
    }
  }

  // The body length the headers announced; -1 when they announced none, or when the body
  // came encoded (Qt then drops the length itself: it counted bytes that are no more).
  qint64 announcedLength() const {
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return -1;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
  }

  // The last state's handler runs while the request still counts as executing, so a wait
  // loop that sees it idle sees the handler's work done; whatever way the handler leaves,
  // the control is idle afterwards.
  struct Idle {
    bool& executing;
    ~Idle() { executing = false; }
  };

  void finish() {
    deadline.stop();
    takeAvailable();
    auto error = reply->error();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body shorter than announced is a dropped connection, whatever Qt says of it.
    if (!detail::isTransferError(error, httpStatus) &&
        detail::isCutShort(announcedLength(), body.size(), headRequest, httpStatus))
      error = QNetworkReply::RemoteHostClosedError;
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    reply->deleteLater();
    reply = nullptr;

    if (tooLarge || detail::isTransferError(error, httpStatus)) {
      fail(tooLarge ? ErrInvalidServerResponse
                    : detail::errorCodeFor(error, certificateRefused, timeoutSeconds > 0));
      return;
    }
    const Idle idle{executing};
    notify(ResponseReceived);
    notify(Disconnecting);
    notify(Disconnected);
    notify(ResponseCompleted);
  }

  // The whole request has taken longer than its limit: it ends as a silent one does.
  void expire() {
    if (!reply) return;
    abandon();
    fail(ErrTimeout);
  }

  // The transfer ends failed with `errorCode`, nothing of its reply kept.
  void fail(long errorCode) {
    const Idle idle{executing};
    code = errorCode;
    info = errorText(code);
    body.clear();
    notify(Error);
  }
};

Inet::Inet() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.deadline.setSingleShot(true);
  QObject::connect(&d.deadline, &QTimer::timeout, &d.deadline, [&d] { d.expire(); });
}
Inet::~Inet() = default;

void Inet::execute(const std::string& url, const std::string& method, const std::string& body,
                   const std::string& headerBlock) {
  Impl& d = *impl_;
  if (d.executing) {
    throw RuntimeError(StillExecutingLastRequest,
                       "Esecuzione della richiesta precedente ancora in corso");
  }
  d.executing = true;
  d.receiving = false;
  d.certificateRefused = false;
  d.tooLarge = false;
  d.code = 0;
  d.info.clear();
  d.body = QByteArray();
  d.readPosition = 0;

  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  addHeaderLines(request, headerBlock);
  if (d.timeoutSeconds > 0) request.setTransferTimeout(millisecondsFor(d.timeoutSeconds));
  // The reply comes uncompressed. Qt asks for gzip by itself, and its decompression both
  // refuses a reply that grows past 10 MB at a high ratio and, past 20 MB, ends the reply
  // early without an error; the services' text bundles compress that well and may be far
  // larger. A block that names its own encoding keeps it.
  if (!request.hasRawHeader("Accept-Encoding"))
    request.setRawHeader("Accept-Encoding", "identity");
  const std::string bytes = text::toWindows1252(body);
  const QByteArray payload(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const QByteArray verb = QByteArray::fromStdString(method).toUpper();
  d.headRequest = verb == "HEAD";
  d.reply = verb == "GET" ? d.manager.get(request) : d.manager.sendCustomRequest(request, verb, payload);

  QNetworkReply* reply = d.reply;
  if (d.deadlineSeconds > 0) d.deadline.start(millisecondsFor(d.deadlineSeconds));
  // The first state is told from the event loop too, never inside execute().
  // A request cancelled before then reports nothing more.
  QTimer::singleShot(0, reply, [&d, reply] {
    if (d.reply == reply) d.notify(ResolvingHost);
  });
  QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [&d] {
    d.notify(HostResolved);
    d.notify(Connecting);
  });
  QObject::connect(reply, &QNetworkReply::requestSent, reply, [&d] {
    d.notify(Connected);
    d.notify(Requesting);
    d.notify(RequestSent);
  });
  QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                   [&d](const QList<QSslError>& errors) { d.certificateRefused = !errors.isEmpty(); });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&d] { d.takeAvailable(); });
  QObject::connect(reply, &QNetworkReply::finished, reply, [&d] { d.finish(); });
}

bool Inet::stillExecuting() const { return impl_->executing; }
long Inet::responseCode() const { return impl_->code; }
std::string Inet::responseInfo() const { return impl_->info; }

std::string Inet::getChunk(std::size_t size) {
  Impl& d = *impl_;
  const qsizetype left = d.body.size() - d.readPosition;
  if (left <= 0 || size == 0) {
    if (left <= 0) {
      d.body = QByteArray();  // read to its end: the memory goes back
      d.readPosition = 0;
    }
    return {};
  }
  // Windows-1252 has one byte per character, so a piece never splits a character.
  const qsizetype take = std::min<qsizetype>(left, static_cast<qsizetype>(size));
  std::string piece =
      text::fromWindows1252(std::string_view(d.body.constData() + d.readPosition,
                                             static_cast<std::size_t>(take)));
  d.readPosition += take;
  return piece;
}

void Inet::setStateChanged(std::function<void(int)> handler) {
  impl_->stateChanged = std::move(handler);
}

void Inet::setRequestTimeout(long seconds) { impl_->timeoutSeconds = seconds < 0 ? 0 : seconds; }

void Inet::setRequestDeadline(long seconds) { impl_->deadlineSeconds = seconds < 0 ? 0 : seconds; }

void Inet::cancel() {
  Impl& d = *impl_;
  // No request runs, or its reply is complete and its last state being handled.
  if (!d.reply) return;
  d.abandon();
  d.fail(ErrOperationCancelled);
}

void Inet::setReplyLimit(long long bytes) { impl_->replyLimit = bytes < 0 ? 0 : bytes; }

}  // namespace vordan::transfer
