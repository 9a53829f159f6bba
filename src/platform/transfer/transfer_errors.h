#pragma once
// The error codes a transfer reports, numbered as the requesting code expects them
// (12007 for a host that cannot be resolved, 12045 for a refused certificate, ...), each
// with its text.
#include <string>

namespace vordan::transfer {

enum ErrorCode : long {
  ErrTimeout = 12002,
  ErrUnrecognizedScheme = 12006,
  ErrNameNotResolved = 12007,
  ErrOperationCancelled = 12017,
  ErrCannotConnect = 12029,
  ErrConnectionAborted = 12030,
  ErrConnectionReset = 12031,
  ErrInvalidCA = 12045,
  ErrInvalidServerResponse = 12152,
  ErrSecureChannel = 12157,
  ErrRedirectFailed = 12156,
};

// The text shown beside a code; a code of no known kind gets a general text.
std::string errorText(long code);

}  // namespace vordan::transfer
