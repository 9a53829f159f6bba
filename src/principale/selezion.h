#pragma once
// The dossier choice: the user picks a management year, a directive of that year and one
// of its dossiers; Conferma makes it the working dossier. The window also shows the
// operator's CIF-mode choice, whose change the CIF management runs at Conferma, and
// keeps the reply of the CIF service requests sent from it. Always shown modally.
#include <string>

#include "principale/risposta_trasferimento.h"
#include "platform/forms/form.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vordan {

namespace transfer {
class TransferControl;
}

using RispostaSelezion = RispostaTrasferimento;
using ControlloInetSelezion = ControlloInet;

struct SceltaPratica;

class Selezion : public forms::Form {
 public:
  Selezion();

  // The reply of the service request in progress, and the state change of the window's
  // transfer control that fills it.
  RispostaSelezion& risposta() { return risposta_; }
  void Inet_StateChanged(int State, const ControlloInetSelezion& Inet);
  // The text of CmbSceltaGestioneCIF at the first activation.
  const std::string& SceltaCIFIniziale() const { return SceltaCIFIniziale_; }
  // The text CmbSceltaGestioneCIF shows now.
  std::string SceltaCIFAttuale() const;

 protected:
  void onLoad() override;
  void onActivate() override;
  // Closed while the CIF change runs, the window cancels the request in flight and stays
  // until the change has ended.
  void onUnload(bool& cancel) override;

 private:
  void costruisciScelta(QGridLayout* griglia);
  void costruisciDettagli(QGridLayout* griglia);
  void costruisciGestioneCIF();
  void costruisciComandi();

  void cmbAnnoGest_Click();
  void cmbDirett_Click();
  void cmbNumPratica_Click();
  void OptValuta_Click(int Index);
  void cmdAiuto_Click();
  void cmdAnnul_Click();
  void cmdConfer_Click();
  void cmdCUP_Click();

  void caricaAnniGestione();
  void caricaDirettive();
  void caricaPratiche();
  void leggiDetermina();
  void selezionaSituazioneDiLavoro();
  void mostraSceltaGestioneCIF();
  bool ApplicaSelezione();
  void aggiornaGestioneCIFDopoSelezione();
  void EseguiVariazioneSceltaCIF();
  SceltaPratica sceltaCorrente() const;

  QComboBox* cmbAnnoGest_;
  QLabel* lblAnnoFormativo_;
  QComboBox* cmbDirett_;
  QComboBox* cmbNumPratica_;
  QLabel* LblDet_;
  QLabel* lblDataDet_;
  QLabel* lblSceltaForfaitPratica_;
  QLabel* Label10_;
  QRadioButton* OptValuta_[2];
  QLineEdit* TXTRegimeContabile_;
  QComboBox* CmbSceltaGestioneCIF_;
  QPushButton* cmdSceltaGestioneCIF_;
  QPushButton* cmdConfer_;
  QPushButton* cmdAnnul_;
  QPushButton* cmdCUP_;
  QPushButton* cmdAiuto_;

  RispostaSelezion risposta_;
  std::string SceltaCIFIniziale_;
  // The transfer control of the CIF change while the change runs (null otherwise): the
  // window's ways out cancel its request.
  transfer::TransferControl* InetVariazione_ = nullptr;
};

// Shows the dossier choice modally.
void MostraSelezion();

}  // namespace vordan
