// The head-office share window: its controls, loading and activation, the hover captions
// of help and exit, and the document the picker hands back.
#include "cif/rendicon_cif_sede.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/importi_quota.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"

namespace vordan::cif {

namespace {

// The help topic of the window itself, handed to FormConAiuto.
constexpr long ArgomentoAiutoFinestra = 7654;
// The help topic that the Guida command opens.
constexpr long ArgomentoAiutoComando = 30600;

// A box can be created hidden. A hidden box still holds a value that code sets and that signals
// react to, as txtCodTipoGiustif does.
QLineEdit* casella(QWidget* padre, const char* nome, bool visibile = true) {
  QLineEdit* c = forms::newTextBox(padre, nome);
  c->setVisible(visibile);
  return c;
}

// A box that only shows a value: the user never types in it.
QLineEdit* casellaSola(QWidget* padre, const char* nome) {
  QLineEdit* c = casella(padre, nome);
  c->setReadOnly(true);
  return c;
}

// The caption beside a box, tied to it so that the label names the box.
QLabel* didascalia(QWidget* padre, const char* testo, QWidget* campo) {
  QLabel* l = forms::newLabel(padre, "", testo);
  l->setBuddy(campo);
  return l;
}

// The captions of the command buttons were spaced out to wrap on two lines; here they
// read as one.
QString didascaliaComando(const char* testo) { return forms::toQt(testo).simplified(); }

// Shows a hover caption while the mouse is over its button, and hides both captions when
// it moves onto the frames and the other commands.
class Passaggio : public QObject {
 public:
  // The action is called only for Enter and mouse-press events. The base class's result is
  // returned, so no event is swallowed and the watched widgets still get every event.
  Passaggio(QObject* genitore, std::function<void(QObject*, QEvent::Type)> azione)
      : QObject(genitore), azione_(std::move(azione)) {}

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseButtonPress)
      azione_(oggetto, evento->type());
    return QObject::eventFilter(oggetto, evento);
  }

 private:
  std::function<void(QObject*, QEvent::Type)> azione_;
};

}  // namespace

// Every frame is built before the layout lines below use its pointer. costruisciComandi runs after
// the main QVBoxLayout is set on the window, because it fetches layout() and appends to it.
// collegaCampi runs last because it connects boxes built by the earlier steps.
RendiconCIFsede::RendiconCIFsede(ApriCerca apriCerca)
    : FormConAiuto("RendiconCIFsede", ArgomentoAiutoFinestra), apriCerca_(std::move(apriCerca)) {
  setWindowTitle(forms::toQt("Quote Parte CIF di livello Sede/Organismo"));
  auto* principale = new QVBoxLayout(this);
  costruisciIntestazione();
  costruisciScelta();
  costruisciQuota();
  costruisciRiepilogo();
  auto* intestazione = new QHBoxLayout;
  intestazione->addWidget(FrameOperaotre);
  intestazione->addWidget(Frame6, 1);
  principale->addLayout(intestazione);
  principale->addWidget(Frame2);
  // The summary opens over the share frame, in its place.
  auto* quotaORiepilogo = new QGridLayout;
  // Both frames share one grid cell. The summary is raised above the share frame and fills its own
  // background, so the share frame does not show through it. onLoad hides the summary, leaving the
  // share frame visible.
  quotaORiepilogo->addWidget(Frame1, 0, 0);
  quotaORiepilogo->addWidget(Fr_Riepilogo, 0, 0);
  Fr_Riepilogo->setAutoFillBackground(true);
  Fr_Riepilogo->raise();
  principale->addLayout(quotaORiepilogo, 1);
  costruisciComandi();
  // The wait label sits below the commands; onLoad, onActivate and attesa show and hide it.
  Panel_Attesa = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  Panel_Attesa->hide();
  principale->addWidget(Panel_Attesa);
  collegaCampi();
  resize(960, 700);
}

RendiconCIFsede::~RendiconCIFsede() = default;

