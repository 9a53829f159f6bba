#pragma once
// The window of a version check while its request waits (the start-up's and the download
// menu's): it says what the program is waiting for, and its Annulla gives the check up
// (the request is cancelled and the caller goes on as after a failed check). Shown without
// holding the caller, which waits for the request; modal for the user, so that nothing
// else starts meanwhile.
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
  // `notaAnnulla`: what Annulla leads to, for the caller's user.
  FrmAttesaVersione(transfer::TransferControl& controllo, const char* notaAnnulla);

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
