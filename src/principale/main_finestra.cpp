#include "principale/main_finestra.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "core/aiuto.h"
#include "principale/main_collegamenti.h"
#include "principale/main_comandi.h"
#include "principale/main_uscita.h"
#include "principale/mdi_main.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"

namespace vordan {

namespace {

Main* finestraMain = nullptr;

// The twelve main commands and their caption labels, in the order the enabling walks them.
constexpr std::array<const char*, 24> ControlliAbilitaComandi = {
    "cmdRilascio",  "cmdSelezion", "cmdGiustificativi", "cmdQP",        "cmdStampa",
    "cmdImportaEsporta",           "cmdBackup",         "cmdAggInst",   "cmdMailHelp",
    "cmdOpzioni",   "cmdHelp",     "cmdEsci",           "xlblRilascio", "xlblSelezion",
    "xlblGiustificativi",          "xlblQP",            "xlblStampa",   "xLblImpExp",
    "xlblBackup",   "xlblAggiorna", "xlblContatta",     "xlblOpzioni",  "xlblAiuto",
    "xlblEsci"};

// Pure blue, the caption's plain colour.
const QColor BluDidascalia(0, 0, 255);
constexpr int DimensioneDidascalia = 9;

using forms::newControl;
using forms::newLabel;
using forms::toQt;

void coloraTesto(QWidget* controllo, const QColor& colore) {
  QPalette tavolozza = controllo->palette();
  tavolozza.setColor(QPalette::WindowText, colore);
  controllo->setPalette(tavolozza);
}

QPushButton* pulsanteImmagine(QWidget* genitore, const char* nome, QStyle::StandardPixmap icona) {
  auto* pulsante = newControl<QPushButton>(genitore, nome);
  pulsante->setIcon(forms::standardIconFor(pulsante, icona));
  pulsante->setIconSize(QSize(32, 32));
  pulsante->setFixedSize(52, 48);
  return pulsante;
}

}  // namespace

Main::Main() : Form("Main") {
  creaControlli();
  resize(980, 660);
}

Main::~Main() = default;

void Main::creaControlli() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The banner: the window's title and the operator.
  Picture1_ = newControl<QFrame>(this, "Picture1");
  Picture1_->setFrameShape(QFrame::Panel);
  Picture1_->setFrameShadow(QFrame::Raised);
  Picture1_->setAutoFillBackground(true);
  Picture1_->setMouseTracking(true);
  Picture1_->installEventFilter(this);
  auto* banner = new QVBoxLayout(Picture1_);
  lblTitle_ = newLabel(Picture1_, "lblTitle",
                       "Inserimento spesa sostenuta per le attività formative");
  QFont titolo = lblTitle_->font();
  titolo.setPointSize(16);
  titolo.setBold(true);
  lblTitle_->setFont(titolo);
  lblTitle_->setAlignment(Qt::AlignCenter);
  banner->addWidget(lblTitle_);
  auto* operatore = new QHBoxLayout;
  lblGrOpe_ = newLabel(Picture1_, "lblGrOpe");
  lblCompo_ = newLabel(Picture1_, "lblCompo");
  lblDenOper_ = newLabel(Picture1_, "lblDenOper");
  QFont grassetto = lblDenOper_->font();
  grassetto.setPointSize(11);
  grassetto.setBold(true);
  for (QLabel* l : {lblGrOpe_, lblCompo_, lblDenOper_}) l->setFont(grassetto);
  // The name takes the room it needs; one wider than the banner (it has its tooltip) must
  // not widen the window beyond the screen.
  lblDenOper_->setMinimumWidth(1);
  operatore->addStretch();
  operatore->addWidget(lblGrOpe_);
  operatore->addWidget(lblCompo_);
  operatore->addWidget(lblDenOper_);
  operatore->addStretch();
  banner->addLayout(operatore);
  layout->addWidget(Picture1_);

