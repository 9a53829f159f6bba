#pragma once
// A transfer control for a window's request: it records what is sent and, at the first
// wait of each request, answers it at once (state 12 with the reply, or state 11 with an
// error code). Bound with impostaFabbricaControllo, every control it makes shares one
// record, so a test sees the requests of controls the code made itself.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"

namespace vordan::testing {

struct RichiestaInviata {
  std::string url;
  std::string corpo;
};

struct CopioneRisposta {
  std::string risposta;
  long codice = 0;  // an error code: state 11 instead of 12
  std::string info;
  // Runs once, inside the first wait: what the user does while the request waits.
  std::function<void()> duranteAttesa;
  std::vector<RichiestaInviata> inviate;
};

class ControlloRisposta final : public transfer::TransferControl {
 public:
  explicit ControlloRisposta(CopioneRisposta& copione) : copione_(copione) {}

  void execute(const std::string& url, const std::string&, const std::string& corpo,
               const std::string&) override {
    copione_.inviate.push_back({url, corpo});
    inAttesa_ = true;
    letto_ = 0;
  }
  bool stillExecuting() const override {
    if (!inAttesa_) return false;
    inAttesa_ = false;
    if (auto utente = std::exchange(copione_.duranteAttesa, nullptr)) utente();
    gestore_(copione_.codice != 0 ? transfer::Error : transfer::ResponseCompleted);
    return false;
  }
  long responseCode() const override { return copione_.codice; }
  std::string responseInfo() const override { return copione_.info; }
  std::string getChunk(std::size_t dimensione) override {
    const std::string pezzo = copione_.risposta.substr(std::min(letto_, copione_.risposta.size()),
                                                        dimensione);
    letto_ += pezzo.size();
    return pezzo;
  }
  void setStateChanged(std::function<void(int)> gestore) override { gestore_ = std::move(gestore); }
  void setRequestTimeout(long) override {}

 private:
  CopioneRisposta& copione_;
  mutable bool inAttesa_ = false;
  std::size_t letto_ = 0;
  std::function<void(int)> gestore_;
};

// Binds the scripted controls for the life of the object.
struct FabbricaScritta {
  explicit FabbricaScritta(CopioneRisposta& copione) {
    impostaFabbricaControllo([&copione] { return std::make_unique<ControlloRisposta>(copione); });
  }
  ~FabbricaScritta() { impostaFabbricaControllo(nullptr); }
};

}  // namespace vordan::testing
