#pragma once
// The state-change handler of a requesting window's transfer control. One class for every
// window: they differ only in the texts and indicators the variant names (the status
// label, the advice for a server name that cannot be resolved, the progress bar, the
// installation-number dialog's own message and progress panel).
#include <functional>
#include <string>
#include <string_view>

#include "server/stato_richiesta.h"

namespace vordan {

namespace transfer {
class TransferControl;
}

struct VarianteGestore {
  bool etichettaStato = false;     // states 1 to 10 shown in the status label
  std::string consiglioNomeServer; // appended to the message of error 12007
  bool barraScarico = false;       // the progress bar of the download windows
  bool dialogoNReg = false;        // the installation-number dialog's variant
  bool serverInMaiuscolo = false;  // the 12045 advice names the secure server in capitals
};

// The variants of the windows.
VarianteGestore VarianteInstOperMain();    // frmInstOper, Main
VarianteGestore VarianteListaPratiche();   // FrmListPrat, FrmListPratNonIntest, FrmListPratAggiorna
VarianteGestore VarianteCercaDaMain();     // CercaDaMain
VarianteGestore VarianteSelezion();        // Selezion, TipoScaricoPratica
VarianteGestore VarianteEmail();           // frmEmail
VarianteGestore VarianteNReg();            // FrmnReg

// The secure server that the messages name: the host of the services' address
// (gIndirizzoServer without its scheme).
std::string HostServerSicuro();

// The text of the status label for states 1 to 10 ("" for any other state).
std::string TestoStatoConnessione(int stato);

class GestoreTrasferimento {
 public:
  GestoreTrasferimento(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                       VarianteGestore variante);

  // Binds this handler to the control's state changes (the handler must outlive them).
  void collega();
  // One request: the handler bound for this transfer only, the body posted with the header
  // block and the wait until the transfer has ended (InviaEAttendi).
  void inviaEAttendi(const std::string& indirizzo, const std::string& corpo);
  // One state change.
  void CambioStato(int stato);

  // The window's indicators; unset ones are left alone.
  std::function<void(const std::string&)> mostraStato;           // status label
  std::function<void(int valore, int massimo)> mostraAvanzamento; // progress bar
  std::function<void(int percentuale)> mostraPercentuale;         // FrmnReg's panel
  // Called with true when the wait of inviaEAttendi begins and with false when it ends: a
  // window whose commands are disabled for its work makes its way out usable for the wait
  // alone, where it cancels the request (AnnullaRichiestaInCorso).
  std::function<void(bool inAttesa)> attesaAnnullabile;

  int percentuale() const { return percentuale_; }

 private:
  void segnalaErrore();
  void leggiRisposta();
  void avanzaBarra(bool fine);

  transfer::TransferControl& controllo_;
  StatoRichiesta& richiesta_;
  VarianteGestore variante_;
  int percentuale_ = 0;
  int valoreBarra_ = 0;
  int massimoBarra_ = 0;
};

}  // namespace vordan
