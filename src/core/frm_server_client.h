#pragma once
// The role dialog of a new installation: SERVER or CLIENT. Saving writes the role as key
// Versione of section Installazione; a CLIENT also renames its local database and
// operator files.
#include "platform/forms/form.h"

class QPushButton;
class QRadioButton;

namespace vordan {

class frmServerClient : public forms::Form {
 public:
  frmServerClient();

 protected:
  void onLoad() override;

 private:
  void cmdOK_Click();

  QRadioButton* optServer_;
  QRadioButton* optClient_;
  QPushButton* cmdOK_;
  QPushButton* cmdAnnulla_;
};

}  // namespace vordan
