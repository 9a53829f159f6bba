#pragma once
// A transfer control that plays a script: the pieces of a reply, or an error code and text.
#include <string>
#include <vector>

#include "platform/transfer/transfer_control.h"

namespace vordan::testing {

class ControlloScritto final : public transfer::TransferControl {
 public:
  std::vector<std::string> pezzi;  // what getChunk answers, in order, then ""
  long codice = 0;
  std::string info;
  std::vector<std::size_t> richiesteDimensioni;

  void execute(const std::string&, const std::string&, const std::string&,
               const std::string&) override {}
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return codice; }
  std::string responseInfo() const override { return info; }
  std::string getChunk(std::size_t size) override {
    richiesteDimensioni.push_back(size);
    return prossimo_ < pezzi.size() ? pezzi[prossimo_++] : std::string();
  }
  void setStateChanged(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void setRequestTimeout(long seconds) override { timeout = seconds; }
  void cambia(int stato) { handler_(stato); }
  long timeout = -1;

 private:
  std::size_t prossimo_ = 0;
  std::function<void(int)> handler_;
};

}  // namespace vordan::testing