void RendiconCIFsede::costruisciIntestazione() {
  // The frame holds two labels that onLoad fills with "group - code" and the operator's name.
  FrameOperaotre = forms::newGroupBox(this, "FrameOperaotre", " relative all'operatore ");
  auto* o = new QVBoxLayout(FrameOperaotre);
  lblGrupCodOper = forms::newLabel(FrameOperaotre, "lblGrupCodOper");
  lblDenOper = forms::newLabel(FrameOperaotre, "lblDenOper");
  o->addWidget(lblGrupCodOper);
  o->addWidget(lblDenOper);
  Frame6 = forms::newGroupBox(
      this, "Frame6", " Criteri Selezionati (non determinanti per questa tipologia di QQPP) ");
  auto* h = new QHBoxLayout(Frame6);
  // The captions and label names pair by index with the pointer array below. Both arrays must keep
  // the same order and the length 5 that the loop uses.
  const std::pair<const char*, const char*> campi[] = {
      {"Dirett.", "lblDirettiva"}, {"Anno Form.", "lblAnnoFormativo"},
      {"N. pratica", "lblNumPratica"}, {"N. determina", "lblNumDetermina"},
      {"del", "lblDataDetermina"}};
  QLabel** etichette[] = {&lblDirettiva, &lblAnnoFormativo, &lblNumPratica, &lblNumDetermina,
                          &lblDataDetermina};
  for (int i = 0; i < 5; ++i) {
    h->addWidget(forms::newLabel(Frame6, "", campi[i].first));
    *etichette[i] = forms::newLabel(Frame6, campi[i].second);
    h->addWidget(*etichette[i]);
  }
}

void RendiconCIFsede::costruisciScelta() {
  Frame2 = forms::newGroupBox(this, "Frame2", "Voce  di spesa/Sotto-Voce di spesa / Annualità");
  auto* f = new QVBoxLayout(Frame2);
  // The three pickers and the period boxes sit on an inner widget with no margins, which the event
  // filter watches as one area.
  Picture3 = forms::newControl<QWidget>(Frame2, "Picture3");
  f->addWidget(Picture3);
  auto* g = new QGridLayout(Picture3);
  g->setContentsMargins(0, 0, 0, 0);
  CmbVocediSpesa = forms::newComboBox(Picture3, "CmbVocediSpesa");
  cmbSottoVocediSpesa = forms::newComboBox(Picture3, "cmbSottoVocediSpesa");
  cmbAnnualitaCIF = forms::newComboBox(Picture3, "cmbAnnualitaCIF");
  MaskEdBoxDal = casellaSola(Picture3, "MaskEdBoxDal");
  MaskEdBoxAl = casellaSola(Picture3, "MaskEdBoxAl");
  // The period boxes hold a day and month, and a whole date: each as wide as its longest text.
  forms::fitWidthTo(MaskEdBoxDal, QStringLiteral("00/00"));
  forms::fitWidthTo(MaskEdBoxAl, QStringLiteral("00/00/0000"));
  g->addWidget(didascalia(Picture3, "Voce di Spesa", CmbVocediSpesa), 0, 0);
  g->addWidget(CmbVocediSpesa, 0, 1, 1, 6);
  g->addWidget(didascalia(Picture3, "Sotto-Voce di Spesa", cmbSottoVocediSpesa), 1, 0);
  g->addWidget(cmbSottoVocediSpesa, 1, 1, 1, 6);
  g->addWidget(didascalia(Picture3, "Annualità CIF", cmbAnnualitaCIF), 2, 0);
  g->addWidget(cmbAnnualitaCIF, 2, 1);
  g->addWidget(didascalia(Picture3, "dal", MaskEdBoxDal), 2, 2);
  g->addWidget(MaskEdBoxDal, 2, 3);
  g->addWidget(didascalia(Picture3, "Al", MaskEdBoxAl), 2, 4);
  g->addWidget(MaskEdBoxAl, 2, 5);
  g->setColumnStretch(6, 1);
  // activated fires only when the user picks an entry, not when code changes the index, so filling
  // the lists never runs the click handlers.
  connect(CmbVocediSpesa, qOverload<int>(&QComboBox::activated), this,
          [this] { CmbVocediSpesa_Click(); });
  connect(cmbSottoVocediSpesa, qOverload<int>(&QComboBox::activated), this,
          [this] { cmbSottoVocediSpesa_Click(); });
  connect(cmbAnnualitaCIF, qOverload<int>(&QComboBox::activated), this,
          [this] { cmbAnnualitaCIF_Click(); });
}

