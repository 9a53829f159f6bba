#include "server/frm_nreg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/form_con_aiuto.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "core/una_alla_volta.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"

namespace vordan::server {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::newButton;
using forms::newLabel;
using forms::toQt;

constexpr long ArgomentoAiutoNReg = 15000;
constexpr const char* TitoloErrore = "ERRORE";

std::string senzaSpazi(const std::string& s) {
  const auto inizio = s.find_first_not_of(' ');
  if (inizio == std::string::npos) return {};
  return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

std::string domandaRiprova() {
  return "Si è verificato un errore in fase di connessione con il server sicuro, è probabile "
         "che si tratti di un errore temporaneo, Riprovare?";
}

std::string messaggioAutorizzazione() {
  return "L'errore che si è verificato potrebbe essere causato dalla mancanza di "
         "autorizzazione per accedere al server sicuro. Per avere l'autorizzazione è "
         "necessario: \r\n"
         "  - avere installato Microsoft Internet Explorer 4.01 o superiore \r\n"
         "  - avere installato il certificato di autorizzazione per l'accesso al server " +
         HostServerSicuro() +
         ".\r\n"
         "Se è necessario reinstallare il certificato di autorizzazione, riscaricarlo da "
         "Internet (nome del file: CA_ROOT.TAR), rinominarlo CA_ROOT.DER ed eseguire un doppio "
         "click su di esso.\r\n"
         "\r\n"
         "Per ulteriori chiarimenti, contattare il servizio di assistenza Brenvo"
         "Impossibile continuare con l'esecuzione dell'applicativo, il programma verrà "
         "terminato.";
}

std::string messaggioErroreServer(const std::string& risposta) {
  return TestoEsternoMostrato(risposta) + "\r\n\r\nSi è verificato un errore sul server sicuro " +
         HostServerSicuro() +
         ", contattare il servizio assistenza Brenvo.\r\nIl programma verrà terminato";
}

class FrmnReg final : public FormConAiuto {
 public:
  FrmnReg(db::Connection& connessione, std::string gruppo, std::string operatore);

 protected:
  // No way out while a request runs: its end writes into this window. The request is
  // cancelled first, so its end comes at once.
  void onUnload(bool& cancel) override {
    AnnullaRichiestaInCorso(*Inet1_);
    cancel = inCorso_;
  }

 private:
  void CmdnReg_Click();
  // While the request waits, Annulla cancels it: the failed connection is then offered
  // again, and Annulla of that question ends the program.
  void Command2_Click() {
    if (!AnnullaRichiestaInCorso(*Inet1_)) forms::runTime().endProgram();
  }

  void mostraAttesa(bool attesa);
  void richiediNumero();
  void registraNumero(long numero);

  db::Connection& connessione_;
  const std::string gruppo_;
  const std::string operatore_;
  std::unique_ptr<transfer::TransferControl> Inet1_;
  StatoRichiesta richiesta_;
  bool inCorso_ = false;

  QLabel* lblAttesa_;
  QProgressBar* PgrBar_;
  QPushButton* CmdnReg_;
  QPushButton* Command2_;
};

FrmnReg::FrmnReg(db::Connection& connessione, std::string gruppo, std::string operatore)
    : FormConAiuto("FrmnReg", ArgomentoAiutoNReg),
      connessione_(connessione),
      gruppo_(std::move(gruppo)),
      operatore_(std::move(operatore)),
      Inet1_(NuovoControlloTrasferimento()) {
  setWindowTitle(toQt("Installazione Applicativo - " + gruppo_ + "." + operatore_));
  setMinimumWidth(520);
  auto* layout = new QVBoxLayout(this);

  auto* Label1 = newLabel(this, "Label1",
                          "La procedura si connetterà ora ad Internet per completare "
                          "l'installazione");
  auto* Label2 = newLabel(this, "Label2", "Procedere solo dopo aver aperto la connessione ");
  auto* Label3 = newLabel(this, "Label3", "con il vostro Provider");
  auto* Label4 = newLabel(this, "Label4",
                          "( ATTENZIONE premendo Annulla il programma verrà terminato. Sarà "
                          "possibile procedere al completamento dell'installazione al prossimo "
                          "avvio del programma. )");
  QFont grassetto = Label1->font();
  grassetto.setBold(true);
  Label1->setFont(grassetto);
  for (QLabel* etichetta : {Label1, Label2, Label3, Label4}) {
    etichetta->setWordWrap(true);
    etichetta->setAlignment(Qt::AlignCenter);
  }
  layout->addWidget(Label1);
  layout->addSpacing(6);
  // One sentence on two lines.
  auto* righeConnessione = new QVBoxLayout;
  righeConnessione->setSpacing(0);
  righeConnessione->addWidget(Label2);
  righeConnessione->addWidget(Label3);
  layout->addLayout(righeConnessione);
  layout->addSpacing(6);
  layout->addWidget(Label4);

  lblAttesa_ = newLabel(this, "lblAttesa",
                        "Recupero del numero di installazione dal server sicuro in corso, "
                        "attendere...");
  lblAttesa_->setWordWrap(true);
  lblAttesa_->setAlignment(Qt::AlignCenter);
  PgrBar_ = forms::newControl<QProgressBar>(this, "PgrBar");
  PgrBar_->setRange(0, 100);
  layout->addSpacing(6);
  layout->addWidget(lblAttesa_);
  layout->addWidget(PgrBar_);

  auto* pulsanti = new QHBoxLayout;
  CmdnReg_ = newButton(this, "CmdnReg", "OK");
  Command2_ = newButton(this, "Command2", "Annulla");
  CmdnReg_->setDefault(true);
  pulsanti->addStretch();
  pulsanti->addWidget(CmdnReg_);
  pulsanti->addWidget(Command2_);
  pulsanti->addStretch();
  layout->addSpacing(6);
  layout->addLayout(pulsanti);

  // Both shown only while a request runs; they keep their room so the window does not
  // change size under the user.
  QSizePolicy tieniSpazio = lblAttesa_->sizePolicy();
  tieniSpazio.setRetainSizeWhenHidden(true);
  lblAttesa_->setSizePolicy(tieniSpazio);
  tieniSpazio = PgrBar_->sizePolicy();
  tieniSpazio.setRetainSizeWhenHidden(true);
  PgrBar_->setSizePolicy(tieniSpazio);
  lblAttesa_->hide();
  PgrBar_->hide();

  connect(CmdnReg_, &QPushButton::clicked, this, [this] { CmdnReg_Click(); });
  connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void FrmnReg::mostraAttesa(bool attesa) {
  CmdnReg_->setEnabled(!attesa);
  Command2_->setEnabled(!attesa);
  lblAttesa_->setVisible(attesa);
  PgrBar_->setVisible(attesa);
  if (attesa) {
    lblAttesa_->repaint();
    PgrBar_->setValue(0);
  }
}

// One request for the number, from the waiting indication to the end of the transfer.
void FrmnReg::richiediNumero() {
  mostraAttesa(true);
  StatoGlobale& s = stato();
  s.gGrupOpe = senzaSpazi(gruppo_);
  s.gOperatore = senzaSpazi(operatore_);
  const std::string corpo = CorpoRichiesta({{"gruppo", s.gGrupOpe},
                                            {"codice", s.gOperatore},
                                            {"applicativo", "Vordan"},
                                            {"email", EMailSalvata()}});
  PreparaTrasferimento(*Inet1_, richiesta_);
  // The service is not named in this dialog's messages: gPercorsoServizio stays as it is.
  s.gServizioURL = LeggiIndirizzo("CONNESSIONE", "NREG");

  GestoreTrasferimento gestore(*Inet1_, richiesta_, VarianteNReg());
  gestore.mostraPercentuale = [this](int percentuale) {
    PgrBar_->setValue(std::min(percentuale, PgrBar_->maximum()));
  };
  gestore.attesaAnnullabile = [this](bool inAttesa) { Command2_->setEnabled(inAttesa); };
  gestore.inviaEAttendi(s.gServizioURL, corpo);
}

void FrmnReg::registraNumero(long numero) {
  const StatoGlobale& s = stato();
  connessione_.execute(
      "INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES (?1, ?2, ?3)",
      {s.gGrupOpe, s.gOperatore, numero});
}

void FrmnReg::CmdnReg_Click() {
  const UnaAllaVolta turno(inCorso_);
  if (!turno.presa()) return;
  forms::ScopedHourglass clessidra;

  // A failed connection is offered again until it succeeds or the user gives up.
  for (;;) {
    richiediNumero();
    if (richiesta_.riuscita()) break;
    clessidra.off();
    if (forms::MsgBox(domandaRiprova(), Buttons::OKCancel, Icon::Critical, TitoloErrore) !=
        Answer::OK) {
      forms::MsgBox(messaggioAutorizzazione(), Buttons::OK, Icon::Critical, TitoloErrore);
      forms::runTime().endProgram();
    }
    clessidra.on();
  }

  // The service's error text, and any reply that is not a number, is the server's fault:
  // nothing is stored and the next start asks again.
  const std::optional<long> numero = LeggiNumeroInstallazione(richiesta_.risposta);
  if (ContieneMarcatore(richiesta_.risposta, MarcatoreErrore::ERRORE) || !numero) {
    clessidra.off();
    forms::MsgBox(messaggioErroreServer(richiesta_.risposta), Buttons::OK, Icon::Critical,
                  TitoloErrore);
    forms::runTime().endProgram();
  }

  lblAttesa_->hide();
  try {
    registraNumero(*numero);
  } catch (...) {
    // The window stays usable: OK tries again, Annulla ends.
    mostraAttesa(false);
    throw;
  }
  clessidra.off();
  inCorso_ = false;
  unload();
}

}  // namespace

std::optional<long> LeggiNumeroInstallazione(std::string_view risposta) {
  const auto spazio = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!risposta.empty() && spazio(risposta.front())) risposta.remove_prefix(1);
  while (!risposta.empty() && spazio(risposta.back())) risposta.remove_suffix(1);
  if (risposta.empty()) return std::nullopt;
  constexpr long long Massimo = 2147483647;  // the column is a Long
  long long numero = 0;
  for (char c : risposta) {
    if (c < '0' || c > '9') return std::nullopt;
    numero = numero * 10 + (c - '0');
    if (numero > Massimo) return std::nullopt;
  }
  if (numero == 0) return std::nullopt;
  return static_cast<long>(numero);
}

void MostraFrmnReg(db::Connection& connessione, const std::string& gruppo,
                   const std::string& operatore) {
  FrmnReg dialogo(connessione, gruppo, operatore);
  forms::runTime().showModal(dialogo);
}

}  // namespace vordan::server
