/*
 * Lists the dossiers of the working list and, on Scarica, refreshes them one after another. For
 * each dossier, a bridge request carrying the group, operator, dossier and version goes to the
 * course-data service, and an accepted reply is written to a work file, split and loaded through
 * the connection. CmdScar_Click holds the inCorso_ flag through UnaAllaVolta, runs the loop over
 * the whole list and then closes the window. The loop calls ScaricaAggiornaPratica for each
 * dossier, and that call wraps richiediEAggiorna with error reporting and, in debug mode, retries.
 * Inet_ and richiesta_ are shared by every request of a run, and the first failed dossier ends the
 * run.
 */
#include "dossiers/frm_list_prat_aggiorna.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/aiuto.h"
#include "core/errore_intercettato.h"
#include "core/form_con_aiuto.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "core/una_alla_volta.h"
#include "dossiers/aggiorna_dati_corsi.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/case.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/pacchetto_scarico.h"
#include "server/server_prova.h"
#include "server/stato_richiesta.h"
#include "versione.h"

namespace vordan::dossiers {

namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::toQt;

constexpr long ArgomentoAiutoScarico = 30100;
constexpr const char* TitoloEsito = "Aggiornamento Codice Percorso e Tipo Rapporto";

// Joins major, minor and revision with no separators: 2, 1 and 5 give "215".
std::string versioneSenzaPunti() {
  return std::to_string(versione::Major) + std::to_string(versione::Minor) +
         std::to_string(versione::Revision);
}

// The two addresses of a dossier's request: the target service and the bridge.
struct Indirizzi {
  std::string servizio;
  std::string ponte;
};

// The letter 'P' selects the CONNESSIONE section and the production service key. Any other letter
// selects scaricoTEST and the test key, and the address is then passed through
// IndirizzoServerProva with that letter. The final service address is also stored in gServizioURL
// as a side effect.
Indirizzi leggiIndirizzi(char lettera) {
  StatoGlobale& s = stato();
  const bool prova = lettera != 'P';
  const std::string sezione = prova ? "scaricoTEST" : "CONNESSIONE";
  Indirizzi indirizzi;
  indirizzi.servizio =
      LeggiIndirizzoServizio(sezione, prova ? "AGGIORNADatiCorsitest" : "AGGIORNADatiCorsi");
  indirizzi.ponte = LeggiIndirizzo(sezione, "SERVIZIOPONTE");
  const auto doppiaBarra = indirizzi.servizio.find("//");
  if (doppiaBarra != std::string::npos)
    indirizzi.servizio.insert(doppiaBarra + 2, s.gPrefissoHost);
  if (prova) indirizzi.servizio = IndirizzoServerProva(indirizzi.servizio, lettera);
  s.gServizioURL = indirizzi.servizio;
  return indirizzi;
}

class FrmListPratAggiorna final : public FormConAiuto {
 public:
  FrmListPratAggiorna();

 protected:
  void onActivate() override;
  // No way out while the refresh runs: its end writes into this window. A request is
  // cancelled first, so the refresh ends soon after.
  void onUnload(bool& cancel) override {
    AnnullaRichiestaInCorso(*Inet_);
    // While inCorso_ is set, closing is refused; the cancellation above only makes the running
    // request end sooner.
    cancel = inCorso_;
  }

 private:
  void CmdScar_Click();
  bool ScaricaAggiornaCodPercorsoTipoRapportoTutte(char lettera);
  bool ScaricaAggiornaPratica(const std::string& pratica, char lettera, int posizione,
                              int ultima);
  bool richiediEAggiorna(const std::string& pratica, char lettera);
  void mostraAttesa(bool attesa);

  // One transfer control serves every request of a run; PreparaTrasferimento resets it before each
  // dossier.
  std::unique_ptr<transfer::TransferControl> Inet_;
  // Holds the reply of the latest request; it is cleared at the start of each run and read after
  // each send.
  StatoRichiesta richiesta_;
  // Set through UnaAllaVolta for the length of a run and read by onUnload; it must be cleared
  // before the final unload, or the window would refuse to close.
  bool inCorso_ = false;

