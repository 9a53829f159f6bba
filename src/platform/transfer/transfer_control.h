#pragma once
// What a requesting window reads of its transfer control: start a request, ask whether it
// is still running, learn of each state change, read the reply piece by piece or the
// error that ended it. The program uses Inet (inet.h); tests of the request steps may
// bind a scripted control. No Qt here.
#include <cstddef>
#include <functional>
#include <string>

namespace vordan::transfer {

// The state numbers the change callback receives.
enum State : int {
  ResolvingHost = 1,
  HostResolved = 2,
  Connecting = 3,
  Connected = 4,
  Requesting = 5,
  RequestSent = 6,
  ReceivingResponse = 7,
  ResponseReceived = 8,
  Disconnecting = 9,
  Disconnected = 10,
  Error = 11,
  ResponseCompleted = 12,
};

class TransferControl {
 public:
  TransferControl() = default;
  TransferControl(const TransferControl&) = delete;
  TransferControl& operator=(const TransferControl&) = delete;
  virtual ~TransferControl() = default;

  // Starts the request and returns at once; the states follow from the event loop.
  // `body` is program text (UTF-8), sent as Windows-1252. `headerBlock` holds "Name: value"
  // lines ended by CR LF.
  virtual void execute(const std::string& url, const std::string& method,
                       const std::string& body, const std::string& headerBlock) = 0;
  // True from execute until the handler of the last state (11 or 12) has returned.
  virtual bool stillExecuting() const = 0;
  // After state 11: the error's code and its text. 0 and "" otherwise.
  virtual long responseCode() const = 0;
  virtual std::string responseInfo() const = 0;
  // The next piece of the reply as UTF-8 text, at most `size` characters; "" once read.
  virtual std::string getChunk(std::size_t size) = 0;
  // Called with each new state, from the event loop.
  virtual void setStateChanged(std::function<void(int)> handler) = 0;
  // Seconds a request may go without receiving anything; 0 is no limit.
  virtual void setRequestTimeout(long seconds) = 0;
  // Seconds a request may take in all, however steadily its data comes: a server that
  // sends a byte now and then never trips the limit above. Its expiry ends the request as
  // the silence does (state 11 with the time-out code). 0 is no limit. A control whose
  // requests end by themselves (a scripted double) has none to keep.
  virtual void setRequestDeadline(long seconds) { (void)seconds; }
  // Ends the running request at once, as a failed transfer: state 11 with the code of a
  // cancelled operation, nothing of the reply kept, the control idle when this returns.
  // Nothing happens when no request runs, nor once its reply is complete and being read.
  // A control whose requests end by themselves (a scripted double) has nothing to cancel.
  virtual void cancel() {}
};

}  // namespace vordan::transfer
