#pragma once
// Internal to the transfer layer: which Qt Network outcomes are errors of the transfer,
// and the code each one reports.
#include <QNetworkReply>

namespace vordan::transfer::detail {

// An HTTP status of 400 and above still delivers the server's page: the transfer is
// complete and the page is the reply (the request steps look for an HTML page in it).
// Only a failure to reach the server, or one that cut the reply short, is an error; so is
// any error Qt reports after a success status (a body it could not read whole), since the
// page it delivered is then not the server's. `httpStatus` is 0 when none was received.
bool isTransferError(QNetworkReply::NetworkError error, int httpStatus);

// Whether a reply that Qt ended without an error was in fact cut short: its headers
// announced `announcedLength` bytes of body (-1 when they announced none) and only
// `received` arrived. Now and then Qt ends a reply whose connection dropped in the middle
// of the body as a success, with the part it had read (most often when the reply reaches
// the socket before Qt is done sending the request, and in a slow process); that part must
// never pass for the server's reply. A reply that carries no body by its nature
// (to HEAD, 1xx, 204, 304) may announce the length of one it does not send.
bool isCutShort(qint64 announcedLength, qint64 received, bool headRequest, int httpStatus);

// `certificateRefused`: the TLS handshake reported certificate errors; `timeoutSet`: a
// request time-out was in force, so a cancellation is that time-out running out.
long errorCodeFor(QNetworkReply::NetworkError error, bool certificateRefused, bool timeoutSet);

}  // namespace vordan::transfer::detail
