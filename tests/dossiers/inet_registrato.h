#pragma once
// A transfer control that keeps what it is asked to post, then posts it for real: the tests
// of the requests read the address and body each request sent.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/transfer/inet.h"
#include "platform/transfer/transfer_control.h"

namespace vordan::testing {

struct RichiestaPostata {
  std::string indirizzo;
  std::string corpo;
};

// An Inet that keeps what it is asked to post.
class InetRegistrato final : public transfer::TransferControl {
 public:
  explicit InetRegistrato(std::vector<RichiestaPostata>& registro) : registro_(registro) {}
  void execute(const std::string& url, const std::string& method, const std::string& body,
               const std::string& headerBlock) override {
    registro_.push_back({url, body});
    inet_.execute(url, method, body, headerBlock);
  }
  bool stillExecuting() const override { return inet_.stillExecuting(); }
  long responseCode() const override { return inet_.responseCode(); }
  std::string responseInfo() const override { return inet_.responseInfo(); }
  std::string getChunk(std::size_t size) override { return inet_.getChunk(size); }
  void setStateChanged(std::function<void(int)> handler) override {
    inet_.setStateChanged(std::move(handler));
  }
  void setRequestTimeout(long seconds) override { inet_.setRequestTimeout(seconds); }
  void cancel() override { inet_.cancel(); }

 private:
  std::vector<RichiestaPostata>& registro_;
  transfer::Inet inet_;
};

}  // namespace vordan::testing
