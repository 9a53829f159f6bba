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

// A transfer that answers at once, with the text `risposta` gives for the request.
class RispostaImmediata : public transfer::TransferControl {
 public:
  void execute(const std::string& url, const std::string&, const std::string& body,
               const std::string&) override {
    risposta_ = risposta(url, body);
    if (cambio_) cambio_(transfer::ResponseCompleted);
  }
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return 0; }
  std::string responseInfo() const override { return ""; }
  std::string getChunk(std::size_t) override { return std::exchange(risposta_, ""); }
  void setStateChanged(std::function<void(int)> cambio) override { cambio_ = std::move(cambio); }
  void setRequestTimeout(long) override {}

 protected:
  virtual std::string risposta(const std::string& url, const std::string& body) = 0;
  // The version service's reply: this version is the latest, with no notice.
  static std::string versioneCorrente() { return "0.0.0#" + TestoVersioneProgramma() + "#N#\r\n"; }

 private:
  std::string risposta_;
  std::function<void(int)> cambio_;
};

class ServizioVersioneCorrente final : public RispostaImmediata {
 protected:
  std::string risposta(const std::string&, const std::string&) override { return versioneCorrente(); }
};

}  // namespace vordan::testing
