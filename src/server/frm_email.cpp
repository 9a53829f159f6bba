#include "server/frm_email.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/controlli_campo.h"
#include "core/errore_intercettato.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/gestore_trasferimento.h"
#include "server/invia_e_attendi.h"
#include "server/richiesta_assistenza.h"
#include "server/richiesta_diretta.h"

namespace vordan::server {

namespace {

using forms::Buttons;
using forms::fromQt;
using forms::Icon;
using forms::newButton;
using forms::newControl;
using forms::newLabel;
using forms::newTextBox;
using forms::toQt;

constexpr const char* SegnapostoMittente = "Indirizzo e-mail...";
constexpr const char* TitoloForm = "Contatta l'assistenza";
// The highlight shapes' colour, which a pressed command takes; released, it is light grey
// again.
const QColor ColoreForma(0, 0, 160);
const QColor GrigioComando(224, 224, 224);

// The program's texts end lines with CR LF; the text boxes with LF.
QString perRiquadro(const std::string& testo) {
  return toQt(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string dalRiquadro(const QString& testo) {
  QString righe = testo;
  return fromQt(righe.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// The shapes' colour as drawn on the window, where it must stand out on a dark desktop too.
QColor coloreFormaSu(const QWidget& finestra) {
  return forms::highlightOn(ColoreForma, finestra.palette().color(QPalette::Window));
}

void coloraComando(QPushButton& comando, const QColor& colore) {
  comando.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; "
                                       "padding: 4px 14px; }")
                            .arg(colore.name(), colore.lightness() < 128 ? QStringLiteral("white")
                                                              : QStringLiteral("black")));
}

QPlainTextEdit* riquadroMultiriga(QWidget* genitore, const char* nome) {
  auto* riquadro = newControl<QPlainTextEdit>(genitore, nome);
  riquadro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  riquadro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  riquadro->setTabChangesFocus(true);
  return riquadro;
}

}  // namespace

FrmEmail::FrmEmail() : Form("frmEmail") {
  setWindowTitle(toQt(TitoloForm));
  setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);

  QLabel* intestazione = newLabel(this, "Label1", "Intestazione del messaggio");
  QFont grassetto = intestazione->font();
  grassetto.setBold(true);
  intestazione->setFont(grassetto);
  layout->addWidget(intestazione);

  auto* campi = new QGridLayout;
  txtMittente_ = newTextBox(this, "txtMittente");
  txtOggetto_ = newTextBox(this, "txtOggetto");
  txtOggetto_->setReadOnly(true);
  TxtMessaggioFX_ = riquadroMultiriga(this, "TxtMessaggioFX");
  TxtMessaggioFX_->setReadOnly(true);
  TxtMessaggioFX_->setMinimumSize(560, 250);
  txtNumTel_ = newTextBox(this, "txtNumTel");
  TxtRif_ = newTextBox(this, "TxtRif");
  TxtProb_ = riquadroMultiriga(this, "TxtProb");
  TxtProb_->setMinimumHeight(90);
  const struct {
    const char* nome;
    const char* didascalia;
    QWidget* campo;
  } righe[] = {{"lblMittente", "Mittente", txtMittente_},
               {"lblOggetto", "Oggetto", txtOggetto_},
               {"lblMessaggio", "Testo del messaggio", TxtMessaggioFX_},
               {"lblNumTel", "Numero di Telefono: ", txtNumTel_},
               {"lblRif", "Persona di Riferimento: ", TxtRif_},
               {"lblProb", "Problema Riscontrato: ", TxtProb_}};
  int riga = 0;
  for (const auto& r : righe) {
    campi->addWidget(newLabel(this, r.nome, r.didascalia), riga, 0, Qt::AlignLeft | Qt::AlignTop);
    campi->addWidget(r.campo, riga, 1);
    ++riga;
  }
  campi->setColumnStretch(1, 1);
  layout->addLayout(campi, 1);

  InviaMail_ = newButton(this, "InviaMail", "Invia Messaggio");
  cmdEsci_ = newButton(this, "cmdEsci", "Esci");
  ShpInvia_ = newControl<QFrame>(this, "ShpInvia");
  ShpEsci_ = newControl<QFrame>(this, "ShpEsci");
  auto* comandi = new QHBoxLayout;
  comandi->addStretch();
  comandi->addWidget(comandoConForma(InviaMail_, ShpInvia_));
  comandi->addWidget(comandoConForma(cmdEsci_, ShpEsci_));
  layout->addLayout(comandi);

  setTabOrder(txtMittente_, txtOggetto_);
  setTabOrder(txtOggetto_, TxtMessaggioFX_);
  setTabOrder(TxtMessaggioFX_, txtNumTel_);
  setTabOrder(txtNumTel_, TxtRif_);
  setTabOrder(TxtRif_, TxtProb_);
  setTabOrder(TxtProb_, InviaMail_);
  setTabOrder(InviaMail_, cmdEsci_);

  connect(InviaMail_, &QPushButton::clicked, this, [this] { InviaMail_Click(); });
  connect(cmdEsci_, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
}

FrmEmail::~FrmEmail() = default;

// The command inside its highlight shape: a frame a little larger than the command, shown
// around it while the pointer is over it.
QWidget* FrmEmail::comandoConForma(QPushButton* comando, QFrame* forma) {
  auto* cella = new QWidget(this);
  cella->setMouseTracking(true);
  auto* griglia = new QGridLayout(cella);
  griglia->setContentsMargins(0, 0, 0, 0);
  forma->setParent(cella);
  forma->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }")
                           .arg(forma->objectName(), coloreFormaSu(*this).name()));
  coloraComando(*comando, GrigioComando);
  comando->setMinimumWidth(comando->sizeHint().width());
  griglia->addWidget(forma, 0, 0);
  griglia->addWidget(comando, 0, 0, Qt::AlignCenter);
  cella->setMinimumSize(comando->minimumSizeHint() + QSize(10, 10));
  cella->setFixedHeight(comando->sizeHint().height() + 10);
  forma->hide();
  comando->installEventFilter(this);
  return cella;
}

void FrmEmail::onLoad() {
  richiesta_ = StatoRichiesta{};
  invioInCorso_ = false;
  ShpInvia_->hide();
  ShpEsci_->hide();
  try {
    Inet_ = NuovoControlloTrasferimento();
    compilaCampi();
  } catch (const std::exception&) {
    // The form opens all the same, with the fields filled so far.
    MostraErrore(erroreCorrente(), "Errore durante l'invio della posta");
  }
}

void FrmEmail::compilaCampi() {
  sistemaOperativo_ = LeggiSistemaOperativo();
  browser_ = LeggiVersioneInternetExplorer();
  const StatoGlobale& s = stato();
  TxtMessaggioFX_->setPlainText(perRiquadro(TestoPostazione(
      {s.gGrupOpe, s.gOperatore, s.gDenominazione, sistemaOperativo_, browser_,
       LeggiStatoMemoria()})));
  txtOggetto_->setText(toQt(OggettoRichiesta()));
  txtMittente_->setText(toQt(EMailSalvata(SegnapostoMittente)));
}

void FrmEmail::InviaMail_Click() {
  // The transfer control takes one request at a time: a press while one runs is ignored.
  if (invioInCorso_) return;
  ShpInvia_->hide();
  const std::string mittente = fromQt(txtMittente_->text());
  if (const std::string rifiuto = VerificaIndirizzoEMail(mittente); !rifiuto.empty()) {
    forms::MsgBox(rifiuto, Buttons::OK, Icon::Critical, "Controllo Email");
    return;
  }
  SalvaEMail(mittente);
  if (!campiObbligatoriPresenti()) return;

  invioInCorso_ = true;
  struct FineInvio {
    bool& inCorso;
    ~FineInvio() { inCorso = false; }
  } fine{invioInCorso_};
  try {
    inviaRichiesta();
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::runTime().setHourglass(false);
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione, Buttons::OK,
                  Icon::Critical);
  }
}

