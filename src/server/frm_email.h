#pragma once
// The support request form (frmEmail, "Contatta l'assistenza"): it shows the operator and
// what it reads of the workstation, takes the sender's address, a phone number, a
// reference person and the problem, and sends them to the support service, showing what
// the service answers. Opened modally by the main window; it stays open after a send.
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "server/stato_richiesta.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vordan::transfer {
class TransferControl;
}

namespace vordan::server {

class FrmEmail : public forms::Form {
 public:
  FrmEmail();
  ~FrmEmail() override;

  void InviaMail_Click();
  void cmdEsci_Click();

 protected:
  void onLoad() override;
  // Closed while a request runs, the window first cancels it, then stays until the
  // request's steps have ended.
  void onUnload(bool& cancel) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;

 private:
  QWidget* comandoConForma(QPushButton* comando, QFrame* forma);
  void compilaCampi();
  bool campiObbligatoriPresenti();
  void inviaRichiesta();
  void evidenzia(QFrame* forma);

  QLineEdit* txtMittente_;
  QLineEdit* txtOggetto_;
  QPlainTextEdit* TxtMessaggioFX_;
  QLineEdit* txtNumTel_;
  QLineEdit* TxtRif_;
  QPlainTextEdit* TxtProb_;
  QPushButton* InviaMail_;
  QPushButton* cmdEsci_;
  QFrame* ShpInvia_;
  QFrame* ShpEsci_;

  // Read once per opening and sent unchanged by every request of it.
  std::string sistemaOperativo_;
  std::string browser_;
  std::unique_ptr<transfer::TransferControl> Inet_;
  StatoRichiesta richiesta_;
  bool invioInCorso_ = false;
};

}  // namespace vordan::server