void RendiconCIFsede::costruisciQuota() {
  Frame1 = forms::newGroupBox(this, "Frame1", " Quota Parte ");
  auto* g = new QGridLayout(Frame1);
  // Columns 1 and 3 hold the boxes and take any extra width; columns 0 and 2 hold the captions.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  // A caption and its box at a row and column pair of the frame's grid.
  const auto coppia = [&](int riga, int colonna, const char* testo, QLineEdit* box,
                          int ampiezza = 1) {
    g->addWidget(didascalia(Frame1, testo, box), riga, colonna);
    g->addWidget(box, riga, colonna + 1, 1, ampiezza);
  };
  txtCodGiustificativo = casellaSola(Frame1, "txtCodGiustificativo");
  txtProgrGiustificativo = casellaSola(Frame1, "txtProgrGiustificativo");
  coppia(0, 0, "Chiave Q.P.", txtCodGiustificativo);
  coppia(0, 2, "Chiave Giust.", txtProgrGiustificativo);
  txt_TipoGiustif = casellaSola(Frame1, "txt_TipoGiustif");
  coppia(1, 0, "Tipo Giustificativo", txt_TipoGiustif);
  // The invoice number and the description have labels of their own, which the document
  // type moves and hides.
  lblNumFattura = forms::newLabel(Frame1, "lblNumFattura", "Num. Fattura");
  txtNumFattura = casellaSola(Frame1, "txtNumFattura");
  lblNumFattura->setBuddy(txtNumFattura);
  g->addWidget(lblNumFattura, 1, 2);
  g->addWidget(txtNumFattura, 1, 3);
  Label7 = forms::newLabel(Frame1, "Label7", "Descrizione Giustificativo");
  txt_Giustif = casellaSola(Frame1, "txt_Giustif");
  Label7->setBuddy(txt_Giustif);
  g->addWidget(Label7, 2, 0);
  g->addWidget(txt_Giustif, 2, 1, 1, 3);
  MaskData = casellaSola(Frame1, "MaskData");
  txtRiferimento_CodFisc = casellaSola(Frame1, "txtRiferimento_CodFisc");
  coppia(3, 0, "Del", MaskData);
  coppia(3, 2, "Cod.Fisc. o P.IVA", txtRiferimento_CodFisc);
  txt_Fornitore = casellaSola(Frame1, "txt_Fornitore");
  coppia(4, 0, "Cognome/Nome o Denom.", txt_Fornitore, 3);
  // These amount boxes are built editable; onLoad then disables the lire and remaining boxes and
  // makes the euro share box read-only.
  txt_importo = casella(Frame1, "txt_importo");
  txt_importoEuro = casella(Frame1, "txt_importoEuro");
  txt_QuotaRimanente = casella(Frame1, "txt_QuotaRimanente");
  txt_QuotaRimanenteEuro = casella(Frame1, "txt_QuotaRimanenteEuro");
  coppia(5, 0, "Imp. Quota Parte  L.", txt_importo);
  coppia(5, 2, "E.", txt_importoEuro);
  coppia(6, 0, "Quota Rimanente  L.", txt_QuotaRimanente);
  coppia(6, 2, "E.", txt_QuotaRimanenteEuro);
  txtImportoTot = casellaSola(Frame1, "txtImportoTot");
  for (QLineEdit* b : {txt_QuotaRimanente, txt_QuotaRimanenteEuro, txtImportoTot})
    forms::makeComputedBox(b);
  txtPercAttrib = casella(Frame1, "txtPercAttrib");
  coppia(7, 0, "Imp. Tot.", txtImportoTot);
  coppia(7, 2, "Percentuale di attribuzione", txtPercAttrib);
  lblStato = forms::newLabel(Frame1, "lblStato");
  maskDataQuietanza = casellaSola(Frame1, "maskDataQuietanza");
  lblStato->setBuddy(maskDataQuietanza);
  g->addWidget(lblStato, 8, 0, 1, 2);
  g->addWidget(maskDataQuietanza, 8, 2);
  // The document type code lives in a hidden box. Any change to its text re-lays out the invoice
  // and description labels through impostaLayoutTipo, wired in collegaCampi.
  txtCodTipoGiustif = casella(Frame1, "txtCodTipoGiustif", false);
  lblNumRecord = forms::newLabel(Frame1, "lblNumRecord", "Rec.Num/Rec.Tot");
  g->addWidget(lblNumRecord, 9, 0);
  auto* nav = new QHBoxLayout;
  cmdFirst = forms::newButton(Frame1, "cmdFirst", "<< primo");
  cmdPrevious = forms::newButton(Frame1, "cmdPrevious", "< precedente");
  cmdNext = forms::newButton(Frame1, "cmdNext", "successivo >");
  cmdLast = forms::newButton(Frame1, "cmdLast", "ultimo >>");
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) {
    // With autoDefault off, Enter typed in a box never presses one of the navigation buttons.
    b->setAutoDefault(false);
    nav->addWidget(b);
  }
  g->addLayout(nav, 9, 1, 1, 3);
  // Each navigation button passes its direction to SpostaRecord as text.
  connect(cmdFirst, &QPushButton::clicked, this, [this] { SpostaRecord("Primo"); });
  connect(cmdPrevious, &QPushButton::clicked, this, [this] { SpostaRecord("Precedente"); });
  connect(cmdNext, &QPushButton::clicked, this, [this] { SpostaRecord("Successivo"); });
  connect(cmdLast, &QPushButton::clicked, this, [this] { SpostaRecord("Ultimo"); });
}

