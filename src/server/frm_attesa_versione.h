#pragma once
// The window of the start-up's version check while its request waits: it says what the
// start-up is waiting for, and its Annulla gives the check up (the request is cancelled
// and the start-up goes on as after a failed check). Shown without holding the caller,
// which waits for the request; modal for the user, so that nothing else starts meanwhile.
#include <functional>

#include "platform/forms/form.h"

class QKeyEvent;
class QPushButton;

namespace vordan::transfer {
class TransferControl;
}

namespace vordan::server {

class FrmAttesaVersione : public forms::Form {
 public:
  explicit FrmAttesaVersione(transfer::TransferControl& controllo);

  // Up while the request waits (true), taken down when the wait has ended (false): the
  // callback of the transfer handler's wait.
  void attesa(bool inAttesa);
  void cmdAnnulla_Click();

 protected:
  // The window's close button gives the check up as Annulla does; the window itself goes
  // when the wait has ended.
  void onUnload(bool& cancel) override;
  // Esc is Annulla.
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  transfer::TransferControl& controllo_;
  QPushButton* cmdAnnulla_;
  bool attesaFinita_ = false;
};

}  // namespace vordan::server
