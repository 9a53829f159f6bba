#include "dossiers/frm_list_prat.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/aiuto.h"
#include "core/form_con_aiuto.h"
#include "core/frm_pwd.h"
#include "core/manutenzione_avvio.h"
#include "core/stato_globale.h"
#include "dossiers/richiesta_pratiche.h"
#include "dossiers/scarica_committenti.h"
#include "dossiers/sequenza_scarico.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/gestore_trasferimento.h"
#include "server/invia_e_attendi.h"
#include "server/morna.h"
#include "server/server_prova.h"
#include "server/stato_richiesta.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;
using forms::fromQt;
using forms::newButton;
using forms::newControl;
using forms::newLabel;
using forms::toQt;

namespace {

// What sets the two windows apart besides their request steps.
struct VarianteFinestra {
  const char* nome;
  long argomentoAiuto;
  const char* titolo;
};

VarianteFinestra varianteDi(ModuloScarico modulo) {
  if (modulo == ModuloScarico::Intestatario) return {"FrmListPrat", 30100, "Scarico pratiche"};
  return {"FrmListPratNonIntest", 7777,
          "Scarico pratiche intestate ad un operatore Capofila diverso"};
}

class FinestraListaPratiche final : public FormConAiuto, public AvanzamentoCommittenti {
 public:
  FinestraListaPratiche(db::Connection& connessione, ModuloScarico modulo);

  // AvanzamentoCommittenti: the client-company load shows itself here.
  void mostraInformazione(std::string_view testo) override { LblInf_->setText(toQt(testo)); }
  void mostraStato(std::string_view testo) override {
    LblInf2_->setText(toQt(testo));
    LblInf2_->repaint();
  }
  int massimoBarra() const override { return PrgBar_->maximum(); }
  int valoreBarra() const override { return PrgBar_->value(); }
  void impostaBarra(int valore) override { PrgBar_->setValue(std::min(valore, PrgBar_->maximum())); }

 protected:
  void onLoad() override { mPrimaAttivazione_ = true; }
  void onActivate() override {
    if (mPrimaAttivazione_) richiediLista();
  }
  // No way out while a request or a loading runs: their end writes into this window. A
  // request is cancelled first, so the window's steps end soon after.
  void onUnload(bool& cancel) override {
    AnnullaRichiestaInCorso(*Inet_);
    cancel = inCorso_;
  }
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;

 private:
  bool intestatario() const { return modulo_ == ModuloScarico::Intestatario; }
  fs::path cartella() const { return fs::path(stato().gCartellaProgramma); }
  PaginaIdentita& WebBrowser1();
  QWidget* comandoConForma(QPushButton* comando, QFrame* forma);
  void mostraAttesa();
  void avanzamento(int valore, int massimo);
  bool autenticato(std::string& token, forms::ScopedHourglass& clessidra);

  void richiediLista();
  void CaricaListaPratiche();
  void CmdScar_Click();
  bool caricaPratica(const std::string& numPratica);

  db::Connection& connessione_;
  const ModuloScarico modulo_;
  std::unique_ptr<transfer::TransferControl> Inet_;
  std::unique_ptr<PaginaIdentita> WebBrowser1_;
  StatoRichiesta richiesta_;
  GestoreTrasferimento gestore_;
  bool mPrimaAttivazione_ = false;
  bool inCorso_ = false;