void RendiconCIFsede::costruisciRiepilogo() {
  Fr_Riepilogo = forms::newGroupBox(this, "Fr_Riepilogo",
                                    " Riepilogo Quote Parte CIF sulla Sede/Organismo");
  auto* g = new QGridLayout(Fr_Riepilogo);
  GridRiepilogo = forms::newGrid(Fr_Riepilogo, "GridRiepilogo");
  g->addWidget(GridRiepilogo, 0, 0, 1, 5);
  g->addWidget(
      forms::newLabel(Fr_Riepilogo, "", "Totali Quote Parte per Sotto-Voce di spesa"), 1, 0, 1, 5);
  dbGridSubTotali = forms::newGrid(Fr_Riepilogo, "dbGridSubTotali");
  g->addWidget(dbGridSubTotali, 2, 0, 1, 5);
  txt_Tot = casellaSola(Fr_Riepilogo, "txt_Tot");
  txt_TotEuro = casellaSola(Fr_Riepilogo, "txt_TotEuro");
  for (QLineEdit* b : {txt_Tot, txt_TotEuro}) forms::makeComputedBox(b);
  g->addWidget(forms::newLabel(Fr_Riepilogo, "", "Totale dell'annualità  L."), 3, 0);
  g->addWidget(txt_Tot, 3, 1);
  g->addWidget(forms::newLabel(Fr_Riepilogo, "", "E."), 3, 2);
  g->addWidget(txt_TotEuro, 3, 3);
  auto* comandi = new QHBoxLayout;
  cmdFiltro = forms::newButton(Fr_Riepilogo, "cmdFiltro", "Imposta filtro");
  // The print command shows only an icon; its caption is the label beside it, tied to it as its
  // buddy.
  cmdStampa = forms::newButton(Fr_Riepilogo, "cmdStampa", "");
  cmdStampa->setIcon(forms::standardIconFor(cmdStampa, QStyle::SP_FileDialogDetailedView));
  xlblStampa = forms::newLabel(Fr_Riepilogo, "xlblStampa", "Stampa Quote Parte CIF Sede/Organismo");
  xlblStampa->setBuddy(cmdStampa);
  cmd_ritorna = forms::newButton(Fr_Riepilogo, "cmd_ritorna", "Ritorna");
  comandi->addWidget(cmdFiltro);
  comandi->addStretch(1);
  comandi->addWidget(cmdStampa);
  comandi->addWidget(xlblStampa);
  comandi->addStretch(1);
  comandi->addWidget(cmd_ritorna);
  g->addLayout(comandi, 4, 0, 1, 5);
  // Both grids hide their row numbers and stretch their last column to the grid's width.
  for (QTableWidget* t : {GridRiepilogo, dbGridSubTotali}) {
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
  }
  for (QPushButton* b : {cmdFiltro, cmdStampa, cmd_ritorna}) b->setAutoDefault(false);
  // Only the new current row reaches selezionaRigaRiepilogo; the column and the previous cell are
  // dropped.
  connect(GridRiepilogo, &QTableWidget::currentCellChanged, this,
          [this](int riga) { selezionaRigaRiepilogo(riga); });
  connect(cmd_ritorna, &QPushButton::clicked, this, [this] { cmd_ritorna_Click(); });
  connect(cmdFiltro, &QPushButton::clicked, this, [this] { cmdFiltro_Click(); });
  connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
}

