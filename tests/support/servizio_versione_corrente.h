// The administration's version service as the start-up's tests and benchmarks see it: this
// version is the latest, with no notice; the reply comes as soon as the request goes out,
// so a start under the scripted run time, which runs no event loop, never waits on it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/transfer/transfer_control.h"
#include "server/controllo_versione.h"

namespace vordan::testing {

class ServizioVersioneCorrente final : public transfer::TransferControl {
 public:
  void execute(const std::string&, const std::string&, const std::string&,
               const std::string&) override {
    risposta_ = "0.0.0#" + TestoVersioneProgramma() + "#N#\r\n";
    if (cambio_) cambio_(transfer::ResponseCompleted);
  }
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return 0; }
  std::string responseInfo() const override { return ""; }
  std::string getChunk(std::size_t) override { return std::exchange(risposta_, ""); }
  void setStateChanged(std::function<void(int)> cambio) override { cambio_ = std::move(cambio); }
  void setRequestTimeout(long) override {}

 private:
  std::string risposta_;
  std::function<void(int)> cambio_;
};

}  // namespace vordan::testing
