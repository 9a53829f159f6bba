// The controls of the form by document, built in code and named as the program names them.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "core/importi_quota.h"
#include "shares/rendicon_r_form.h"

namespace vordan::shares {

namespace {

// Help topic handed to FormConAiuto; cmdAiuto_Click passes the same number to MostraAiuto on its
// own, so the two must change together.
constexpr long kArgomentoAiuto = 30700;

// Puts an optional caption at the given column and a named value label at the next one, and
// returns the value label; a null caption leaves the first cell empty. Each call takes two grid
// columns, which is why the callers step by two.
QLabel* etichetta(QWidget* genitore, QGridLayout* g, int riga, int colonna, const char* didascalia,
                  const char* nome) {
  if (didascalia != nullptr) g->addWidget(forms::newLabel(genitore, "", didascalia), riga, colonna);
  auto* l = forms::newLabel(genitore, nome);
  g->addWidget(l, riga, colonna + 1);
  return l;
}

}  // namespace

// The builders parent each frame to the form; the loop then stacks the form's direct child widgets
// in the order findChildren returns them, except the wait panel and the summary, which are placed
// separately.
RendiconR::RendiconR(QWidget* genitore) : FormConAiuto("RendiconR", kArgomentoAiuto, genitore) {
  setWindowTitle(forms::toQt(
      "Rilevazione Spese - Quote Parte       (imputazione delle attività formative sui "
      "giustificativi)"));
  auto* layout = new QVBoxLayout(this);
  costruisciCriteri(this);
  costruisciIntestazione(this);
  costruisciVoci(this);
  costruisciQuota(this);
  costruisciRiepilogo(this);
  costruisciComandi(this);
  // The wait panel is created after the sections and added last, so it sits at the bottom, hidden
  // until a load shows it.
  Panel_Attesa = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  Panel_Attesa->hide();
  // Direct children only: controls nested in a frame stay in that frame's own layout.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w == Panel_Attesa || w == Fr_Riepilogo) continue;
    if (w != Fra_QuotaParte) {
      layout->addWidget(w);
      continue;
    }
    // The summary opens over the share frame, as a panel of its own: the form keeps the
    // height of one of the two and fits a 1024x768 screen.
    auto* quotaORiepilogo = new QGridLayout;
    // Both frames share cell 0,0; the summary is filled and raised so the share frame does not
    // show through it, and onLoad hides it until Cmd_Visualiz shows it again.
    quotaORiepilogo->addWidget(Fra_QuotaParte, 0, 0);
    quotaORiepilogo->addWidget(Fr_Riepilogo, 0, 0);
    Fr_Riepilogo->setAutoFillBackground(true);
    Fr_Riepilogo->raise();
    // Stretch 1 gives this cell the height the other sections leave free.
    layout->addLayout(quotaORiepilogo, 1);
  }
  layout->addWidget(Panel_Attesa);
  // Room for the document, one share and the commands on a 1024x768 screen.
  resize(1000, 720);
}

RendiconR::~RendiconR() = default;

// Five caption and value pairs on one row; no pointer to the value labels is kept, so code that
// fills them has to find them by name.
void RendiconR::costruisciCriteri(QWidget* genitore) {
  auto* Frame6 = forms::newGroupBox(genitore, "Frame6", " Criteri Selezionati ");
  auto* g = new QGridLayout(Frame6);
  etichetta(Frame6, g, 0, 0, "Anno Form.", "lblAnnoFormativo");
  etichetta(Frame6, g, 0, 2, "Dirett.", "lblDirettiva");
  etichetta(Frame6, g, 0, 4, "N. pratica", "lblNumPratica");
  etichetta(Frame6, g, 0, 6, "N. determina", "lblNumDetermina");
  etichetta(Frame6, g, 0, 8, "del", "lblDataDetermina");
}