  QListWidget* lstPratiche_;
  QPushButton* CmdScar_;
  QPushButton* Command1_;
  QPushButton* cmdAiuto_;
  QFrame* PanAttesa_;
  QLabel* LblInf2_;
  QProgressBar* PrgBar_;
  QProgressBar* PanBar_;
};

FrmListPratAggiorna::FrmListPratAggiorna()
    : FormConAiuto("FrmListPratAggiorna", ArgomentoAiutoScarico),
      Inet_(NuovoControlloTrasferimento()) {
  setWindowTitle(toQt("Aggiornamento dati corsi"));
  setMinimumWidth(460);
  auto* layout = new QVBoxLayout(this);
  auto* Label9 = forms::newLabel(this, "Label9",
                                 "Verrà effettuato l'aggiornamento per tutte le pratiche in elenco");
  Label9->setWordWrap(true);
  layout->addWidget(Label9);
  lstPratiche_ = forms::newControl<QListWidget>(this, "lstPratiche");
  layout->addWidget(lstPratiche_);

  PanAttesa_ = forms::newControl<QFrame>(this, "PanAttesa");
  PanAttesa_->setFrameShape(QFrame::StyledPanel);
  auto* attesa = new QVBoxLayout(PanAttesa_);
  auto* LblInf = forms::newLabel(PanAttesa_, "LblInf",
                                 "Scarico Dati dal server della Regione in corso, attendere prego ...");
  LblInf->setWordWrap(true);
  LblInf2_ = forms::newLabel(PanAttesa_, "LblInf2");
  PrgBar_ = forms::newControl<QProgressBar>(PanAttesa_, "PrgBar");
  PanBar_ = forms::newControl<QProgressBar>(PanAttesa_, "PanBar");
  PanBar_->setTextVisible(false);
  attesa->addWidget(LblInf);
  attesa->addWidget(LblInf2_);
  attesa->addWidget(PrgBar_);
  attesa->addWidget(PanBar_);
  PanAttesa_->hide();
  layout->addWidget(PanAttesa_);

  auto* pulsanti = new QHBoxLayout;
  CmdScar_ = forms::newButton(this, "CmdScar", "Scarica");
  Command1_ = forms::newButton(this, "Command1", "Esci");
  cmdAiuto_ = forms::newButton(this, "cmdAiuto", "?");
  pulsanti->addWidget(cmdAiuto_);
  pulsanti->addStretch();
  pulsanti->addWidget(CmdScar_);
  pulsanti->addWidget(Command1_);
  layout->addLayout(pulsanti);

  connect(CmdScar_, &QPushButton::clicked, this, [this] { CmdScar_Click(); });
  // While a request runs, Esci cancels it and the refresh ends as a failed one.
  connect(Command1_, &QPushButton::clicked, this, [this] {
    // When there was no request to cancel, Esci closes the window.
    if (!AnnullaRichiestaInCorso(*Inet_)) unload();
  });
  connect(cmdAiuto_, &QPushButton::clicked, this, [] { MostraAiuto(ArgomentoAiutoScarico); });
}

void FrmListPratAggiorna::onActivate() {
  // The list only shows the dossiers: the refresh works on the working list itself.
  lstPratiche_->clear();
  // Reloaded on every activation, so the list follows the current working list.
  for (const std::string& pratica : PraticheDaAggiornare()) lstPratiche_->addItem(toQt(pratica));
}

void FrmListPratAggiorna::mostraAttesa(bool attesa) {
  CmdScar_->setEnabled(!attesa);
  Command1_->setEnabled(!attesa);
  PanAttesa_->setVisible(attesa);
}

void FrmListPratAggiorna::CmdScar_Click() {
  const UnaAllaVolta turno(inCorso_);
  // A click while a run is already under way does nothing.
  if (!turno.presa()) return;
  forms::ScopedHourglass clessidra;
  richiesta_.risposta.clear();
  mostraAttesa(true);
  PanBar_->setValue(0);

  // The server letter is chosen once and used for every dossier of the run.
  const char lettera = SceltaServerProva();
  const bool riuscito = ScaricaAggiornaCodPercorsoTipoRapportoTutte(lettera);
  // The hourglass is switched off before the result message box.
  clessidra.off();
  if (riuscito) {
    forms::MsgBox("L'aggiornamento è stato effettuato per tutte le attività che lo richiedevano.",
                  Buttons::OK, Icon::Information, TitoloEsito);
  } else {
    forms::MsgBox(
        "L'aggiornamento NON è stato effettuato per tutte le attività che lo richiedevano.\r\n"
        "e' possibile procedere allo scarico manuale di una pratica alla volta oppure riprovare "
        "in seguito. Se il problema persiste contattare l'assistenza tecnica riportando questo "
        "messaggio.",
        Buttons::OK, Icon::Information, TitoloEsito);
  }
  // Empty reports are marked whether the refresh succeeded or not. An error here is shown but does
  // not stop the window from closing.
  try {
    SegnaRapportiVuoti(connessione());
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione);
  }
  mostraAttesa(false);
  // Cleared before unload so that onUnload does not cancel the close.
  inCorso_ = false;
  unload();
}

