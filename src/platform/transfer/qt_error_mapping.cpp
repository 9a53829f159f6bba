#include "platform/transfer/qt_error_mapping.h"

#include "platform/transfer/transfer_errors.h"

namespace vordan::transfer::detail {

using E = QNetworkReply::NetworkError;

bool isTransferError(E error, int httpStatus) {
  if (error == E::NoError) return false;
  // Qt numbers the errors of an HTTP status from 201 up; 399 is a broken reply framing.
  const bool fromStatus = error >= E::ContentAccessDenied && error != E::ProtocolFailure;
  return !(httpStatus >= 400 && fromStatus);
}

bool isCutShort(qint64 announcedLength, qint64 received, bool headRequest, int httpStatus) {
  const bool noBody = headRequest || (httpStatus >= 100 && httpStatus < 200) ||
                      httpStatus == 204 || httpStatus == 304;
  return !noBody && announcedLength >= 0 && received < announcedLength;
}

long errorCodeFor(E error, bool certificateRefused, bool timeoutSet) {
  switch (error) {
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownProxyError:
    case E::ProxyAuthenticationRequiredError:
      return ErrCannotConnect;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
      return ErrConnectionAborted;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
      return ErrNameNotResolved;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
      return ErrTimeout;
    case E::OperationCanceledError:
      return timeoutSet ? ErrTimeout : ErrOperationCancelled;
    case E::SslHandshakeFailedError:
      return certificateRefused ? ErrInvalidCA : ErrSecureChannel;
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
      return ErrRedirectFailed;
    case E::ProtocolUnknownError:
      return ErrUnrecognizedScheme;
    case E::UnknownNetworkError:
      return ErrConnectionReset;
    default:
      return error < E::ContentAccessDenied ? ErrCannotConnect : ErrInvalidServerResponse;
  }
}

}  // namespace vordan::transfer::detail