  QListWidget* lstPratiche_;
  QPushButton* CmdScar_;
  QPushButton* Command1_;
  QPushButton* cmdAiuto_;
  QFrame* ShpScar_;
  QFrame* ShpEsci_;
  QFrame* PanAttesa_;
  QLabel* LblInf_;
  QLabel* LblInf2_;
  QFrame* PanBar_;
  QProgressBar* PrgBar_;
};

// The guard of a request: the window may not close while it runs.
struct InCorso {
  bool& flag;
  explicit InCorso(bool& f) : flag(f) { flag = true; }
  ~InCorso() { flag = false; }
};

FinestraListaPratiche::FinestraListaPratiche(db::Connection& connessione, ModuloScarico modulo)
    : FormConAiuto(varianteDi(modulo).nome, varianteDi(modulo).argomentoAiuto),
      connessione_(connessione),
      modulo_(modulo),
      Inet_(NuovoControlloTrasferimento()),
      gestore_(*Inet_, richiesta_, VarianteListaPratiche()) {
  setWindowTitle(toQt(varianteDi(modulo).titolo));
  setMouseTracking(true);
  setMinimumWidth(480);
  auto* layout = new QVBoxLayout(this);

  // The pictures of the form: the program ships none, so they keep their names but take no
  // room (the pointer over the background is the form's own).
  auto* Image4 = newLabel(this, "Image4");
  Image4->setMouseTracking(true);
  auto* Image3 = newLabel(this, "Image3");
  auto* Label7 = newLabel(this, "Label7");
  auto* intestazione = new QHBoxLayout;
  intestazione->addWidget(Image3);
  intestazione->addWidget(Label7, 1);
  layout->addLayout(intestazione);
  layout->addWidget(Image4);
  for (QLabel* vuota : {Image3, Image4, Label7}) vuota->hide();

  layout->addWidget(newLabel(this, "Label9", "Selezionare la pratica da scaricare:"));
  lstPratiche_ = newControl<QListWidget>(this, "lstPratiche");
  lstPratiche_->setMinimumHeight(160);
  QFont fisso(QStringLiteral("Monospace"));
  fisso.setStyleHint(QFont::TypeWriter);
  lstPratiche_->setFont(fisso);  // the list lines are aligned by their blanks
  layout->addWidget(lstPratiche_, 1);

  PanAttesa_ = newControl<QFrame>(this, "PanAttesa");
  PanAttesa_->setFrameShape(QFrame::StyledPanel);
  auto* attesa = new QVBoxLayout(PanAttesa_);
  LblInf_ = newLabel(PanAttesa_, "LblInf",
                     "Scarico Dati dal server della Regione in corso, attendere prego ...");
  LblInf_->setWordWrap(true);
  LblInf2_ = newLabel(PanAttesa_, "LblInf2");
  PanBar_ = newControl<QFrame>(PanAttesa_, "PanBar");
  auto* barra = new QVBoxLayout(PanBar_);
  barra->setContentsMargins(0, 0, 0, 0);
  PrgBar_ = newControl<QProgressBar>(PanBar_, "PrgBar");
  PrgBar_->setRange(0, 1);
  barra->addWidget(PrgBar_);
  attesa->addWidget(LblInf_);
  attesa->addWidget(LblInf2_);
  attesa->addWidget(PanBar_);
  QSizePolicy tieniSpazio = PanAttesa_->sizePolicy();
  tieniSpazio.setRetainSizeWhenHidden(true);
  PanAttesa_->setSizePolicy(tieniSpazio);
  PanAttesa_->hide();
  layout->addWidget(PanAttesa_);

  CmdScar_ = newButton(this, "CmdScar", "Scarica");
  Command1_ = newButton(this, "Command1", "Esci");
  cmdAiuto_ = newButton(this, "cmdAiuto", "?");
  ShpScar_ = newControl<QFrame>(this, "ShpScar");
  ShpEsci_ = newControl<QFrame>(this, "ShpEsci");
  auto* comandi = new QHBoxLayout;
  comandi->addWidget(cmdAiuto_);
  comandi->addStretch();
  comandi->addWidget(comandoConForma(CmdScar_, ShpScar_));
  comandi->addWidget(comandoConForma(Command1_, ShpEsci_));
  layout->addLayout(comandi);

  gestore_.mostraStato = [this](const std::string& testo) { mostraStato(testo); };
  gestore_.mostraAvanzamento = [this](int valore, int massimo) { avanzamento(valore, massimo); };

  connect(CmdScar_, &QPushButton::clicked, this, [this] { CmdScar_Click(); });
  // While a request runs, Esci cancels it and the window's steps go on from the failure.
  connect(Command1_, &QPushButton::clicked, this, [this] {
    if (!AnnullaRichiestaInCorso(*Inet_)) unload();
  });
  connect(cmdAiuto_, &QPushButton::clicked, this,
          [modulo] { MostraAiuto(varianteDi(modulo).argomentoAiuto); });
}

PaginaIdentita& FinestraListaPratiche::WebBrowser1() {
  if (!WebBrowser1_) WebBrowser1_ = NuovaPaginaIdentita();
  return *WebBrowser1_;
}

// The command inside its highlight shape, shown while the pointer is over the command.
QWidget* FinestraListaPratiche::comandoConForma(QPushButton* comando, QFrame* forma) {
  auto* cella = new QWidget(this);
  cella->setMouseTracking(true);
  auto* griglia = new QGridLayout(cella);
  griglia->setContentsMargins(0, 0, 0, 0);
  forma->setParent(cella);
  // Dark red, lighter where the window is dark.
  const QColor colore = forms::highlightOn(QColor(0xC0, 0, 0), palette().color(QPalette::Window));
  forma->setStyleSheet(
      QStringLiteral("QFrame#%1 { border: 2px solid %2; }").arg(forma->objectName(), colore.name()));
  griglia->addWidget(forma, 0, 0);
  griglia->addWidget(comando, 0, 0, Qt::AlignCenter);
  cella->setMinimumSize(comando->sizeHint() + QSize(10, 10));
  forma->hide();
  comando->installEventFilter(this);
  return cella;
}

bool FinestraListaPratiche::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::Enter) {
    if (oggetto == Command1_) ShpEsci_->show();
    if (oggetto == CmdScar_ && lstPratiche_->currentRow() >= 0) ShpScar_->show();
  }
  return FormConAiuto::eventFilter(oggetto, evento);
}

