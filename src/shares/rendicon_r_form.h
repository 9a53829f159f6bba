#pragma once
// The window of the cost-share form by document. Its state is kept in members named as the
// program names them (ModoForm, rset_Quote, CodQuotaSalvata, ...), so that the commands
// New, Modify, Delete, Save and the return from the summary reach it.
#include <functional>
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "core/chiamante_cerca.h"
#include "shares/righe_quote.h"
#include "shares/sel_corso_qp.h"
#include "shares/subtotali_qp.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vordan::shares {

class RendiconR : public FormConAiuto,
                  public ChiamanteRendiconR,
                  public ChiamanteSelCorsoQP {
 public:
  explicit RendiconR(QWidget* genitore = nullptr);
  ~RendiconR() override;

  // The document picker's caller interface ("RENDICONR").
  std::string lblProgrGiustificativo() const override;
  std::string lblCodTipo() const override;
  std::string lblTipo() const override;
  // The activity picker's caller interface.
  std::string lblDescr() const override;
  std::string lblData() const override;
  void riceviAttivita(const AttivitaSceltaQP& attivita) override;

  // Display (the share frame, summary, subtotals, amount boxes).
  void AggiornaDati();
  void AzzeraCampi();
  void ImpostaNavigazione(bool abilita);
  void PulsantiAbilitati();
  void RipristinaPulsanti();
  void LeggiVoceSottovoce();
  void NascondiDidascalie();
  void CaricaPrimoGiustificativo();
  bool VerificaVoceCostoIndiretto() const;
  void CaricaQuoteVoce();
  void CaricaRiepilogo();
  void MostraSubTotali();
  void AggiornaImportiEuro();

  // Commands.
  void cmdSelGiustif_Click();
  void CmbVocediSpesa_Click();
  void cmbSottoVocediSpesa_Click();
  void cmd_Annulla_Click();
  void Cmd_Visualiz_Click();
  void cmdSelezion_Click();
  void cmdAiuto_Click();
  void cmdEsci_Click();
  // Filled by the save and by New, Modify, Delete and the return from the summary.
  void cmd_salva_Click();
  void Cmd_Inserzione_Click();
  void Cmd_Modifica_Click();
  void Cmd_Cancella_Click();
  void cmd_ritorna_Click();

  // Form state.
  std::string ModoForm;
  std::string CodVoce, CodSottoVoce;
  RigheQuote rset_Quote;
  RigheQuote rset_Riepilogo;
  std::vector<SubTotaleQP> rset_SubTotali;
  std::string CodQuotaSalvata, VoceSalvata, SottoVoceSalvata;
  double ImportoPrecedenteEuro = 0;
  bool InserimentoInCorso = false;

  // Controls the commands work on.
  QLabel *lblProgrGiustificativo_ = nullptr, *lblNumFatturaVal = nullptr, *lblDescr_ = nullptr,
         *lblTipo_ = nullptr, *lblCodTipo_ = nullptr, *lblData_ = nullptr, *lblRifCodFisc = nullptr,
         *LblRif = nullptr, *lblImporto = nullptr, *lblImportoEuro = nullptr, *Label14 = nullptr,
         *Shape12 = nullptr, *lblDataQ = nullptr;
  QLabel *lblProgrAttivita = nullptr, *lblAnnoInizio = nullptr, *lblAccorp = nullptr,
         *lblCompo = nullptr, *lblDenCompo = nullptr, *lblQualiCap = nullptr,
         *lblIdAttivita = nullptr, *lblNumRecord = nullptr;
  QLabel *lblImposta = nullptr, *lblAiuto = nullptr, *lblEsci = nullptr, *Panel_Attesa = nullptr;
  QLineEdit *txt_importo = nullptr, *txt_importoEuro = nullptr, *txt_QuotaRimanente = nullptr,
            *txt_QuotaRimanenteEuro = nullptr, *txt_Tot = nullptr, *txt_TotEuro = nullptr,
            *txtCodGiustificativo = nullptr;
  QCheckBox* ChkQPdelegata = nullptr;
  QComboBox *CmbVocediSpesa = nullptr, *cmbSottoVocediSpesa = nullptr;
  QWidget* Picture3 = nullptr;
  QGroupBox *Fr_Riepilogo = nullptr, *Fra_QuotaParte = nullptr;
  QTableWidget *GridRiepilogo = nullptr, *dbGridSubTotali = nullptr;
  QPushButton *cmdSelGiustif = nullptr, *Cmd_Inserzione = nullptr, *Cmd_Modifica = nullptr,
              *Cmd_Cancella = nullptr, *cmd_salva = nullptr, *cmd_Annulla = nullptr,
              *Cmd_Visualiz = nullptr, *cmdSelezion = nullptr, *cmdAiuto = nullptr,
              *cmdEsci = nullptr, *cmd_ritorna = nullptr;
  QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  void costruisciIntestazione(QWidget* genitore);
  void costruisciCriteri(QWidget* genitore);
  void costruisciVoci(QWidget* genitore);
  void costruisciQuota(QWidget* genitore);
  void costruisciRiepilogo(QWidget* genitore);
  void costruisciComandi(QWidget* genitore);
  void caricaVoci();
  void scriviIntestazioneDaScelta();
  // Fills the header from the document's row; false when the operator has no such document.
  bool scriviIntestazioneDaBase(const std::string& progrGiustificativo);
  void svuotaIntestazione();
  void mostraQuietanza(const std::string& data);
  void mostraDocumento();  // the share list, subtotals and summary under the waiting panel
  void riempiGrigliaRiepilogo();
  void riempiGrigliaSubTotali();
  void scriviTotale(double lire);
  void entraInModifica();  // New and Modify: only Save and Annulla stay enabled
  void sbloccaImporti();   // the amount box of the working currency is typed in
};

}  // namespace vordan::shares
