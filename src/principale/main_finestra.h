#pragma once
// The main window, shown inside the main frame: the program's commands (each a picture
// button with a caption label beside it that runs the same command), the operator, the
// clock and calendar, the links, and the exit with its rotating database copy.
//
// Load reads the program mode and the highlight options; every activation (also each
// return from a window that a command opened) shows the operator, warns about a working
// dossier acquired with an earlier version, and runs the CIF checks and, once per run, the
// version check. Unloading the window ends the program.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "principale/main_risposta.h"
#include "platform/forms/form.h"

class QCalendarWidget;
class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QTimer;

namespace vordan {

class MDI_Main;

// lblDenOper: "-  " and the operator's whole name; a name longer than 58 characters is
// also the tooltip.
struct TestoDenominazione {
  std::string testo;
  std::string suggerimento;
};
TestoDenominazione DenominazioneOperatore(const std::string& denominazione);

class Main : public forms::Form {
 public:
  Main();
  ~Main() override;

  // Enables or disables the twelve main commands and their caption labels, and answers
  // the controls it touched, in order.
  std::vector<QWidget*> AbilitaComandi(bool abilita);

  // The hover highlight: the caption label named `nome` takes the look of the user's
  // options, every other caption the plain look ("XX" names none).
  void EvidenziaComando(const std::string& nome);

  // The Load steps again (the operator-data update runs them after reloading the operator).
  void RipetiCaricamento();

  // The waiting panel, shown while the server checks run.
  void MostraAttesa(bool mostra);

  // The reply of the request in progress, filled by the transfer control's state change.
  RispostaMain& risposta() { return risposta_; }

  // Click handlers of the commands that belong to the window itself.
  void cmdEsci_Click();
  void cmdOpzioni_Click();
  void cmdAggInst_Click();
  void lblCalendario_Click();
  void Timer_Timer();

  // The help topic that F1 opens.
  long HelpContextID = 0;

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void creaControlli();
  void creaComandi(QGridLayout& griglia);
  QLayout* creaColonnaDestra();
  QLayout* creaCollegamenti();
  void aggiungiComando(QGridLayout& griglia, int riga, int colonna, const char* pulsante,
                       const char* etichetta, const char* didascalia, int icona,
                       std::function<void()> comando);
  void PassiCaricamento();
  void mostraOperatore();
  void avvisaPraticaPrecedenteVersione();
  void passiCIF();

  bool PrimaAttivazione = false;
  bool attivazioneInCorso_ = false;
  RispostaMain risposta_;

  QFrame* Picture1_ = nullptr;
  QFrame* imgSfondo_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLabel* lblGrOpe_ = nullptr;
  QLabel* lblCompo_ = nullptr;
  QLabel* lblDenOper_ = nullptr;
  QFrame* pnlAttesa_ = nullptr;
  QCalendarWidget* calendario_ = nullptr;
  QLabel* lblCalendario_ = nullptr;
  QLabel* lblNow_ = nullptr;
  QTimer* Timer_ = nullptr;
  QPushButton* cmdGrafico_ = nullptr;

  // What a click on a caption label runs, and the caption label a button's hover lights.
  std::map<QObject*, std::function<void()>> clicEtichette_;
  std::map<QObject*, std::string> etichettaDelPulsante_;
};

// The one main window of the run, created on first use inside the frame.
Main& finestraPrincipale(MDI_Main& cornice);
void chiudiFinestraPrincipale();

}  // namespace vordan