void RendiconCIFsede::costruisciComandi() {
  // One table row per command: object name, caption, standard icon, the member pointer that
  // receives the button, and the handler. The handler is null when the click is connected
  // separately.
  struct Comando {
    const char* nome;
    const char* testo;
    QStyle::StandardPixmap icona;
    QPushButton** campo;
    void (RendiconCIFsede::*azione)();
  };
  const Comando comandi[] = {
      {"Cmd_Inserzione", "      Nuova    Quota Parte", QStyle::SP_FileIcon, &Cmd_Inserzione,
       &RendiconCIFsede::Cmd_Inserzione_Click},
      {"Cmd_Modifica", "    Modifica Quota Parte", QStyle::SP_FileDialogContentsView,
       &Cmd_Modifica, &RendiconCIFsede::Cmd_Modifica_Click},
      {"Cmd_Cancella", "     Elimina  Quota Parte", QStyle::SP_TrashIcon, &Cmd_Cancella,
       &RendiconCIFsede::Cmd_Cancella_Click},
      {"cmd_salva", "      Salva     Quota Parte", QStyle::SP_DialogSaveButton, &cmd_salva,
       &RendiconCIFsede::cmd_salva_Click},
      {"cmd_Annulla", "Annulla", QStyle::SP_DialogCancelButton, &cmd_Annulla,
       &RendiconCIFsede::cmd_Annulla_Click},
      {"Cmd_Visualiz", "Riepilogo/Stampa       Quote Parte", QStyle::SP_FileDialogListView,
       &Cmd_Visualiz, &RendiconCIFsede::Cmd_Visualiz_Click},
      {"cmdAiuto", "Guida", QStyle::SP_DialogHelpButton, &cmdAiuto, nullptr},
      {"cmdEsci", "Esci", QStyle::SP_DialogCloseButton, &cmdEsci,
       &RendiconCIFsede::cmdEsci_Click},
  };
  auto* riga = new QHBoxLayout;
  // Buttons are created, captioned, given icons and connected in table order, which is also their
  // left-to-right order in the row.
  for (const Comando& c : comandi) {
    *c.campo = forms::newButton(this, c.nome, "");
    (*c.campo)->setText(didascaliaComando(c.testo));
    (*c.campo)->setAutoDefault(false);
    (*c.campo)->setIcon(forms::standardIconFor(*c.campo, c.icona));
    riga->addWidget(*c.campo);
    // Help has no table handler: its click, connected below, hides the hover caption first and
    // then opens the help topic.
    if (c.azione != nullptr)
      connect(*c.campo, &QPushButton::clicked, this, [this, a = c.azione] { (this->*a)(); });
  }
  connect(cmdAiuto, &QPushButton::clicked, this, [this] {
    lblAiuto->hide();
    MostraAiuto(ArgomentoAiutoComando);
  });
  // The hover captions under help and exit.
  auto* etichette = new QHBoxLayout;
  etichette->addStretch(1);
  lblAiuto = forms::newLabel(this, "lblAiuto", " Aiuto ");
  lblEsci = forms::newLabel(this, "lblEsci", " Esci ");
  // The captions keep their room while hidden, so that the commands above them never move
  // under the mouse.
  for (QLabel* l : {lblAiuto, lblEsci}) {
    QSizePolicy p = l->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    l->setSizePolicy(p);
    etichette->addWidget(l);
  }
  // The cast relies on the constructor having set a QVBoxLayout on the window before this runs.
  auto* principale = static_cast<QVBoxLayout*>(layout());
  principale->addLayout(riga);
  principale->addLayout(etichette);
  // One filter serves every watched widget. A press on the share frame moves focus to the
  // description box. Entering any watched widget hides both captions, then shows the help or exit
  // caption when that button is the one entered. So moving onto a frame or another command clears
  // them.
  auto* passaggio = new Passaggio(this, [this](QObject* o, QEvent::Type tipo) {
    if (tipo == QEvent::MouseButtonPress) {
      if (o == Frame1) txt_Giustif->setFocus();
      return;
    }
    NascondiEtichette();
    if (o == cmdAiuto) lblAiuto->show();
    if (o == cmdEsci) lblEsci->show();
  });
  // Only these widgets are watched; entering any other part of the window leaves a caption that is
  // showing in place.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdAiuto, cmdEsci, Fr_Riepilogo, Frame1, Frame2, Frame6, Picture3, Cmd_Inserzione,
           Cmd_Modifica, Cmd_Cancella, cmd_salva, cmd_Annulla, Cmd_Visualiz})
    w->installEventFilter(passaggio);
}