void RendiconR::costruisciIntestazione(QWidget* genitore) {
  auto* Frame2 = forms::newGroupBox(genitore, "Frame2", " Giustificativo di spesa ");
  auto* g = new QGridLayout(Frame2);
  // The header values that the getters read are kept in the members with a trailing underscore.
  lblProgrGiustificativo_ = etichetta(Frame2, g, 0, 0, "N. Giustificativo", "lblProgrGiustificativo");
  lblDescr_ = etichetta(Frame2, g, 0, 2, "Descrizione Giustificativo", "lblDescr");
  lblCodTipo_ = etichetta(Frame2, g, 1, 0, "Codice Tipo", "lblCodTipo");
  lblTipo_ = etichetta(Frame2, g, 1, 2, "Tipo Giustificativo", "lblTipo");
  lblNumFatturaVal = etichetta(Frame2, g, 2, 0, "Num. Fattura", "lblNumFatturaVal");
  lblData_ = etichetta(Frame2, g, 2, 2, "Del", "lblData");
  // The supplier's name and code sit beside their own captions under "Riferimento:".
  g->addWidget(forms::newLabel(Frame2, "", "Riferimento:"), 3, 0);
  LblRif = etichetta(Frame2, g, 3, 2, "Cognome/Nome o Denom.", "LblRif");
  lblRifCodFisc = etichetta(Frame2, g, 4, 2, "Cod.Fisc. o P.IVA", "lblRifCodFisc");
  lblImporto = etichetta(Frame2, g, 5, 0, "Importo totale  L.", "lblImporto");
  // The euro total has no caption: cell 5,2 stays empty and the value goes to 5,3.
  lblImportoEuro = etichetta(Frame2, g, 5, 2, nullptr, "lblImportoEuro");
  Label14 = forms::newLabel(Frame2, "Label14");
  g->addWidget(Label14, 6, 0);
  // Shape12 is a boxed label that holds the receipt date label through a layout of its own, beside
  // Label14 at row 6.
  Shape12 = forms::newLabel(Frame2, "Shape12");
  Shape12->setFrameShape(QFrame::Box);
  auto* quietanza = new QHBoxLayout(Shape12);
  // Thin margins: the frame is one text line high and the date must show inside it.
  quietanza->setContentsMargins(4, 1, 4, 1);
  lblDataQ = forms::newLabel(Shape12, "lblDataQ");
  quietanza->addWidget(lblDataQ);
  g->addWidget(Shape12, 6, 1);
}

void RendiconR::costruisciVoci(QWidget* genitore) {
  auto* Frame1 = forms::newGroupBox(genitore, "Frame1", " Voce di Spesa ");
  auto* f = new QHBoxLayout(Frame1);
  // Picture3 holds both lists, so RipristinaPulsanti enables them as one widget.
  Picture3 = forms::newControl<QWidget>(Frame1, "Picture3");
  auto* g = new QGridLayout(Picture3);
  g->addWidget(forms::newLabel(Picture3, "", "Voce di Spesa"), 0, 0);
  CmbVocediSpesa = forms::newComboBox(Picture3, "CmbVocediSpesa");
  g->addWidget(CmbVocediSpesa, 0, 1);
  g->addWidget(forms::newLabel(Picture3, "", "Sotto-Voce di Spesa"), 1, 0);
  cmbSottoVocediSpesa = forms::newComboBox(Picture3, "cmbSottoVocediSpesa");
  g->addWidget(cmbSottoVocediSpesa, 1, 1);
  f->addWidget(Picture3);
  cmdSelGiustif = forms::newButton(Frame1, "cmdSelGiustif", "Seleziona Giustificativo");
  f->addWidget(cmdSelGiustif);
  connect(cmdSelGiustif, &QPushButton::clicked, this, [this] { cmdSelGiustif_Click(); });
  // currentIndexChanged fires on every change made in code too, which is why the refills run under
  // a QSignalBlocker.
  connect(CmbVocediSpesa, &QComboBox::currentIndexChanged, this, [this] { CmbVocediSpesa_Click(); });
  connect(cmbSottoVocediSpesa, &QComboBox::currentIndexChanged, this,
          [this] { cmbSottoVocediSpesa_Click(); });
}

