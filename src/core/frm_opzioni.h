#pragma once
// The user's personal options: how the main window highlights the command caption under
// the mouse, and the e-mail address of the server requests. Saving checks the address
// first and then writes the per-user settings and the three gOpt... variables together;
// leaving with unsaved changes asks whether to save them.
#include "platform/forms/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vordan {

class frmOpzioni : public forms::Form {
 public:
  frmOpzioni();

 protected:
  void onLoad() override;
  // Annulla and the window's close button: with changes, "Salvare le modifiche
  // effettuate?"; Yes saves (and stays open when the address is refused), No discards.
  void onUnload(bool& cancel) override;

 private:
  // True when it saved; false when the address was refused (nothing saved).
  bool SalvaOpzioni();
  void cmdSalva_Click();

  QCheckBox* ckSottolinea_;
  QCheckBox* ckAumenta_;
  QCheckBox* ckCambia_;
  QLineEdit* txtEmail_;
  QPushButton* cmdSalva_;
  QPushButton* cmdAnnulla_;
  bool OpzioniModificate_ = false;
};

}  // namespace vordan