void RendiconCIFsede::collegaCampi() {
  // The share amount and the remaining amount are each linked from lire to euro, each with its own
  // display mask; the summary totals are linked through CollegaTotale.
  CollegaImporti(*txt_importo, *txt_importoEuro, "##,###,###,###", true);
  CollegaImporti(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro, "###,###,###,###");
  CollegaTotale(*txt_Tot, *txt_TotEuro);
  // Whenever the euro total gets text, it is reformatted with two decimals; an emptied box is left
  // empty.
  connect(txt_TotEuro, &QLineEdit::textChanged, this, [this] {
    if (!txt_TotEuro->text().isEmpty()) FormattaImporto(*txt_TotEuro, "###,##0.00");
  });
  // The attribution percentage takes digits, and the "," as typed.
  applicaFiltroTasto(*txtPercAttrib, [](int tasto) {
    return tasto == ',' ? tasto : FiltraTastoNumerico(tasto);
  });
  connect(txtCodTipoGiustif, &QLineEdit::textChanged, this, [this] { impostaLayoutTipo(); });
  connect(maskDataQuietanza, &QLineEdit::textChanged, this, [this] { impostaStatoQuietanza(); });
}

// The hourglass and the wait label go on and off together. When turning them on, DoEvents lets the
// label paint before the long work that follows.
void RendiconCIFsede::attesa(bool on) {
  forms::runTime().setHourglass(on);
  Panel_Attesa->setVisible(on);
  if (on) forms::DoEvents();
}

// Sets the starting state: summary hidden, lire boxes greyed, operator labels filled, CIF items
// and years loaded, and the browse commands enabled with save and cancel disabled. The
// first-activation flag set here makes the next onActivate fill the criteria and load the share
// list exactly once.
void RendiconCIFsede::onLoad() {
  StatoGlobale& s = stato();
  Fr_Riepilogo->hide();
  for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_Tot})
    forms::setFixedBackground(b, QColor(0xE0, 0xE0, 0xE0));
  Panel_Attesa->show();
  // DoEvents lets the wait label paint before the lists are loaded.
  forms::DoEvents();
  PulsantiAbilitati();
  s.gPrimaAttivazioneCIFSede = true;
  s.gFormRitorno.clear();
  s.gEsitoScelta.clear();
  lblDenOper->setText(forms::toQt(s.gDenominazione));
  lblGrupCodOper->setText(forms::toQt(s.gGrupOpe + " - " + s.gOperatore));
  CaricaVociCIF();
  txt_importoEuro->setReadOnly(true);
  for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_QuotaRimanenteEuro})
    b->setEnabled(false);
  InserimentoInCorso = false;
  Modalita.clear();
  txtCodGiustificativo->clear();
  CaricaAnnualitaCIF();
  ImpostaPeriodoAnnualita();
  // At design time the window is in the browse state.
  for (QPushButton* b : {Cmd_Inserzione, Cmd_Modifica, Cmd_Cancella, Cmd_Visualiz})
    b->setEnabled(true);
  cmd_salva->setEnabled(false);
  cmd_Annulla->setEnabled(false);
}

