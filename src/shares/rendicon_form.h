#pragma once
// The cost-share form by activity, Rendicon: the selection of CIF year, activity, direct or
// indirect costs, item and sub-item (rendicon_selezione.cpp), the share shown one at a time
// with its twin lire/euro amount boxes (rendicon_quote.cpp), the summary and subtotals
// (subtotali_qp.h), and the commands whose work lives in rendicon_comandi.cpp. It is the
// "RENDICON" caller of the document picker. Widget code only: include it where the form is
// built or driven.
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "core/chiamante_cerca.h"
#include "shares/righe_quote.h"
#include "shares/subtotali_qp.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vordan::shares {

class Rendicon : public FormConAiuto, public ChiamanteRendicon {
 public:
  Rendicon();

  // The document picker's caller interface.
  std::string cmbCorsi() const override;
  void riceviDocumento(const ControlliDocumentoScelto& valori) override;

  // Form-level state, named as every part of the form names it.
  std::string ModoForm;
  RigheQuote rset_Quote;
  RigheQuote rset_Riepilogo;
  std::vector<SubTotaleQP> rset_SubTotali;
  long CodQuotaCorrente = 0;
  bool MantieniPosizione = false;
  bool InserimentoInCorso = false;
  std::string CodQuotaSalvata;
  std::string VoceSalvata, SottoVoceSalvata;
  std::string CodVoce, CodSottoVoce;
  std::string FiltroDelega;
  std::string VoceCIF;
  int SottoVoceCIF = 31;
  double ImportoPrecedente = 0, ImportoPrecedenteEuro = 0;
  double ImportoMassimoCIF = 0;
  struct Attivita {
    long IdAttivita = 0;
    std::string DenCorso;
  };
  std::vector<Attivita> ElencoAttivita;

  // Public methods of the form.
  void PulsantiAbilitati();
  void IniCmbDelega();
  void AggiornaDati();
  void AzzeraCampi();
  void ImpostaNavigazione(bool abilita);
  void RipristinaPulsanti();
  void AbilitaOpzioniCIF();
  void LeggiVoceSottovoce();
  void CaricaQuoteVoce();
  void CaricaRiepilogo();
  void MostraSubTotali();
  bool VerificaVoceCIFSelezionata() const;
  // The payment date of the CIF pool of gAnnualitaCIF as dd/mm/yyyy; "" for "0000".
  std::string leggiDataQuietanzaCIF() const;
  void AggiornaImportiEuro();
  // The euro box left by the user (its LostFocus).
  void esceImportoEuro();

  // Command handlers; their work is filled in with the save, delete and cap rules.
  void cmd_salva_Click();
  void Cmd_Inserzione_Click();
  void Cmd_Modifica_Click();
  void Cmd_Cancella_Click();
  void cmdMaxImportoIndiretto_Click();
  void cmdGruppiSpesa_Click();
  void cmdCorsoPadre_Click();
  void cmdSelezion_Click();
  void cmdEsci_Click();
  void CmdForzatureDebug_Click();
  void cmd_Annulla_Click();
  void cmd_ritorna_Click();
  void Cmd_Visualiz_Click();
  void SpostaRecord(const std::string& direzione);

  // Selection handlers.
  void cmbCorsi_Click();
  void cmbAnnualitaCIF_Click();
  void optCIF_Click();
  void CmbVocediSpesa_Click();
  void cmbSottoVocediSpesa_Click();
  void cmbDelega_Click();

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void costruisciSelezione();
  void costruisciQuota();
  void costruisciRiepilogo();
  void costruisciComandi();
  void collegaImporti();

  void MostraPeriodoCIF();
  void LeggiDatiAttivita();
  void CaricaComboAttivita();
  void CaricaComboVoci();
  void CaricaComboAnnualitaCIF(const std::string& sceltaForfait);
  bool PraticaForfait() const;
  void attesa(bool on);
  void rimuoviQuotaCIFErrata();
  void impostaLayoutTipo();
  void impostaStatoQuietanza();
  // Pieces of the commands (rendicon_comandi.cpp and its siblings).
  void costruisciRitorna();
  bool vistaForfait() const;
  void bloccaImportiPerValuta();
  void disabilitaComandiModifica();
  void spostaFuoco(const std::string& controllo);
  void inserzioneCIF();
  void inserzioneDocumento();
  void mostraDisponibilitaCIF();
  void chiudiRiepilogo();

