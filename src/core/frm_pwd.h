#pragma once
// The identification dialog shown before the dossier lists connect to the administration's
// server: it shows (or asks for) the operator, offers the saved password and asks for the
// e-mail address. Its outcome is gEMail: the confirmed address, "" when the user left the
// dialog any other way (Annulla or its close button quietly, Esc with "E' impossibile
// continuare."), which the caller takes as a cancel. When no operator was known, the
// typed group and code become gGrupOpe and gOperatore.
#include "platform/forms/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QWidget;

namespace vordan {

class FrmPwd : public forms::Form {
 public:
  FrmPwd();

 protected:
  void onLoad() override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CmdConferma_Click();
  void cmdEsci_Click();
  void tastoEsc();
  void txtEmail_LostFocus();

  QLabel* Label2_;
  QLabel* Label5_;
  QLineEdit* txtOperatore_;
  QLineEdit* txtGRupo_;
  QLineEdit* TxtOper_;
  QLineEdit* TxtPwd_;
  QLineEdit* txtEmail_;
  QPushButton* CmdConferma_;
  QPushButton* cmdEsci_;
  QStackedLayout* righeOperatore_;
  QWidget* codiciOperatore_;
};

}  // namespace vordan