void FinestraListaPratiche::mouseMoveEvent(QMouseEvent* evento) {
  ShpScar_->hide();
  ShpEsci_->hide();
  FormConAiuto::mouseMoveEvent(evento);
}

void FinestraListaPratiche::mostraAttesa() {
  repaint();
  PanAttesa_->show();
  PrgBar_->setValue(0);
}

// A maximum of 0 (a reply of half a kilobyte or less) is no maximum: the bar keeps the one
// it had.
void FinestraListaPratiche::avanzamento(int valore, int massimo) {
  if (massimo > 0) PrgBar_->setMaximum(massimo);
  impostaBarra(valore);
}

// The identity token; when none comes the user is told and the window stays as it is.
bool FinestraListaPratiche::autenticato(std::string& token, forms::ScopedHourglass& clessidra) {
  token = Morna2(WebBrowser1());
  if (!token.empty()) return true;
  forms::MsgBox("Autenticazione non riuscita", forms::Buttons::OK, forms::Icon::Critical,
                "Autenticazione");
  clessidra.off();
  return false;
}

void FinestraListaPratiche::richiediLista() {
  mPrimaAttivazione_ = false;
  {
    FrmPwd credenziali;
    forms::runTime().showModal(credenziali);
  }
  // No address (Annulla, Esc, or an empty one confirmed) is the user giving up: the window
  // closes quietly, since an empty list would read as a server with no dossiers.
  if (stato().gEMail.empty()) {
    unload();
    return;
  }

  InCorso inCorso(inCorso_);
  forms::ScopedHourglass clessidra;
  mostraAttesa();
  std::string token;
  char lettera = 'P';
  if (intestatario()) {
    std::error_code ignorato;
    fs::remove(cartella() / "tmpFiles.txt", ignorato);
    richiesta_.risposta.clear();
    lettera = SceltaServerProva();
    if (!autenticato(token, clessidra)) return;
  } else {
    // The token first: without it no test server is even asked for.
    if (!autenticato(token, clessidra)) return;
    richiesta_.risposta.clear();
    lettera = SceltaServerProva();
  }
  PreparaTrasferimento(*Inet_, richiesta_);
  const IndirizziRichiesta indirizzi = IndirizziLista(modulo_, lettera);
  StatoGlobale& s = stato();
  s.gCorpoRichiesta = CorpoListaPratiche(indirizzi.servizio, s.gGrupOpe, s.gOperatore, token);
  gestore_.inviaEAttendi(indirizzi.ponte, s.gCorpoRichiesta);

  const EsitoRisposta esito = ClassificaRispostaLista(richiesta_);
  clessidra.off();
  if (esito == EsitoRisposta::Riuscita) {
    PanAttesa_->hide();
    CaricaListaPratiche();
    repaint();
    return;
  }
  SegnalaRispostaNonValida(richiesta_, esito);
  inCorso_ = false;
  unload();
}