 public:
  // Controls, named as the program names them.
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QGroupBox* Fr_Riepilogo = nullptr;
  QLabel* Panel_Attesa = nullptr;
  QComboBox* cmbCorsiBox = nullptr;  // objectName "cmbCorsi"
  QLabel* lblCombo = nullptr;
  QLabel* lblComp = nullptr;
  QLabel* lblDenComp = nullptr;
  QLabel* Label19 = nullptr;
  QPushButton* cmdCorsoPadre = nullptr;
  QRadioButton* optCIFno = nullptr;
  QRadioButton* optCIFsi = nullptr;
  QComboBox* cmbAnnualitaCIF = nullptr;
  QLabel* lblCIFDal = nullptr;
  QLineEdit* MaskEdBoxDal = nullptr;
  QLabel* lblCIFAl = nullptr;
  QLineEdit* MaskEdBoxAl = nullptr;
  QLabel* lblCifaForfait = nullptr;
  QComboBox* CmbVocediSpesa = nullptr;
  QComboBox* cmbSottoVocediSpesa = nullptr;
  QLabel* lblAnnoFormativo = nullptr;
  QLabel* lblDirettiva = nullptr;
  QLabel* lblNumPratica = nullptr;
  QLabel* lblNumDetermina = nullptr;
  QLabel* lblDataDetermina = nullptr;
  QComboBox* cmbDelega = nullptr;
  QTableWidget* GridRiepilogo = nullptr;
  QTableWidget* dbGridSubTotali = nullptr;
  QLineEdit* txt_Tot = nullptr;
  QLineEdit* txt_TotEuro = nullptr;
  // Share frame.
  QLabel* lblNumRecord = nullptr;
  QLabel* lblNumFattura = nullptr;
  QLineEdit* txtNumFattura = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* txt_Giustif = nullptr;
  QLineEdit* txt_TipoGiustif = nullptr;
  QLineEdit* MaskData = nullptr;
  QLineEdit* txtRiferimento_CodFisc = nullptr;
  QLineEdit* txt_Fornitore = nullptr;
  QLineEdit* txt_importo = nullptr;
  QLineEdit* txt_importoEuro = nullptr;
  QLineEdit* txt_PartnerCF = nullptr;
  QLineEdit* txt_PartnerDenom = nullptr;
  QLineEdit* txt_QuotaRimanente = nullptr;
  QLineEdit* txt_QuotaRimanenteEuro = nullptr;
  QLineEdit* txtFlagCif = nullptr;
  QLineEdit* txtCodTipoGiustif = nullptr;
  QLineEdit* txtProgrGiustificativo = nullptr;
  QLineEdit* txtCodGiustificativo = nullptr;
  QLineEdit* txtImportoTot = nullptr;
  QLineEdit* maskDataQuietanza = nullptr;
  QLabel* lblStato = nullptr;
  QCheckBox* ChkQPdelegata = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrevious = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  // Commands.
  QPushButton* Cmd_Inserzione = nullptr;
  QPushButton* Cmd_Modifica = nullptr;
  QPushButton* Cmd_Cancella = nullptr;
  QPushButton* Cmd_Visualiz = nullptr;
  QPushButton* cmd_salva = nullptr;
  QPushButton* cmd_Annulla = nullptr;
  QPushButton* cmdSelezion = nullptr;
  QPushButton* cmdAiuto = nullptr;
  QPushButton* cmdEsci = nullptr;
  QPushButton* cmdGruppiSpesa = nullptr;
  QPushButton* cmdMaxImportoIndiretto = nullptr;
  QPushButton* CmdForzatureDebug = nullptr;
  QPushButton* cmd_ritorna = nullptr;  // on the summary panel

 private:
};

}  // namespace vordan::shares