// The first required field left empty (blanks count as text) is named and takes the focus.
bool FrmEmail::campiObbligatoriPresenti() {
  const struct {
    QWidget* campo;
    bool vuoto;
    const char* messaggio;
  } obbligatori[] = {
      {txtNumTel_, txtNumTel_->text().isEmpty(), "Indicare un numero di telefono."},
      {TxtRif_, TxtRif_->text().isEmpty(), "Indicare una persona di riferimento."},
      {TxtProb_, TxtProb_->toPlainText().isEmpty(), "Indicare il problema riscontrato."},
  };
  for (const auto& o : obbligatori) {
    if (!o.vuoto) continue;
    forms::MsgBox(o.messaggio, Buttons::OK, Icon::Critical, "Contatta l'Assistenza");
    o.campo->setFocus();
    return false;
  }
  return true;
}

void FrmEmail::inviaRichiesta() {
  forms::ScopedHourglass clessidra;
  const StatoGlobale& s = stato();
  DatiAssistenza dati;
  dati.mittente = fromQt(txtMittente_->text());
  dati.oggetto = fromQt(txtOggetto_->text());
  dati.postazione = {s.gGrupOpe,         s.gOperatore, s.gDenominazione,
                     sistemaOperativo_, browser_,     LeggiStatoMemoria()};
  dati.telefono = fromQt(txtNumTel_->text());
  dati.riferimento = fromQt(TxtRif_->text());
  dati.problema = dalRiquadro(TxtProb_->toPlainText());
  if (!Inet_) Inet_ = NuovoControlloTrasferimento();
  InviaRichiestaDiretta(*Inet_, richiesta_, VarianteEmail(), "ASSISTENZA",
                        ParametriAssistenza(dati));
  clessidra.off();

  const std::string& risposta = richiesta_.risposta;
  switch (ClassificaRisposta(richiesta_, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::InizioTag)) {
    case EsitoRisposta::Riuscita:
      forms::MsgBox(TestoEsternoMostrato(risposta), Buttons::OK, Icon::Information, TitoloForm);
      break;
    case EsitoRisposta::PaginaHtml: GestisciPaginaErrore(risposta); break;
    case EsitoRisposta::Fallita: MessaggioErroreServer(risposta); break;
  }
}

