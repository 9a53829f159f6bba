#pragma once
// A transfer control that keeps what it is asked to post, then posts it for real: the tests
// of the requests read the address and body each request sent.
#include <string>
#include <vector>

#include "platform/transfer/inet.h"
#include "platform/transfer/forwarding_control.h"

namespace vordan::testing {

struct RichiestaPostata {
  std::string indirizzo;
  std::string corpo;
};

// The real Inet a test's control wraps, made before the control that forwards to it.
struct ConInet {
  transfer::Inet inet_;
};

// An Inet that keeps what it is asked to post.
class InetRegistrato final : private ConInet, public transfer::ForwardingControl {
 public:
  explicit InetRegistrato(std::vector<RichiestaPostata>& registro)
      : transfer::ForwardingControl(inet_), registro_(registro) {}
  void execute(const std::string& url, const std::string& method, const std::string& body,
               const std::string& headerBlock) override {
    registro_.push_back({url, body});
    ForwardingControl::execute(url, method, body, headerBlock);
  }

 private:
  std::vector<RichiestaPostata>& registro_;
};

}  // namespace vordan::testing