void RendiconR::costruisciQuota(QWidget* genitore) {
  Fra_QuotaParte = forms::newGroupBox(genitore, "Fra_QuotaParte", " Quota Parte ");
  auto* g = new QGridLayout(Fra_QuotaParte);
  lblProgrAttivita = etichetta(Fra_QuotaParte, g, 0, 0, "Progr. Attività", "lblProgrAttivita");
  lblAnnoInizio = etichetta(Fra_QuotaParte, g, 0, 2, "Anno Inizio", "lblAnnoInizio");
  lblAccorp = etichetta(Fra_QuotaParte, g, 0, 4, "Accor.", "lblAccorp");
  // The site labels sit in their two frames and hide as one block.
  auto* Shape15 = forms::newLabel(Fra_QuotaParte, "Shape15");
  auto* Shape19 = forms::newLabel(Fra_QuotaParte, "Shape19");
  auto* Label34 = forms::newLabel(Fra_QuotaParte, "Label34", "Comp.");
  g->addWidget(Shape15, 1, 0);
  g->addWidget(Label34, 1, 0);
  lblCompo = forms::newLabel(Fra_QuotaParte, "lblCompo");
  g->addWidget(lblCompo, 1, 1);
  g->addWidget(Shape19, 1, 2);
  lblDenCompo = etichetta(Fra_QuotaParte, g, 1, 2, "Denom.", "lblDenCompo");
  lblQualiCap = etichetta(Fra_QuotaParte, g, 2, 0, "Attività formativa", "lblQualiCap");
  lblIdAttivita = etichetta(Fra_QuotaParte, g, 2, 2, "Id Attività", "lblIdAttivita");
  txt_importo = forms::newTextBox(Fra_QuotaParte, "txt_importo");
  txt_importoEuro = forms::newTextBox(Fra_QuotaParte, "txt_importoEuro");
  g->addWidget(forms::newCaption(Fra_QuotaParte, "Imp. Quota Parte  L.", txt_importo), 3, 0);
  g->addWidget(txt_importo, 3, 1);
  g->addWidget(forms::newCaption(Fra_QuotaParte, "E.", txt_importoEuro), 3, 2);
  g->addWidget(txt_importoEuro, 3, 3);
  txt_QuotaRimanente = forms::newTextBox(Fra_QuotaParte, "txt_QuotaRimanente");
  txt_QuotaRimanenteEuro = forms::newTextBox(Fra_QuotaParte, "txt_QuotaRimanenteEuro");
  forms::makeComputedBox(txt_QuotaRimanente);
  forms::makeComputedBox(txt_QuotaRimanenteEuro);
  g->addWidget(forms::newCaption(Fra_QuotaParte, "Quota Rimanente  L.", txt_QuotaRimanente), 4, 0);
  g->addWidget(txt_QuotaRimanente, 4, 1);
  g->addWidget(forms::newCaption(Fra_QuotaParte, "E.", txt_QuotaRimanenteEuro), 4, 2);
  g->addWidget(txt_QuotaRimanenteEuro, 4, 3);
  // The twin boxes are linked as soon as they exist, with the same masks collegaImporti uses.
  CollegaImporti(*txt_importo, *txt_importoEuro, "##,###,###,###", true);
  CollegaImporti(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro, "###,###,###,###");
  txtCodGiustificativo = forms::newTextBox(Fra_QuotaParte, "txtCodGiustificativo");
  // The share key is filled only by code.
  txtCodGiustificativo->setReadOnly(true);
  g->addWidget(forms::newCaption(Fra_QuotaParte, "Chiave Quota Parte", txtCodGiustificativo), 5, 0);
  g->addWidget(txtCodGiustificativo, 5, 1);
  ChkQPdelegata = forms::newCheckBox(Fra_QuotaParte, "ChkQPdelegata", "Quota parte Delegata");
  g->addWidget(ChkQPdelegata, 5, 3);
  lblNumRecord = forms::newLabel(Fra_QuotaParte, "lblNumRecord");
  g->addWidget(lblNumRecord, 6, 0);
  // The record buttons exist for the commands that set their state; a document's shares
  // are reached by item and sub-item, so they are never shown.
  cmdFirst = forms::newButton(Fra_QuotaParte, "cmdFirst", "<< primo");
  cmdPrevious = forms::newButton(Fra_QuotaParte, "cmdPrevious", "< precedente");
  cmdNext = forms::newButton(Fra_QuotaParte, "cmdNext", "successivo >");
  cmdLast = forms::newButton(Fra_QuotaParte, "cmdLast", "ultimo >>");
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->hide();
}

// The summary panel holds the share grid, the subtotal grid, the two total boxes and Ritorna.
void RendiconR::costruisciRiepilogo(QWidget* genitore) {
  Fr_Riepilogo = forms::newGroupBox(genitore, "Fr_Riepilogo",
                                    " Riepilogo Quote Parte del giustificativo selezionato ");
  auto* v = new QVBoxLayout(Fr_Riepilogo);
  GridRiepilogo = forms::newGrid(Fr_Riepilogo, "GridRiepilogo");
  v->addWidget(GridRiepilogo);
  v->addWidget(forms::newLabel(Fr_Riepilogo, "", "Totali Quote Parte per Sotto-Voce di spesa"));
  dbGridSubTotali = forms::newGrid(Fr_Riepilogo, "dbGridSubTotali");
  v->addWidget(dbGridSubTotali);
  for (QTableWidget* t : {GridRiepilogo, dbGridSubTotali}) {
    // Row numbers are hidden and the last column takes the spare width.
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
  }
  auto* totali = new QHBoxLayout;
  totali->addWidget(forms::newLabel(
      Fr_Riepilogo, "", "Totale Q. P. del giustificativo nell'ambito dei criteri selezionati"));
  txt_Tot = forms::newTextBox(Fr_Riepilogo, "txt_Tot");
  txt_TotEuro = forms::newTextBox(Fr_Riepilogo, "txt_TotEuro");
  for (QLineEdit* t : {txt_Tot, txt_TotEuro}) {
    forms::makeComputedBox(t);
    totali->addWidget(t);
  }
  v->addLayout(totali);
  cmd_ritorna = forms::newButton(Fr_Riepilogo, "cmd_ritorna", "Ritorna");
  v->addWidget(cmd_ritorna);
  connect(cmd_ritorna, &QPushButton::clicked, this, [this] { cmd_ritorna_Click(); });
}