// While a request runs, Esci cancels it and the window stays, usable again.
void FrmEmail::cmdEsci_Click() {
  ShpEsci_->hide();
  if (Inet_ && AnnullaRichiestaInCorso(*Inet_)) return;
  unload();
}

void FrmEmail::onUnload(bool& cancel) {
  if (Inet_) AnnullaRichiestaInCorso(*Inet_);
  cancel = invioInCorso_;
}

void FrmEmail::evidenzia(QFrame* forma) {
  ShpInvia_->setVisible(forma == ShpInvia_);
  ShpEsci_->setVisible(forma == ShpEsci_);
}

bool FrmEmail::eventFilter(QObject* oggetto, QEvent* evento) {
  auto* comando = qobject_cast<QPushButton*>(oggetto);
  if (comando == InviaMail_ || comando == cmdEsci_) {
    QFrame* forma = comando == InviaMail_ ? ShpInvia_ : ShpEsci_;
    switch (evento->type()) {
      case QEvent::Enter: evidenzia(forma); break;
      case QEvent::MouseButtonPress: coloraComando(*comando, coloreFormaSu(*this)); break;
      case QEvent::MouseButtonRelease: coloraComando(*comando, GrigioComando); break;
      default: break;
    }
  }
  return Form::eventFilter(oggetto, evento);
}

void FrmEmail::mouseMoveEvent(QMouseEvent* evento) {
  evidenzia(nullptr);
  Form::mouseMoveEvent(evento);
}

}  // namespace vordan::server
