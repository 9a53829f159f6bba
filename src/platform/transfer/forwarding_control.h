#pragma once
// A transfer control that passes everything on to another one: the base of a control that
// watches or changes one part of the traffic (what is sent, a state) and leaves the rest to
// the control it wraps, limits and cancel included.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/transfer/transfer_control.h"

namespace vordan::transfer {

class ForwardingControl : public TransferControl {
 public:
  explicit ForwardingControl(TransferControl& target) : target_(target) {}

  void execute(const std::string& url, const std::string& method, const std::string& body,
               const std::string& headerBlock) override {
    target_.execute(url, method, body, headerBlock);
  }
  bool stillExecuting() const override { return target_.stillExecuting(); }
  long responseCode() const override { return target_.responseCode(); }
  std::string responseInfo() const override { return target_.responseInfo(); }
  std::string getChunk(std::size_t size) override { return target_.getChunk(size); }
  void setStateChanged(std::function<void(int)> handler) override {
    target_.setStateChanged(std::move(handler));
  }
  void setRequestTimeout(long seconds) override { target_.setRequestTimeout(seconds); }
  void setRequestDeadline(long seconds) override { target_.setRequestDeadline(seconds); }
  void cancel() override { target_.cancel(); }

 protected:
  TransferControl& target() const { return target_; }

 private:
  TransferControl& target_;
};

}  // namespace vordan::transfer
