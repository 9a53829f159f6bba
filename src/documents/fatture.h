#pragma once
// The document editor (the window Fatture): one expense document, new or stored, opened
// modally by the document picker (Cerca) or by the register (CercaDaMain). Its fields
// follow the type and payment rules of regole_fatture.h, its amounts and dates are bound
// by campi_importo_qt.h, and "Conferma" runs the save chain of catena_salvataggio.h.
// Only the two openers and the tests include it: it brings in QWidget.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/campi_importo_qt.h"
#include "documents/catena_salvataggio.h"
#include "documents/cerca_da_main.h"
#include "documents/documento.h"
#include "documents/elenco_fatture.h"
#include "documents/elenco_riferimenti.h"
#include "documents/partner_documento.h"
#include "platform/forms/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

class Fatture : public forms::Form, public DestinatarioRiferimento, public ChiamanteElencoFatture,
                public EditorPartner {
 public:
  // Opened by the document picker: the hand-off is in the working state (gNuovoGiustificativo,
  // gProgrGiustificativo, gTipoGiustifFatture, gChiamanteFatture).
  explicit Fatture(db::Connection& connessione, QWidget* genitore = nullptr);
  // Opened by the register: the hand-off is `richiesta`, which also gets the outcome.
  Fatture(db::Connection& connessione, RichiestaFatture& richiesta, QWidget* genitore = nullptr);

  // The save chain the "Conferma" button runs (SalvaFatture unless a test binds another).
  using Salva = std::function<RisultatoSalvataggio(db::Connection&, CampiFatture&,
                                                   const ContestoSalvataggio&)>;
  static Salva& salva();
  // The CUP list of the working dossier (frmCodiciCUP); a test may bind its own, and an
  // emptied hook makes the button do nothing.
  static std::function<void()>& mostraCodiciCUP();
  // The partner picker ("Seleziona"); a test binds one of its own.
  void impostaSceltaPartner(ApriSceltaPartner apri) { sceltaPartner_ = std::move(apri); }

  // "" until the editor closes: "CONFERMA" after a save, "ANNULLA" after a confirmed cancel.
  const std::string& esitoChiusura() const { return esitoChiusura_; }
  // The whole set of boxes as the save reads them.
  CampiFatture campi() const;

  // DestinatarioRiferimento (the supplier picker).
  std::string fornitore() const override;
  std::string codFiscaleRiferimento() const override;
  void impostaRiferimento(const std::string& codFiscale, const std::string& nome) override;
  // ChiamanteElencoFatture (the invoice picker).
  std::string numeroFatturaRif() const override;
  void fatturaScelta(const std::string& progrGiustificativo) override;
  // EditorPartner.
  std::string partnerCodFiscale() const override;
  void impostaPartner(const std::string& codFiscale, const std::string& denominazione) override;

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  // What the opener hands over, whichever it is.
  struct Apertura {
    bool nuovo = true;
    std::string progr;
    std::string grupOpe;
    long operatore = 0;
    std::string annualitaCif = "9999";
    std::string tipoGiustif;
    std::string chiamante;
  };
  Fatture(db::Connection& connessione, RichiestaFatture* richiesta, QWidget* genitore);

  void costruisci();
  void caricaListe();
  bool caricaDocumento();
  void caricaCampi(const Documento& d);
  void attivaNuovo();
  void attivaEsistente();
  void preparaNuovoGiustificativo();
  void selezionaTipo(const std::string& voce);
  void regoleTipo();
  void regolaPagamento();
  void impostaChiaveRif(const std::string& chiave);
  void mostraFatturaRif();
  void layoutNotaAccredito();
  void datiDellaFattura();
  void riformattaImporti();
  void scriviEsito(const std::string& valore);

  void cercaRiferimento();
  void cercaFattura();
  void selezionaPartner();
  void rimuoviPartner();
  void conferma();
  void annulla();
  void aiuto();

  db::Connection& c_;
  RichiestaFatture* richiesta_ = nullptr;
  Apertura apertura_;
  long argomentoAiuto_ = 0;
  std::string esitoChiusura_;
  long numAttivazioni_ = 0;
  std::optional<Documento> memorizzato_;  // the stored row of a modified document
  // The picker flags and the last confirmed invoice belong to this opening, so nothing left
  // over from an earlier one can steer an activation or a reference key.
  bool daElencoRiferimenti_ = false;
  bool daElencoFatture_ = false;
  std::string fatturaRifScelta_;
  std::string chiaveRif_;  // the reference invoice's key (lblChiaveFatturaRif)
  RipristinoData ripristinoData_;
  RipristinoData ripristinoQuietanza_;
  ApriSceltaPartner sceltaPartner_;
  bool regoleSospese_ = false;

  QComboBox* cmb_fattura_ = nullptr;
  QComboBox* CmbCodPag_ = nullptr;
  QLabel* lblNumFattura_ = nullptr;
  QLabel* lblChiaveFatturaRif_ = nullptr;
  QLabel* lblImpTotFatturaRif_ = nullptr;
  QLineEdit* txtProgrGiustificativo_ = nullptr;
  QLineEdit* txtNumFattura_ = nullptr;
  QLineEdit* MaskData_ = nullptr;
  QLineEdit* Txt_descr_ = nullptr;
  QLineEdit* txt_Fornitore_ = nullptr;
  QLineEdit* txtRiferimento_CodFisc_ = nullptr;
  QLineEdit* TxtAltroPag_ = nullptr;
  BoxImporti importi_;
  QLineEdit* maskDataQuietanza_ = nullptr;
  QCheckBox* ChkCostoIndirFunz_ = nullptr;
  QLineEdit* txtPartnerCodFisc_ = nullptr;
  QLineEdit* txtPartnerDenom_ = nullptr;
  QPushButton* cmdPartner_ = nullptr;
  QPushButton* cmdRimuoviPartner_ = nullptr;
  QGroupBox* frameNoteAcc_ = nullptr;
  QLabel* Label21_ = nullptr;
  QLabel* Label22_ = nullptr;
  QPushButton* cmdCercaFattura_ = nullptr;
  QLineEdit* txtNumFatturaRif_ = nullptr;
  QLineEdit* txtDataRif_ = nullptr;
  QLineEdit* txtPartitaIvaRif_Acc_ = nullptr;
};

}  // namespace vordan::documents