void RendiconR::costruisciComandi(QWidget* genitore) {
  auto* Frame3 = forms::newControl<QWidget>(genitore, "FrameComandi");
  // Two rows, the commands on the share and then the side commands, so that every caption
  // fits at 1024 pixels.
  auto* righe = new QVBoxLayout(Frame3);
  righe->setContentsMargins(0, 0, 0, 0);
  auto* quota = new QHBoxLayout;
  auto* laterali = new QHBoxLayout;
  righe->addLayout(quota);
  righe->addLayout(laterali);
  // Each command pairs an object name and caption with the member that stores the button and the
  // handler to call, so one table builds, stores and connects all nine.
  struct Comando {
    const char* nome;
    const char* testo;
    QPushButton** pulsante;
    void (RendiconR::*click)();
  };
  for (const Comando& c : std::initializer_list<Comando>{
           {"Cmd_Inserzione", "Nuova Quota Parte", &Cmd_Inserzione, &RendiconR::Cmd_Inserzione_Click},
           {"Cmd_Modifica", "Modifica Quota Parte", &Cmd_Modifica, &RendiconR::Cmd_Modifica_Click},
           {"Cmd_Cancella", "Elimina Quota Parte", &Cmd_Cancella, &RendiconR::Cmd_Cancella_Click},
           {"cmd_salva", "Salva Quota Parte", &cmd_salva, &RendiconR::cmd_salva_Click},
           {"cmd_Annulla", "Annulla", &cmd_Annulla, &RendiconR::cmd_Annulla_Click},
           {"Cmd_Visualiz", "Riepilogo Quote Parte", &Cmd_Visualiz, &RendiconR::Cmd_Visualiz_Click},
           {"cmdSelezion", "Impostazione Criteri", &cmdSelezion, &RendiconR::cmdSelezion_Click},
           {"cmdAiuto", "Guida", &cmdAiuto, &RendiconR::cmdAiuto_Click},
           {"cmdEsci", "Esci", &cmdEsci, &RendiconR::cmdEsci_Click}}) {
    *c.pulsante = forms::newButton(Frame3, c.nome, c.testo);
    (*c.pulsante)->setAutoDefault(false);
    // Criteria, help and exit go to the second row, and every other command to the first.
    const bool laterale = c.pulsante == &cmdSelezion || c.pulsante == &cmdAiuto || c.pulsante == &cmdEsci;
    (laterale ? laterali : quota)->addWidget(*c.pulsante);
    // The member pointer is captured by value, since c refers to an element of a temporary list
    // that ends with the loop.
    connect(*c.pulsante, &QPushButton::clicked, this, [this, click = c.click] { (this->*click)(); });
  }
  // Icons are set after the loop, once every button pointer has been filled.
  const std::pair<QPushButton*, QStyle::StandardPixmap> icone[] = {
      {Cmd_Inserzione, QStyle::SP_FileIcon},
      {Cmd_Modifica, QStyle::SP_FileDialogContentsView},
      {Cmd_Cancella, QStyle::SP_TrashIcon},
      {cmd_salva, QStyle::SP_DialogSaveButton},
      {cmd_Annulla, QStyle::SP_DialogCancelButton},
      {Cmd_Visualiz, QStyle::SP_FileDialogListView},
      {cmdSelezion, QStyle::SP_FileDialogDetailedView},
      {cmdAiuto, QStyle::SP_DialogHelpButton},
      {cmdEsci, QStyle::SP_DialogCloseButton}};
  for (const auto& [pulsante, icona] : icone) pulsante->setIcon(forms::standardIconFor(pulsante, icona));
  cmdSelezion->setToolTip(forms::toQt(" Impostazione Criteri "));
  cmdAiuto->setToolTip(forms::toQt(" Aiuto "));
  cmdEsci->setToolTip(forms::toQt(" Esci "));
  // The side captions start hidden in the second row; NascondiDidascalie hides them again on
  // reload, and each side command hides its own caption on click.
  lblImposta = forms::newLabel(Frame3, "lblImposta", " Impostazione Criteri ");
  lblAiuto = forms::newLabel(Frame3, "lblAiuto", " Aiuto ");
  lblEsci = forms::newLabel(Frame3, "lblEsci", " Esci ");
  for (QLabel* l : {lblImposta, lblAiuto, lblEsci}) {
    l->hide();
    laterali->addWidget(l);
  }
  // Save and Annulla start disabled, the same state RipristinaPulsanti returns them to.
  cmd_salva->setEnabled(false);
  cmd_Annulla->setEnabled(false);
}

}  // namespace vordan::shares