void FinestraListaPratiche::CaricaListaPratiche() {
  lstPratiche_->clear();
  for (const std::string& riga : RigheListaPratiche(cartella(), richiesta_.risposta))
    lstPratiche_->addItem(toQt(riga));
}

void FinestraListaPratiche::CmdScar_Click() {
  // The command acts only on a chosen dossier, and once at a time.
  if (inCorso_ || lstPratiche_->currentRow() < 0 || !lstPratiche_->currentItem()->isSelected())
    return;
  const std::string numPratica = NumeroPraticaDaRiga(fromQt(lstPratiche_->currentItem()->text()));
  bool inviata = false;
  {
    InCorso inCorso(inCorso_);
    inviata = caricaPratica(numPratica);
  }
  // Every attempt that sent its request closes the window; a refused token leaves it open.
  if (inviata) unload();
}

// One download, from the request to the loading; false when no token came and nothing was
// sent.
bool FinestraListaPratiche::caricaPratica(const std::string& numPratica) {
  forms::ScopedHourglass clessidra;
  richiesta_.risposta.clear();
  mostraAttesa();
  // The waiting panel goes on every way out, a refused reply's error among them.
  struct FineAttesa {
    QFrame& pannello;
    ~FineAttesa() { pannello.hide(); }
  } fineAttesa{*PanAttesa_};
  std::string token;
  char lettera = 'P';
  if (intestatario()) {
    lettera = SceltaServerProva();
    // Test servers ask no token.
    if (lettera == 'P' && !autenticato(token, clessidra)) return false;
  } else {
    if (!autenticato(token, clessidra)) return false;
    lettera = SceltaServerProva();
  }
  PreparaTrasferimento(*Inet_, richiesta_);
  const IndirizziRichiesta indirizzi = IndirizziScarico(lettera);
  StatoGlobale& s = stato();
  s.gCorpoRichiesta = CorpoDatiPratiche(
      indirizzi.servizio, {s.gGrupOpe, s.gOperatore, s.gEMail, numPratica, token});
  gestore_.inviaEAttendi(indirizzi.ponte, s.gCorpoRichiesta);

  const EsitoRisposta esito = ClassificaRispostaScarico(richiesta_, modulo_);
  clessidra.off();
  if (esito == EsitoRisposta::Riuscita && !RispostaScaricoIntera(richiesta_.risposta)) {
    MessaggioConnessioneFallita();
  } else if (esito == EsitoRisposta::Riuscita) {
    const InterfacciaScarico finestra{
        [this](const std::string& testo) { mostraStato(testo); },
        [this](const PraticaCommittenti& pratica) {
          return ScaricaDatiCommittenti(connessione_, gestore_, richiesta_, cartella(), pratica,
                                        this);
        }};
    ScomponiRispostaPratica(cartella(), TogliPrefissoLunghezza(richiesta_.risposta), finestra);
    if (intestatario())
      CaricaPraticaScaricata(connessione_, cartella(), numPratica, finestra);
    else
      CaricaPraticaNonCapofila(connessione_, cartella(), numPratica, finestra);
  } else {
    SegnalaRispostaNonValida(richiesta_, esito);
  }
  if (intestatario()) AggiornaTipoPor();
  return true;
}

}  // namespace

void MostraListaPratiche(ModuloScarico modulo) {
  FinestraListaPratiche finestra(connessione(), modulo);
  forms::runTime().showModal(finestra);
}

void MostraFrmListPrat() { MostraListaPratiche(ModuloScarico::Intestatario); }

}  // namespace vordan::dossiers