// Runs on every activation. The criteria labels, the window refresh, the item codes and the share
// list load only on the first one, guarded by the flag that onLoad sets. Every activation then
// hides the wait indicators and passes the "CERCA" picker return to RitornoDalPicker, together
// with the share amount box and the cancel action.
void RendiconCIFsede::onActivate() {
  StatoGlobale& s = stato();
  Panel_Attesa->show();
  forms::DoEvents();
  if (s.gPrimaAttivazioneCIFSede) {
    s.gPrimaAttivazioneCIFSede = false;
    // The chosen-document key in the shared search state is cleared before the first load.
    statoCerca().gProgrGiustifScelto.clear();
    NascondiEtichette();
    lblAnnoFormativo->setText(forms::toQt(s.gAnnoFormativo));
    // The directive code is numeric and is shown as its decimal text.
    lblDirettiva->setText(forms::toQt(std::to_string(s.gCodDiret)));
    lblNumPratica->setText(forms::toQt(s.gNumPratica));
    lblNumDetermina->setText(forms::toQt(s.gNumDetermina));
    lblDataDetermina->setText(forms::toQt(s.gDataDetermina));
    AggiornaFinestra();
    LeggiCodiciVoce();
    CaricaElencoQuote();
  }
  forms::runTime().setHourglass(false);
  Panel_Attesa->hide();
  RitornoDalPicker("CERCA", *txt_importo, [this] { cmd_Annulla_Click(); });
}

void RendiconCIFsede::NascondiEtichette() {
  lblAiuto->hide();
  lblEsci->hide();
}

void RendiconCIFsede::PulsantiAbilitati() {
  cmdAiuto->setEnabled(true);
  cmdEsci->setEnabled(true);
  cmdEsci->setIcon(forms::standardIconFor(cmdEsci, QStyle::SP_DialogCloseButton));
}

void RendiconCIFsede::cmdEsci_Click() {
  lblEsci->hide();
  unload();
}

// Copies the document chosen in the picker into the share boxes. The invoice number is optional,
// and when the picker gives none its box keeps its text. Setting txtCodTipoGiustif and
// maskDataQuietanza fires their textChanged handlers, so the label layout and the payment status
// follow the new document.
void RendiconCIFsede::riceviDocumento(const ControlliDocumentoScelto& v) {
  const std::pair<QLineEdit*, const std::string*> valori[] = {
      {txtProgrGiustificativo, &v.txtProgrGiustificativo},
      {txt_TipoGiustif, &v.txt_TipoGiustif},
      {txtCodTipoGiustif, &v.txtCodTipoGiustif},
      {txtNumFattura, v.txtNumFattura ? &*v.txtNumFattura : nullptr},
      {txt_Giustif, &v.txt_Giustif},
      {MaskData, &v.MaskData},
      {txtRiferimento_CodFisc, &v.txtRiferimento_CodFisc},
      {txt_Fornitore, &v.txt_Fornitore},
      {txt_QuotaRimanente, &v.txt_QuotaRimanente},
      {txt_QuotaRimanenteEuro, &v.txt_QuotaRimanenteEuro},
      {maskDataQuietanza, &v.maskDataQuietanza},
  };
  for (const auto& [casella, valore] : valori)
    if (valore != nullptr) casella->setText(forms::toQt(*valore));
}

// The window lives on the stack and is destroyed once the modal display returns; apriCerca is
// moved into it.
void MostraRendiconCIFsede(RendiconCIFsede::ApriCerca apriCerca) {
  RendiconCIFsede finestra(std::move(apriCerca));
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::cif
