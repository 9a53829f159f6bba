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

// `certificateRefused`: the TLS handshake reported certificate errors; `timeoutSet`: a
// request time-out was in force, so a cancellation is that time-out running out.
long errorCodeFor(QNetworkReply::NetworkError error, bool certificateRefused, bool timeoutSet);

}  // namespace vordan::transfer::detail