  // The background: commands, clock, calendar and links. Every control is a direct child
  // of it, so the mouse over an empty spot is over the background itself.
  imgSfondo_ = newControl<QFrame>(this, "imgSfondo");
  imgSfondo_->setAutoFillBackground(true);
  forms::setFixedBackground(imgSfondo_, QColor(0xEE, 0xF2, 0xF8));
  imgSfondo_->setMouseTracking(true);
  imgSfondo_->installEventFilter(this);
  auto* corpo = new QVBoxLayout(imgSfondo_);
  auto* centro = new QHBoxLayout;
  auto* griglia = new QGridLayout;
  griglia->setHorizontalSpacing(12);
  griglia->setVerticalSpacing(18);
  creaComandi(*griglia);
  centro->addLayout(griglia);
  centro->addStretch();
  centro->addLayout(creaColonnaDestra());
  corpo->addLayout(centro);
  corpo->addStretch();
  corpo->addLayout(creaCollegamenti());
  layout->addWidget(imgSfondo_, 1);

  Timer_ = newControl<QTimer>(this, "Timer");
  Timer_->setInterval(1000);
  connect(Timer_, &QTimer::timeout, this, [this] { Timer_Timer(); });
}

void Main::aggiungiComando(QGridLayout& griglia, int riga, int colonna, const char* pulsante,
                           const char* nomeEtichetta, const char* didascalia, int icona,
                           std::function<void()> comando) {
  QPushButton* bottone =
      pulsanteImmagine(imgSfondo_, pulsante, static_cast<QStyle::StandardPixmap>(icona));
  QLabel* caption = newLabel(imgSfondo_, nomeEtichetta, didascalia);
  QFont carattere = caption->font();
  carattere.setPointSize(DimensioneDidascalia);
  caption->setFont(carattere);
  coloraTesto(caption, BluDidascalia);
  caption->setCursor(Qt::PointingHandCursor);
  caption->installEventFilter(this);
  bottone->installEventFilter(this);
  connect(bottone, &QPushButton::clicked, this, [comando] { comando(); });
  clicEtichette_[caption] = comando;
  etichettaDelPulsante_[bottone] = nomeEtichetta;
  griglia.addWidget(bottone, riga, colonna * 2);
  griglia.addWidget(caption, riga, colonna * 2 + 1);
}

void Main::creaComandi(QGridLayout& griglia) {
  struct Voce {
    const char* pulsante;
    const char* etichetta;
    const char* didascalia;
    QStyle::StandardPixmap icona;
    std::function<void()> comando;
  };
  const Voce voci[] = {
      {"cmdRilascio", "xlblRilascio", "Rilascio pratiche", QStyle::SP_ArrowDown, comandi::cmdRilascio},
      {"cmdSelezion", "xlblSelezion", "Impostazione Criteri", QStyle::SP_FileDialogDetailedView,
       comandi::cmdSelezion},
      {"cmdGiustificativi", "xlblGiustificativi", "Giustificativi di Spesa",
       QStyle::SP_FileDialogContentsView, comandi::cmdGiustificativi},
      {"cmdQP", "xlblQP", "Rilevazione Spese (Quote Parte)", QStyle::SP_FileDialogListView,
       comandi::cmdQP},
      {"cmdCIFsedeOrg", "xlblCIFsedeOrg", "Quote parte CIF di livello Sede Organismo",
       QStyle::SP_DirHomeIcon, comandi::cmdCIFsedeOrg},
      {"cmdStampa", "xlblStampa", "Stampa Quote Parte", QStyle::SP_FileIcon, comandi::cmdStampa},
      {"cmdImportaEsporta", "xLblImpExp", "Importazione / Esportazione dati",
       QStyle::SP_BrowserReload, comandi::cmdImportaEsporta},
      {"cmdBackup", "xlblBackup", "Salvataggio/ Recupero Dati", QStyle::SP_DriveHDIcon,
       comandi::cmdBackup},
      {"CmdSvuotaDB", "xlblSvuotaDB", "Svuota DB", QStyle::SP_TrashIcon, comandi::CmdSvuotaDB},
      {"cmdAggInst", "xlblAggiorna", "Aggiorna base dati", QStyle::SP_ArrowUp,
       [this] { cmdAggInst_Click(); }},
      {"cmdMailHelp", "xlblContatta", "Contatta l'assistenza", QStyle::SP_MessageBoxQuestion,
       comandi::cmdMailHelp},
      {"cmdOpzioni", "xlblOpzioni", "Opzioni", QStyle::SP_ComputerIcon,
       [this] { cmdOpzioni_Click(); }},
      {"cmdHelp", "xlblAiuto", "Aiuto (tasto F1)", QStyle::SP_DialogHelpButton, comandi::cmdHelp},
      {"cmdEsci", "xlblEsci", "Esci", QStyle::SP_DialogCloseButton, [this] { cmdEsci_Click(); }},
  };
  constexpr int RighePerColonna = 7;
  int indice = 0;
  for (const Voce& v : voci) {
    aggiungiComando(griglia, indice % RighePerColonna, indice / RighePerColonna, v.pulsante,
                    v.etichetta, v.didascalia, v.icona, v.comando);
    ++indice;
  }
}

