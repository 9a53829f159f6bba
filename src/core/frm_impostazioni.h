#pragma once
// The first-run dialog of an installation: stand-alone or multi-user, and the database
// file. It sets gTipoInstallazione, gPercorsoDB and gNomeFileDB; when the settings file
// holds no role yet it asks for it through frmServerClient. The caller writes the values.
#include <string>

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vordan {

class Frm_Impostazioni : public forms::Form {
 public:
  Frm_Impostazioni();

 protected:
  void onLoad() override;
  void onActivate() override;
  // Closed without a save that passed the checks, the dialog leaves no installation type.
  void onUnload(bool& cancel) override;

 private:
  void cmdSfoglia_Click();
  void Cmd_Ok_Click();
  void cmdHelp_Click();

  QRadioButton* opt_Locale_;
  QRadioButton* opt_InRete_;
  QLineEdit* txtDatabase_;
  QPushButton* cmdSfoglia_;
  QPushButton* Cmd_Ok_;
  QPushButton* cmdEsci_;
  QPushButton* cmdHelp_;
  // The file chosen in the file dialog: the checks and the saved values use it, the
  // text box only shows it.
  std::string percorsoScelto_;
  bool salvato_ = false;
};

// Binds the first-run dialog that LeggiImpostazioniInstallazione shows when the
// installation type is missing: Frm_Impostazioni, modal.
void registraDialoghiPrimaInstallazione();

}  // namespace vordan