bool FrmListPratAggiorna::ScaricaAggiornaCodPercorsoTipoRapportoTutte(char lettera) {
  const std::vector<std::string> pratiche = PraticheDaAggiornare();
  // Index of the last dossier: 3 dossiers give 2, and an empty list gives 0. An empty list makes
  // the loop report success without any request.
  const int ultima = pratiche.empty() ? 0 : static_cast<int>(pratiche.size()) - 1;
  for (std::size_t i = 0; i < pratiche.size(); ++i) {
    // A failed dossier stops the refresh: the rest are not tried.
    if (!ScaricaAggiornaPratica(pratiche[i], lettera, static_cast<int>(i), ultima)) return false;
  }
  return true;
}

bool FrmListPratAggiorna::ScaricaAggiornaPratica(const std::string& pratica, char lettera,
                                                 int posizione, int ultima) {
  PanAttesa_->setVisible(true);
  // The maximum is the last index, so with 3 dossiers the positions 0, 1 and 2 run from empty to
  // full. With one dossier both bounds are 0, which Qt shows as a busy bar.
  PrgBar_->setMaximum(ultima);
  PrgBar_->setValue(std::min(posizione, ultima));
  LblInf2_->setText(toQt("Scarico dati pratica " + pratica));
  // Under "DEBUG" the developer may run the failing step again; Cancel gives the dossier
  // up, so a failure that does not go away cannot hold the refresh in a loop.
  for (;;) {
    try {
      return richiediEAggiorna(pratica, lettera);
    } catch (const std::exception&) {
      const ErroreIntercettato errore = erroreCorrente();
      const std::string testo = std::to_string(errore.numero) + " - " + errore.descrizione;
      // Each failure switches the hourglass off before its message box.
      forms::runTime().setHourglass(false);
      if (!ModalitaDebug()) {
        forms::MsgBox(testo);
        return false;
      }
      // Retry runs the same dossier again from PreparaTrasferimento; any other answer gives it up.
      if (forms::MsgBox(testo, Buttons::RetryCancel) != forms::Answer::Retry) return false;
    }
  }
}

bool FrmListPratAggiorna::richiediEAggiorna(const std::string& pratica, char lettera) {
  StatoGlobale& s = stato();
  PreparaTrasferimento(*Inet_, richiesta_);
  const Indirizzi indirizzi = leggiIndirizzi(lettera);
  // The body names the target service and goes to the bridge address. It is kept in
  // gCorpoRichiesta as well as being sent.
  s.gCorpoRichiesta = CorpoPonte(indirizzi.servizio, {{"gruppo", s.gGrupOpe},
                                                      {"codice", s.gOperatore},
                                                      {"pratica", pratica},
                                                      {"vers", versioneSenzaPunti()}});
  GestoreTrasferimento gestore(*Inet_, richiesta_, VarianteListaPratiche());
  gestore.mostraStato = [this](const std::string& testo) {
    LblInf2_->setText(toQt(testo));
    LblInf2_->repaint();
  };
  // Transfer progress reuses PrgBar_, replacing the dossier position that was set for the list.
  gestore.mostraAvanzamento = [this](int valore, int massimo) {
    PrgBar_->setMaximum(massimo);
    PrgBar_->setValue(std::min(valore, massimo));
  };
  // Esci, disabled for the refresh, is usable while the request waits: it cancels it.
  gestore.attesaAnnullabile = [this](bool inAttesa) { Command1_->setEnabled(inAttesa); };
  gestore.inviaEAttendi(indirizzi.ponte, s.gCorpoRichiesta);

  // A transfer error has been told by the transfer handler.
  if (richiesta_.risposta.empty()) return false;
  // A reply is rejected if "ERRORE" appears anywhere in it, in any case, or if the request did not
  // succeed. An HTML page goes to the page handler, and any other text goes to the server-message
  // box.
  if (text::toUpper(richiesta_.risposta).find("ERRORE") != std::string::npos ||
      !richiesta_.riuscita()) {
    forms::runTime().setHourglass(false);
    if (ContienePaginaHtml(richiesta_.risposta, TestHtml::InizioTag))
      GestisciPaginaErrore(richiesta_.risposta);
    else
      MessaggioErroreServer(richiesta_.risposta);
    return false;
  }

  const fs::path cartella = s.gCartellaProgramma;
  // Course data left by an earlier dossier is removed before this dossier's reply is written.
  RimuoviDatiCorsiPrecedenti(cartella);
  const fs::path lavoro = cartella / "$tmpFiles.tx1";
  // The reply is saved with a trailing CRLF as $tmpFiles.tx1 in the program folder, which
  // ScomponiPacchettoScarico then splits.
  text::writeAllText(lavoro, richiesta_.risposta + "\r\n");
  ScomponiPacchettoScarico(lavoro);
  // The dossier counts as refreshed only if loading the split data succeeds.
  return CaricaDatiCorsiAggiornati(connessione(), cartella);
}

}  // namespace

void MostraFrmListPratAggiorna() {
  FrmListPratAggiorna finestra;
  // Blocks until the window closes; the window lives only for this call.
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::dossiers
