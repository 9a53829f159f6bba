#pragma once
// The transfer control of a requesting window, over Qt Network: one request at a time,
// asynchronous, its states reported from the event loop, its reply kept once in memory
// and read back piece by piece. Qt stays in inet.cpp.
#include <memory>

#include "platform/transfer/transfer_control.h"

namespace vordan::transfer {

// Error number raised by execute() while the previous request still runs.
inline constexpr long StillExecutingLastRequest = 35764;

// The most a reply may hold: many times the largest bundle the services send, far below
// what would exhaust the memory of a workstation. A reply that announces or brings more
// ends the transfer with error 12152.
inline constexpr long long MaxReplyBytes = 256LL * 1024 * 1024;

class Inet final : public TransferControl {
 public:
  Inet();
  ~Inet() override;  // a request in flight is abandoned without further callbacks

  // The header block's "Name: value" lines become request headers as written (a line
  // without ":" is skipped). Raises StillExecutingLastRequest while a request runs.
  void execute(const std::string& url, const std::string& method, const std::string& body,
               const std::string& headerBlock) override;
  bool stillExecuting() const override;
  long responseCode() const override;
  std::string responseInfo() const override;
  std::string getChunk(std::size_t size) override;
  void setStateChanged(std::function<void(int)> handler) override;
  // Both limits are held in milliseconds by the toolkit, as an int: a longer one is held
  // as the longest it takes (about 24 days), never wrapped round to a short one.
  void setRequestTimeout(long seconds) override;
  void setRequestDeadline(long seconds) override;
  void cancel() override;
  // The limit of a reply's size in bytes (MaxReplyBytes unless set).
  void setReplyLimit(long long bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vordan::transfer