QLayout* Main::creaColonnaDestra() {
  auto* colonna = new QVBoxLayout;

  lblNow_ = newLabel(imgSfondo_, "lblNow");
  QFont orologio = lblNow_->font();
  orologio.setPointSize(11);
  orologio.setBold(true);
  lblNow_->setFont(orologio);
  lblNow_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  colonna->addWidget(lblNow_);

  auto* rigaCalendario = new QHBoxLayout;
  lblCalendario_ = newLabel(imgSfondo_, "lblCalendario", FrecciaMostraCalendario);
  QFont freccia = lblCalendario_->font();
  freccia.setPointSize(14);
  freccia.setBold(true);
  lblCalendario_->setFont(freccia);
  lblCalendario_->setToolTip(QStringLiteral("Mostra calendario"));
  lblCalendario_->setCursor(Qt::PointingHandCursor);
  lblCalendario_->installEventFilter(this);
  clicEtichette_[lblCalendario_] = [this] { lblCalendario_Click(); };
  rigaCalendario->addStretch();
  rigaCalendario->addWidget(lblCalendario_);
  colonna->addLayout(rigaCalendario);

  calendario_ = newControl<QCalendarWidget>(imgSfondo_, "calendario");
  calendario_->setGridVisible(true);
  calendario_->setFixedSize(300, 190);
  calendario_->hide();
  calendario_->installEventFilter(this);
  colonna->addWidget(calendario_, 0, Qt::AlignRight);

  const auto pulsanteConNome = [&](const char* nome, QStyle::StandardPixmap icona,
                                   const char* nomeEtichetta, const char* testo,
                                   std::function<void()> comando) {
    auto* riga = new QHBoxLayout;
    QPushButton* bottone = pulsanteImmagine(imgSfondo_, nome, icona);
    connect(bottone, &QPushButton::clicked, this, [comando] { comando(); });
    riga->addStretch();
    riga->addWidget(newLabel(imgSfondo_, nomeEtichetta, testo));
    riga->addWidget(bottone);
    colonna->addLayout(riga);
  };
  pulsanteConNome("cmdInfo", QStyle::SP_MessageBoxInformation, "Label1", "Verifica  versione",
                  comandi::cmdInfo);
  pulsanteConNome("SSCommand1", QStyle::SP_DialogResetButton, "Label3",
                  "Ripristina e Compatta DB", comandi::SSCommand1);

  cmdGrafico_ = forms::newButton(imgSfondo_, "cmdGrafico", "CIF");
  cmdGrafico_->setFixedSize(52, 48);
  cmdGrafico_->hide();
  connect(cmdGrafico_, &QPushButton::clicked, this, [] { comandi::cmdGrafico(); });
  colonna->addWidget(cmdGrafico_, 0, Qt::AlignRight);

  pnlAttesa_ = newControl<QFrame>(imgSfondo_, "pnlAttesa");
  pnlAttesa_->setFrameShape(QFrame::Panel);
  pnlAttesa_->setFrameShadow(QFrame::Raised);
  auto* attesa = new QVBoxLayout(pnlAttesa_);
  QLabel* testoAttesa = newLabel(pnlAttesa_, "lblAttesa", "Attendere...");
  QFont evidente = testoAttesa->font();
  evidente.setPointSize(12);
  evidente.setBold(true);
  testoAttesa->setFont(evidente);
  attesa->addWidget(testoAttesa);
  colonna->addWidget(pnlAttesa_, 0, Qt::AlignRight);

  colonna->addStretch();
  return colonna;
}

