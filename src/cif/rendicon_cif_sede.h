#pragma once
// RendiconCIFsede ("Quote Parte CIF di livello Sede/Organismo"): the head-office CIF shares
// of one CIF year, shown one at a time for the chosen item and sub-item, with the year's
// summary, subtotals, filter and print. The window builds its controls and lists
// (rendicon_cif_sede.cpp, rendicon_cif_sede_elenco.cpp) and hands the rules to the logic
// of salva_quota_sede.h, subtotali_sede.h and stampa_quote_sede.h
// (rendicon_cif_sede_comandi.cpp). It is the "RENDICON_CIF" caller of the document picker,
// which it opens through the function its opener gives it, since the picker lives in a
// subsystem above this one. Widget header: include it where the window is built or driven.
#include <functional>
#include <string>
#include <vector>

#include "cif/stampa_quote_sede.h"
#include "cif/subtotali_sede.h"
#include "core/chiamante_cerca.h"
#include "core/form_con_aiuto.h"
#include "platform/db/recordset.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vordan::cif {

class RendiconCIFsede : public FormConAiuto, public ChiamanteRendiconCIF {
 public:
  // `apriCerca` shows the document picker modally for this window.
  using ApriCerca = std::function<void(ChiamanteRendiconCIF&)>;
  explicit RendiconCIFsede(ApriCerca apriCerca);
  ~RendiconCIFsede() override;

  // The document picker's caller interface: the chosen document into the share frame.
  void riceviDocumento(const ControlliDocumentoScelto& valori) override;

  // Window state, named as every part of the window names it.
  std::string CriterioRitorno;
  int IndiceVoceIniziale = 0, IndiceSottoVoceIniziale = 0;
  db::Recordset ElencoQuote;
  db::Recordset RiepilogoQuote;
  std::vector<SubTotaleSede> SubTotaliQuote;
  std::string CriterioIniziale;
  std::string VoceIniziale, SottoVoceIniziale;
  std::string Modalita;
  std::string CodVoce, CodSottoVoce;
  double QuotaIniziale = 0, QuotaInizialeEuro = 0;
  bool InserimentoInCorso = false;
  bool ImpostazioneCombo = false;

  // Public methods.
  void ImpostaNavigazione(bool abilita);
  void AzzeraCampi();
  void PulsantiAbilitati();
  void AggiornaDati();

  // Event handlers.
  void CmbVocediSpesa_Click();
  void cmbSottoVocediSpesa_Click();
  void cmbAnnualitaCIF_Click();
  void SpostaRecord(const std::string& direzione);
  void Cmd_Visualiz_Click();
  void Cmd_Inserzione_Click();
  void Cmd_Modifica_Click();
  void cmd_Annulla_Click();
  void Cmd_Cancella_Click();
  void cmd_salva_Click();
  void cmd_ritorna_Click();
  void cmdFiltro_Click();
  void cmdStampa_Click();
  void cmdEsci_Click();

  // The share shown as the year list's grid selects it (the row of RiepilogoQuote).
  void selezionaRigaRiepilogo(int riga);

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  void costruisciIntestazione();
  void costruisciScelta();
  void costruisciQuota();
  void costruisciRiepilogo();
  void costruisciComandi();
  void collegaCampi();

  void NascondiEtichette();
  void LeggiCodiciVoce();
  void AbilitaNavigazione();
  void AggiornaFinestra();
  void CaricaElencoQuote();
  void CaricaRiepilogo();
  void FormattaImporti();
  void CaricaVociCIF();
  void CaricaAnnualitaCIF();
  void ImpostaPeriodoAnnualita();
  void AggiornaSubTotali();
  void mostraRiepilogo();

  void attesa(bool on);
  void impostaLayoutTipo();
  void impostaStatoQuietanza();
  void statoModifica(bool inserimento);
  void bloccaImportiPerValuta();
  void mostraAnnualita(const std::string& annualita);
  // Finds the share of a criterion ("Contatore='12'", "Contatore=12" or "12") in the list,
  // from its first row or from the current one; false (past the last row) when absent.
  bool trovaContatore(db::Recordset& rs, const std::string& criterio, bool dalPrimo);
  void mostraGrigliaRiepilogo();
  std::string contatoreCorrente(const db::Recordset& rs) const;
  void spostaFuoco(const std::string& controllo);

  ApriCerca apriCerca_;

 public:
  // Where the print of the summary goes (the program's own choice unless a test says).
  OpzioniStampaQuoteSede opzioniStampa;

  // Controls, named as the program names them.
  QGroupBox* FrameOperaotre = nullptr;
  QLabel* lblGrupCodOper = nullptr;
  QLabel* lblDenOper = nullptr;
  QGroupBox* Frame6 = nullptr;
  QLabel* lblDirettiva = nullptr;
  QLabel* lblAnnoFormativo = nullptr;
  QLabel* lblNumPratica = nullptr;
  QLabel* lblNumDetermina = nullptr;
  QLabel* lblDataDetermina = nullptr;
  QGroupBox* Frame2 = nullptr;
  QWidget* Picture3 = nullptr;
  QComboBox* CmbVocediSpesa = nullptr;
  QComboBox* cmbSottoVocediSpesa = nullptr;
  QComboBox* cmbAnnualitaCIF = nullptr;
  QLineEdit* MaskEdBoxDal = nullptr;
  QLineEdit* MaskEdBoxAl = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtCodGiustificativo = nullptr;
  QLineEdit* txtProgrGiustificativo = nullptr;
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
  QLineEdit* txt_QuotaRimanente = nullptr;
  QLineEdit* txt_QuotaRimanenteEuro = nullptr;
  QLineEdit* txtPercAttrib = nullptr;
  QLineEdit* txtCodTipoGiustif = nullptr;
  QLineEdit* txtImportoTot = nullptr;
  QLabel* lblStato = nullptr;
  QLineEdit* maskDataQuietanza = nullptr;
  QLabel* lblNumRecord = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrevious = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QPushButton* Cmd_Inserzione = nullptr;
  QPushButton* Cmd_Modifica = nullptr;
  QPushButton* Cmd_Cancella = nullptr;
  QPushButton* cmd_salva = nullptr;
  QPushButton* cmd_Annulla = nullptr;
  QPushButton* Cmd_Visualiz = nullptr;
  QGroupBox* Fr_Riepilogo = nullptr;
  QTableWidget* GridRiepilogo = nullptr;
  QTableWidget* dbGridSubTotali = nullptr;
  QLineEdit* txt_TotEuro = nullptr;
  QLineEdit* txt_Tot = nullptr;
  QPushButton* cmd_ritorna = nullptr;
  QPushButton* cmdStampa = nullptr;
  QLabel* xlblStampa = nullptr;
  QPushButton* cmdFiltro = nullptr;
  QLabel* Panel_Attesa = nullptr;
  QPushButton* cmdAiuto = nullptr;
  QPushButton* cmdEsci = nullptr;
  QLabel* lblAiuto = nullptr;
  QLabel* lblEsci = nullptr;
};

// The main window's head-office share command: the window, shown modally.
void MostraRendiconCIFsede(RendiconCIFsede::ApriCerca apriCerca);

}  // namespace vordan::cif
