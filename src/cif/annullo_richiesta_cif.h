#pragma once
// The user's Annulla while a request of the CIF choice's change waits. The window cancels the
// request on its transfer control, and the change must then stop there, told once: left to
// itself the cancel would read as a failed transfer, a server that answered nothing and a
// failed step of the change, three messages for one click.
//
// ControlloAnnullabile stands between the change's requests and the window's control: it
// records a cancelled transfer as failed in the window's reply state without telling it.
// Annullabili makes every request of a set end the change (RichiestaAnnullata) once its
// transfer was cancelled, before anything else is asked or written.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/transfer/forwarding_control.h"

namespace vordan {

struct StatoRichiesta;

namespace cif {

struct RichiesteSceltaCif;

// Thrown by a request whose transfer the user cancelled. Not a std::exception: the requests'
// own failure handling (which answers "failed" to any error) passes it on to the change.
struct RichiestaAnnullata {};

// True when the transfer that filled `richiesta` was cancelled by the user.
bool TrasferimentoAnnullato(const StatoRichiesta& richiesta);

class ControlloAnnullabile final : public transfer::ForwardingControl {
 public:
  ControlloAnnullabile(transfer::TransferControl& controllo, StatoRichiesta& richiesta);
  ~ControlloAnnullabile() override;

  void setStateChanged(std::function<void(int)> handler) override;

  // A transfer of this control was cancelled: it serves one change, which ends there.
  bool annullata() const { return annullata_; }

 private:
  StatoRichiesta& richiesta_;
  bool annullata_ = false;
};

// The same requests, each throwing RichiestaAnnullata after a transfer of `controllo` that
// the user cancelled.
RichiesteSceltaCif Annullabili(const RichiesteSceltaCif& richieste,
                               const ControlloAnnullabile& controllo);

}  // namespace cif
}  // namespace vordan