QLayout* Main::creaCollegamenti() {
  auto* riga = new QHBoxLayout;
  auto* link = new QVBoxLayout;
  for (const Collegamento& c : Collegamenti) {
    QLabel* label = newLabel(imgSfondo_, c.etichetta, c.didascalia);
    coloraTesto(label, BluDidascalia);
    QFont sottolineato = label->font();
    sottolineato.setUnderline(true);
    label->setFont(sottolineato);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    const std::string nome = c.nome;
    const std::string indirizzo = c.indirizzo;
    clicEtichette_[label] = [nome, indirizzo] { ApriCollegamento(nome, indirizzo); };
    link->addWidget(label);
  }
  riga->addLayout(link);
  riga->addStretch();
  QLabel* marchio = newLabel(imgSfondo_, "Label17", "Valdrena");
  QFont grande = marchio->font();
  grande.setPointSize(18);
  grande.setBold(true);
  grande.setItalic(true);
  marchio->setFont(grande);
  riga->addWidget(marchio, 0, Qt::AlignBottom);
  return riga;
}

std::vector<QWidget*> Main::AbilitaComandi(bool abilita) {
  std::vector<QWidget*> toccati;
  for (const char* nome : ControlliAbilitaComandi) {
    QWidget* controllo = findChild<QWidget*>(QString::fromLatin1(nome));
    controllo->setEnabled(abilita);
    toccati.push_back(controllo);
  }
  return toccati;
}

void Main::MostraAttesa(bool mostra) { pnlAttesa_->setVisible(mostra); }

void Main::cmdEsci_Click() { unload(); }

void Main::cmdOpzioni_Click() {
  comandi::cmdOpzioni();
  // The dialog may have changed the highlight: its own caption gets its plain look back.
  QLabel* caption = control<QLabel>("xlblOpzioni");
  QFont carattere = caption->font();
  carattere.setUnderline(false);
  carattere.setPointSize(DimensioneDidascalia);
  carattere.setBold(false);
  caption->setFont(carattere);
  coloraTesto(caption, BluDidascalia);
}

void Main::lblCalendario_Click() {
  if (lblCalendario_->text() != toQt(FrecciaMostraCalendario)) {
    calendario_->hide();
    lblCalendario_->setText(toQt(FrecciaMostraCalendario));
    lblCalendario_->setToolTip(QStringLiteral("Mostra calendario"));
  } else {
    calendario_->show();
    lblCalendario_->setToolTip(QStringLiteral("Nascondi calendario"));
    lblCalendario_->setText(toQt(FrecciaNascondiCalendario));
  }
}

void Main::onUnload(bool&) { UscitaDalProgramma(); }

bool Main::eventFilter(QObject* oggetto, QEvent* evento) {
  switch (evento->type()) {
    case QEvent::Enter: {
      if (oggetto == calendario_) {
        EvidenziaComando("XX");
      } else if (auto pulsante = etichettaDelPulsante_.find(oggetto);
                 pulsante != etichettaDelPulsante_.end()) {
        EvidenziaComando(pulsante->second);
      } else if (oggetto->objectName().startsWith(QLatin1Char('x'))) {
        EvidenziaComando(oggetto->objectName().toStdString());
      }
      break;
    }
    case QEvent::MouseMove: {
      // Over the background itself, not over one of its controls.
      if (oggetto == imgSfondo_ || oggetto == Picture1_) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (!static_cast<QWidget*>(oggetto)->childAt(mouse->position().toPoint()))
          EvidenziaComando("XX");
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto clic = clicEtichette_.find(oggetto);
      const auto* mouse = static_cast<QMouseEvent*>(evento);
      if (clic != clicEtichette_.end() && mouse->button() == Qt::LeftButton &&
          static_cast<QWidget*>(oggetto)->rect().contains(mouse->position().toPoint())) {
        const std::function<void()> comando = clic->second;
        comando();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return Form::eventFilter(oggetto, evento);
}

void Main::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1) {
    MostraAiuto(HelpContextID);
    return;
  }
  Form::keyPressEvent(evento);
}

Main& finestraPrincipale(MDI_Main& cornice) {
  if (!finestraMain) {
    finestraMain = new Main;
    // The frame's area owns the window from here on.
    QMdiSubWindow* finestra = cornice.area().addSubWindow(finestraMain);
    finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    finestra->setWindowState(Qt::WindowMaximized);
    // Closing the frame closes the program the way the main window's exit does.
    QObject::connect(&cornice, &forms::Form::unloaded, finestraMain, [] {
      if (finestraMain) finestraMain->unload();
    });
  }
  return *finestraMain;
}

void chiudiFinestraPrincipale() { finestraMain = nullptr; }

}  // namespace vordan
