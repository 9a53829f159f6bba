/*
 * Builds and drives the form that places documents' cost shares on training activities. The
 * constructor stacks the selection frame, the share frame with the summary overlaid on it, two
 * command rows and a wait panel. onLoad resets the fields and the working state, and sets
 * gRicaricaCriteri so that the next onActivate reloads the header, the activities and the shares.
 * onActivate also handles the return from a picker. onUnload removes CIF shares from an activity
 * that may carry none. Shared state lives in stato() and statoCerca().
 */
#include "shares/rendicon.h"
#include "shares/intestazione_pratica.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "cif/documenti_cif.h"
#include "cif/idoneita_cif.h"
#include "cif/scelta_cif.h"
#include "core/aiuto.h"
#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "core/resoconti.h"
#include "core/stato_cerca.h"
#include "core/importi_quota.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "shares/rendicon_form.h"

namespace vordan::shares {

namespace {
// The same topic is given to the base class and to the Guida button, so F1 and the button open the
// same page.
constexpr long ArgomentoAiutoRendicon = 30600;

// Text boxes created hidden act only as value carriers, and are found by their name.
QLineEdit* casella(QWidget* padre, const char* nome, bool visibile = true) {
  QLineEdit* c = forms::newTextBox(padre, nome);
  c->setVisible(visibile);
  return c;
}

}  // namespace

Rendicon::Rendicon() : FormConAiuto("Rendicon", ArgomentoAiutoRendicon) {
  setWindowTitle(forms::toQt(
      "Rilevazione Spese - Quote Parte       (imputazione dei giustificativi sulle attività "
      "formative)"));
  auto* principale = new QVBoxLayout(this);
  Frame6 = forms::newGroupBox(this, "Frame6", " Criteri Selezionati ");
  auto* h = new QHBoxLayout(Frame6);
  // Kept in step with campi by index: entry i gives the caption and the objectName of the label
  // stored in *campi[i].
  const std::pair<const char*, const char*> intestazione[] = {
      {"Anno Form.", "lblAnnoFormativo"}, {"Dirett.", "lblDirettiva"},
      {"N. pratica", "lblNumPratica"}, {"N. determina", "lblNumDetermina"},
      {"del", "lblDataDetermina"}};
  QLabel** campi[] = {&lblAnnoFormativo, &lblDirettiva, &lblNumPratica, &lblNumDetermina,
                      &lblDataDetermina};
  // The count 5 must match both arrays.
  for (int i = 0; i < 5; ++i) {
    h->addWidget(forms::newLabel(Frame6, "", intestazione[i].first));
    *campi[i] = forms::newLabel(Frame6, intestazione[i].second);
    h->addWidget(*campi[i]);
  }
  principale->addWidget(Frame6);
  costruisciSelezione();
  principale->addWidget(Frame2);
  costruisciQuota();
  costruisciRiepilogo();
  costruisciRitorna();
  // The summary opens over the share frame, as a panel of its own: the form keeps the
  // height of one of the two and fits a 1024x768 screen.
  auto* quotaORiepilogo = new QGridLayout;
  quotaORiepilogo->addWidget(Frame1, 0, 0);
  quotaORiepilogo->addWidget(Fr_Riepilogo, 0, 0);
  // The overlaid summary paints its own background, so the share frame beneath does not show
  // through; onLoad hides it at the start.
  Fr_Riepilogo->setAutoFillBackground(true);
  Fr_Riepilogo->raise();
  // A stretch of 1 gives this grid the height the other rows leave free.
  principale->addLayout(quotaORiepilogo, 1);
  costruisciComandi();
  // Hidden until attesa(true), onLoad or onActivate shows it during long loads.
  Panel_Attesa = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  Panel_Attesa->hide();
  principale->addWidget(Panel_Attesa);
  collegaImporti();
  // Room for the selection, one share and the two command rows on a 1024x768 screen.
  resize(1000, 720);
}

void Rendicon::costruisciSelezione() {
  Frame2 = forms::newGroupBox(
      this, "Frame2", " Selezionare Attività Formativa e Voce per le quali indicare la spesa ");
  auto* g = new QGridLayout(Frame2);
  g->addWidget(forms::newLabel(Frame2, "", "Attività formativa"), 0, 0);
  cmbCorsiBox = forms::newComboBox(Frame2, "cmbCorsi");
  g->addWidget(cmbCorsiBox, 0, 1, 1, 4);
  lblCombo = forms::newLabel(
      Frame2, "lblCombo",
      "Tipo Attività - Progr. Attività - Anno di inizio - Accorp. - Denominazione");
  g->addWidget(lblCombo, 1, 1, 1, 4);
  Label19 = forms::newLabel(Frame2, "Label19", "Componente");
  lblComp = forms::newLabel(Frame2, "lblComp");
  lblDenComp = forms::newLabel(Frame2, "lblDenComp");
  cmdCorsoPadre = forms::newButton(Frame2, "cmdCorsoPadre", "Corso padre");
  g->addWidget(Label19, 2, 0);
  g->addWidget(lblComp, 2, 1);
  g->addWidget(lblDenComp, 2, 2, 1, 2);
  g->addWidget(cmdCorsoPadre, 2, 4);
  g->addWidget(forms::newLabel(Frame2, "", "Costo Indiretto di Funzionamento"), 3, 0);
  optCIFno = forms::newOption(Frame2, "optCIFno", "NO");
  optCIFsi = forms::newOption(Frame2, "optCIFsi", "SI");
  g->addWidget(optCIFno, 3, 1);
  g->addWidget(optCIFsi, 3, 2);
  cmbAnnualitaCIF = forms::newComboBox(Frame2, "cmbAnnualitaCIF");
  lblCIFDal = forms::newLabel(Frame2, "lblCIFDal", "dal");
  MaskEdBoxDal = casella(Frame2, "MaskEdBoxDal");
  lblCIFAl = forms::newLabel(Frame2, "lblCIFAl", "al");
  MaskEdBoxAl = casella(Frame2, "MaskEdBoxAl");
  // The pool's period boxes only display dates and never take typing.
  MaskEdBoxDal->setReadOnly(true);
  MaskEdBoxAl->setReadOnly(true);
  lblCifaForfait = forms::newLabel(Frame2, "lblCifaForfait",
                                   "Gestione dei costi indiretti di funzionamento a Forfait");
  auto* cif = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{cmbAnnualitaCIF, lblCIFDal, MaskEdBoxDal,
                                                   lblCIFAl, MaskEdBoxAl, lblCifaForfait})
    cif->addWidget(w);
  // The whole CIF row sits in row 3, spanning columns 3 and 4.
  g->addLayout(cif, 3, 3, 1, 2);
  g->addWidget(forms::newLabel(Frame2, "", "Voce di Spesa"), 4, 0);
  CmbVocediSpesa = forms::newComboBox(Frame2, "CmbVocediSpesa");
  g->addWidget(CmbVocediSpesa, 4, 1, 1, 4);
  g->addWidget(forms::newLabel(Frame2, "", "Sotto-Voce di Spesa"), 5, 0);
  cmbSottoVocediSpesa = forms::newComboBox(Frame2, "cmbSottoVocediSpesa");
  g->addWidget(cmbSottoVocediSpesa, 5, 1, 1, 3);
  // This box is not kept in a member and can be reached only by its name.
  g->addWidget(casella(Frame2, "txtSottoVoceSpesa"), 5, 4);

  // activated fires only on a user's choice, not on setCurrentIndex, so onActivate calls
  // cmbCorsi_Click itself after selecting the first item.
  connect(cmbCorsiBox, qOverload<int>(&QComboBox::activated), this, [this] { cmbCorsi_Click(); });
  connect(cmbAnnualitaCIF, qOverload<int>(&QComboBox::activated), this,
          [this] { cmbAnnualitaCIF_Click(); });
  // clicked is not emitted by setChecked, so onLoad calls optCIF_Click explicitly after checking
  // NO. Both options share this one handler.
  connect(optCIFno, &QRadioButton::clicked, this, [this] { optCIF_Click(); });
  connect(optCIFsi, &QRadioButton::clicked, this, [this] { optCIF_Click(); });
  connect(CmbVocediSpesa, qOverload<int>(&QComboBox::activated), this,
          [this] { CmbVocediSpesa_Click(); });
  connect(cmbSottoVocediSpesa, qOverload<int>(&QComboBox::activated), this,
          [this] { cmbSottoVocediSpesa_Click(); });
  // The list takes no typed text, so this is not expected to run: the developer hears of it
  // if it ever does.
  connect(cmbSottoVocediSpesa, &QComboBox::editTextChanged, this,
          [] { MsgDebug("tanto non ci passo"); });
  connect(cmdCorsoPadre, &QPushButton::clicked, this, [this] { cmdCorsoPadre_Click(); });
}

void Rendicon::costruisciQuota() {
  Frame1 = forms::newGroupBox(this, "Frame1", " Quota Parte ");
  auto* g = new QGridLayout(Frame1);
  // Only the box columns stretch, so the captions keep their width.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  lblNumRecord = forms::newLabel(Frame1, "lblNumRecord");
  g->addWidget(lblNumRecord, 0, 0, 1, 2);
  txt_TipoGiustif = casella(Frame1, "txt_TipoGiustif");
  g->addWidget(forms::newCaption(Frame1, "Tipo Giustificativo", txt_TipoGiustif), 1, 0);
  g->addWidget(txt_TipoGiustif, 1, 1);
  lblNumFattura = forms::newLabel(Frame1, "lblNumFattura", "Num. Fattura");
  txtNumFattura = casella(Frame1, "txtNumFattura");
  lblNumFattura->setBuddy(txtNumFattura);
  g->addWidget(lblNumFattura, 1, 2);
  g->addWidget(txtNumFattura, 1, 3);
  Label7 = forms::newLabel(Frame1, "Label7", "Descrizione Giustificativo");
  txt_Giustif = casella(Frame1, "txt_Giustif");
  Label7->setBuddy(txt_Giustif);
  g->addWidget(Label7, 2, 0);
  g->addWidget(txt_Giustif, 2, 1, 1, 3);
  MaskData = casella(Frame1, "MaskData");
  txtRiferimento_CodFisc = casella(Frame1, "txtRiferimento_CodFisc");
  txt_Fornitore = casella(Frame1, "txt_Fornitore");
  g->addWidget(forms::newCaption(Frame1, "del", MaskData), 3, 0);
  g->addWidget(MaskData, 3, 1);
  g->addWidget(forms::newCaption(Frame1, "Cod. Fisc. o P.IVA", txtRiferimento_CodFisc), 3, 2);
  g->addWidget(txtRiferimento_CodFisc, 3, 3);
  g->addWidget(forms::newCaption(Frame1, "Cognome/Nome o Denominazione", txt_Fornitore), 4, 0);
  g->addWidget(txt_Fornitore, 4, 1, 1, 3);
  txt_PartnerCF = casella(Frame1, "txt_PartnerCF");
  txt_PartnerDenom = casella(Frame1, "txt_PartnerDenom");
  g->addWidget(forms::newCaption(Frame1, "Partner: Partita Iva", txt_PartnerCF), 5, 0);
  g->addWidget(txt_PartnerCF, 5, 1);
  g->addWidget(forms::newCaption(Frame1, "Denominazione", txt_PartnerDenom), 5, 2);
  g->addWidget(txt_PartnerDenom, 5, 3);
  txt_importo = casella(Frame1, "txt_importo");
  txt_importoEuro = casella(Frame1, "txt_importoEuro");
  txt_QuotaRimanente = casella(Frame1, "txt_QuotaRimanente");
  txt_QuotaRimanenteEuro = casella(Frame1, "txt_QuotaRimanenteEuro");
  g->addWidget(forms::newCaption(Frame1, "Importo Quota Parte  L.", txt_importo), 6, 0);
  g->addWidget(txt_importo, 6, 1);
  g->addWidget(forms::newCaption(Frame1, "E.", txt_importoEuro), 6, 2);
  g->addWidget(txt_importoEuro, 6, 3);
  g->addWidget(forms::newCaption(Frame1, "Quota Rimanente  L.", txt_QuotaRimanente), 7, 0);
  g->addWidget(txt_QuotaRimanente, 7, 1);
  g->addWidget(forms::newCaption(Frame1, "E.", txt_QuotaRimanenteEuro), 7, 2);
  g->addWidget(txt_QuotaRimanenteEuro, 7, 3);
  // lblStato names the payment date box: "Giustificativo quietanzato in data" or "non
  // quietanzato" when the box is hidden.
  lblStato = forms::newLabel(Frame1, "lblStato");
  lblStato->hide();
  maskDataQuietanza = casella(Frame1, "maskDataQuietanza");
  lblStato->setBuddy(maskDataQuietanza);
  ChkQPdelegata = forms::newCheckBox(Frame1, "ChkQPdelegata", "Quota parte delegata");
  g->addWidget(lblStato, 8, 0);
  g->addWidget(maskDataQuietanza, 8, 1);
  g->addWidget(ChkQPdelegata, 8, 3);
  // Hidden carriers the save and the layout read.
  txtFlagCif = casella(Frame1, "txtFlagCif", false);
  txtCodTipoGiustif = casella(Frame1, "txtCodTipoGiustif", false);
  txtProgrGiustificativo = casella(Frame1, "txtProgrGiustificativo", false);
  txtCodGiustificativo = casella(Frame1, "txtCodGiustificativo", false);
  txtImportoTot = casella(Frame1, "txtImportoTot", false);
  // Created without a member; it is reachable only by its name.
  casella(Frame1, "txtPercAttrib", false);
  auto* nav = new QHBoxLayout;
  cmdFirst = forms::newButton(Frame1, "cmdFirst", "<< primo");
  cmdPrevious = forms::newButton(Frame1, "cmdPrevious", "< precedente");
  cmdNext = forms::newButton(Frame1, "cmdNext", "successivo >");
  cmdLast = forms::newButton(Frame1, "cmdLast", "ultimo >>");
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) nav->addWidget(b);
  g->addLayout(nav, 9, 0, 1, 4);
  connect(cmdFirst, &QPushButton::clicked, this, [this] { SpostaRecord("Primo"); });
  connect(cmdPrevious, &QPushButton::clicked, this, [this] { SpostaRecord("Precedente"); });
  connect(cmdNext, &QPushButton::clicked, this, [this] { SpostaRecord("Successivo"); });
  connect(cmdLast, &QPushButton::clicked, this, [this] { SpostaRecord("Ultimo"); });
  // textChanged also fires on setText, so riceviDocumento's writes re-run the layout for the type
  // and the payment state.
  connect(txtCodTipoGiustif, &QLineEdit::textChanged, this, [this] { impostaLayoutTipo(); });
  connect(maskDataQuietanza, &QLineEdit::textChanged, this, [this] { impostaStatoQuietanza(); });
}

void Rendicon::costruisciRiepilogo() {
  Fr_Riepilogo = forms::newGroupBox(this, "Fr_Riepilogo",
                                    " Riepilogo Quote Parte sull'attività formativa ");
  auto* g = new QGridLayout(Fr_Riepilogo);
  g->addWidget(forms::newLabel(Fr_Riepilogo, "", "filtra per"), 0, 0);
  cmbDelega = forms::newComboBox(Fr_Riepilogo, "cmbDelega");
  g->addWidget(cmbDelega, 0, 1);
  GridRiepilogo = forms::newGrid(Fr_Riepilogo, "GridRiepilogo");
  g->addWidget(GridRiepilogo, 1, 0, 1, 4);
  g->addWidget(forms::newLabel(Fr_Riepilogo, "", "Totali Quote Parte per Sotto-Voce di spesa"),
               2, 0, 1, 4);
  dbGridSubTotali = forms::newGrid(Fr_Riepilogo, "dbGridSubTotali");
  g->addWidget(dbGridSubTotali, 3, 0, 1, 4);
  g->addWidget(
      forms::newLabel(Fr_Riepilogo, "", "Totale Quote Parte sull'attività formativa"), 4, 0);
  txt_Tot = casella(Fr_Riepilogo, "txt_Tot");
  txt_TotEuro = casella(Fr_Riepilogo, "txt_TotEuro");
  // Computed amounts: the remaining amount and the totals.
  for (QLineEdit* b : {txt_QuotaRimanente, txt_QuotaRimanenteEuro, txt_Tot, txt_TotEuro})
    forms::makeComputedBox(b);
  g->addWidget(txt_Tot, 4, 1);
  g->addWidget(txt_TotEuro, 4, 2);
  for (QTableWidget* t : {GridRiepilogo, dbGridSubTotali}) {
    // Row numbers are hidden, and the last column takes the spare width.
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
  }
  connect(cmbDelega, qOverload<int>(&QComboBox::activated), this, [this] { cmbDelega_Click(); });
}

// Buttons are built from a table: each entry gives the objectName, caption, icon, row, member to
// fill and handler.
void Rendicon::costruisciComandi() {
  // Two rows: the commands on the share, then the side commands, so that every caption
  // fits at 1024 pixels.
  auto* quota = new QHBoxLayout;
  auto* laterali = new QHBoxLayout;
  struct Comando {
    const char* nome;
    const char* testo;
    QStyle::StandardPixmap icona;
    QHBoxLayout* riga;
    QPushButton** campo;
    void (Rendicon::*azione)();
  };
  const Comando comandi[] = {
      {"Cmd_Inserzione", "Nuovo", QStyle::SP_FileIcon, quota, &Cmd_Inserzione,
       &Rendicon::Cmd_Inserzione_Click},
      {"Cmd_Modifica", "Modifica", QStyle::SP_FileDialogContentsView, quota, &Cmd_Modifica,
       &Rendicon::Cmd_Modifica_Click},
      {"Cmd_Cancella", "Elimina", QStyle::SP_TrashIcon, quota, &Cmd_Cancella,
       &Rendicon::Cmd_Cancella_Click},
      {"cmd_salva", "Salva", QStyle::SP_DialogSaveButton, quota, &cmd_salva,
       &Rendicon::cmd_salva_Click},
      {"cmd_Annulla", "Annulla", QStyle::SP_DialogCancelButton, quota, &cmd_Annulla,
       &Rendicon::cmd_Annulla_Click},
      {"Cmd_Visualiz", "Riepilogo Quote Parte", QStyle::SP_FileDialogListView, quota,
       &Cmd_Visualiz, &Rendicon::Cmd_Visualiz_Click},
      {"cmdMaxImportoIndiretto", "Calcola 20% Costi Diretti", QStyle::SP_BrowserReload,
       laterali, &cmdMaxImportoIndiretto, &Rendicon::cmdMaxImportoIndiretto_Click},
      {"cmdGruppiSpesa", "Raggruppamento voci spesa", QStyle::SP_FileDialogInfoView, laterali,
       &cmdGruppiSpesa, &Rendicon::cmdGruppiSpesa_Click},
      {"cmdSelezion", "Impostazione Criteri", QStyle::SP_FileDialogDetailedView, laterali,
       &cmdSelezion, &Rendicon::cmdSelezion_Click},
      {"cmdAiuto", "Guida", QStyle::SP_DialogHelpButton, laterali, &cmdAiuto, nullptr},
      {"cmdEsci", "Esci", QStyle::SP_DialogCloseButton, laterali, &cmdEsci,
       &Rendicon::cmdEsci_Click},
      {"CmdForzatureDebug", "forzature MDB", QStyle::SP_MessageBoxWarning, laterali,
       &CmdForzatureDebug, &Rendicon::CmdForzatureDebug_Click},
  };
  // Each button is created, stored through its member pointer, kept from acting as the default
  // button, given its icon and added to its row.
  for (const Comando& c : comandi) {
    *c.campo = forms::newButton(this, c.nome, c.testo);
    (*c.campo)->setAutoDefault(false);
    (*c.campo)->setIcon(forms::standardIconFor(*c.campo, c.icona));
    c.riga->addWidget(*c.campo);
    if (c.azione != nullptr)
      connect(*c.campo, &QPushButton::clicked, this, [this, a = c.azione] { (this->*a)(); });
  }
  cmdAiuto->setToolTip(forms::toQt("Guida in linea di Vordan"));
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(ArgomentoAiutoRendicon); });
  auto* principale = static_cast<QVBoxLayout*>(layout());
  principale->addLayout(quota);
  principale->addLayout(laterali);
}

// Flat rate needs both the dossier's choice "S" and the flag read for the directive and management
// year.
bool Rendicon::PraticaForfait() const {
  const StatoGlobale& s = stato();
  return s.gSceltaForfaitPratica == "S" && LeggiFlagForfaitCIF(s.gCodDiret, s.gAnnGest);
}

void Rendicon::attesa(bool on) {
  forms::runTime().setHourglass(on);
  Panel_Attesa->setVisible(on);
  // Events are processed only when turning on, so the panel is painted before the long work
  // starts.
  if (on) forms::DoEvents();
}

void Rendicon::onLoad() {
  StatoGlobale& s = stato();
  VoceCIF = s.gVoceSpesaCIF;
  SottoVoceCIF = 31;
  // A flat-rate dossier fixes the CIF year at "0000", the value the flat-rate view is recognised
  // by.
  if (PraticaForfait()) s.gAnnualitaCIF = "0000";
  CodQuotaCorrente = 0;
  Fr_Riepilogo->hide();
  for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_Tot})
    forms::setFixedBackground(b, QColor(0xE0, 0xE0, 0xE0));
  Panel_Attesa->show();
  forms::DoEvents();
  // Open record sets from a previous session are closed before anything reloads them.
  rset_Quote.chiudi();
  rset_Riepilogo.chiudi();
  rset_SubTotali.clear();
  PulsantiAbilitati();
  const bool componente = !s.gDirettivaMultiop;
  Label19->setVisible(componente);
  lblComp->setVisible(componente);
  lblDenComp->setVisible(componente);
  // Makes the coming onActivate reload criteria, header and lists.
  s.gRicaricaCriteri = true;
  s.gFormRitorno.clear();
  s.gEsitoScelta.clear();
  optCIFno->setChecked(true);
  optCIF_Click();
  txt_importoEuro->setReadOnly(true);
  for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_QuotaRimanenteEuro})
    b->setEnabled(false);
  InserimentoInCorso = false;
  ModoForm.clear();
  txtCodGiustificativo->clear();
  ChkQPdelegata->setEnabled(false);
  CaricaComboAnnualitaCIF(s.gSceltaForfaitPratica);
  MostraPeriodoCIF();
  // The debug button appears only when the command line is "DEBUG".
  CmdForzatureDebug->setVisible(s.gRigaComando == "DEBUG");
}

// This runs on every activation, including a return from another form, so the year is forced again
// in case it was changed meanwhile.
void Rendicon::onActivate() {
  StatoGlobale& s = stato();
  if (PraticaForfait()) s.gAnnualitaCIF = "0000";
  Panel_Attesa->show();
  forms::DoEvents();
  if (s.gRicaricaCriteri) {
    // The flag is cleared first, so a nested activation during the reload does not reload again.
    s.gRicaricaCriteri = false;
    statoCerca().gProgrGiustifScelto.clear();
    ScriviIntestazionePratica(*this);
    CaricaComboAttivita();
    // Selects the first activity, or none (-1) when the list is empty, then runs its handler by
    // hand.
    cmbCorsiBox->setCurrentIndex(cmbCorsiBox->count() > 0 ? 0 : -1);
    cmbCorsi_Click();
    LeggiVoceSottovoce();
    CaricaQuoteVoce();
    // SI is enabled only when the directive and year have a CIF item and the selected activity is
    // not excluded from CIF.
    if (LeggiVoceSpesaCIF(s.gCodDiret, s.gAnnGest))
      optCIFsi->setEnabled(!AttivitaSenzaCIF(statoCerca().gIdAttivita));
    else
      optCIFsi->setEnabled(false);
  }
  forms::runTime().setHourglass(false);
  Panel_Attesa->hide();
  // Passes the amount box and the Annulla handler for the "CERCA" return.
  RitornoDalPicker("CERCA", *txt_importo, [this] { cmd_Annulla_Click(); });
}

void Rendicon::onUnload(bool& cancel) {
  (void)cancel;
  rimuoviQuotaCIFErrata();
  MsgDebug("rimuovere ovunque AggiornaImportoCIFforfaitPratica");
}

// An activity that surely may carry no CIF loses the CIF shares it was wrongly given, all
// of them or nothing; the pools of their years are recomputed with the removal.
void Rendicon::rimuoviQuotaCIFErrata() {
  const long id = statoCerca().gIdAttivita;
  // Nothing to check when no activity is selected or the activity list is empty.
  if (id == 0 || ElencoAttivita.empty()) return;
  // Both conditions must hold: a CIF share exists and the activity certainly may carry none.
  if (!EsisteQuotaCIF(id) || !AttivitaSenzaCIFCerta(id)) return;
  // The box is shown before the transaction opens.
  forms::MsgBox(
      "Per l'attività selezonata era stata erroneamente creata una quota parte CIF.\r\n"
      "Per le attività di tipo Voucher, Intervento H e modulo apprendistato tale quota parte "
      "non puo' essere presente e verrà pertanto rimossa.",
      forms::Buttons::OK, forms::Icon::Information, "Anomalia: Quota Parte CIF su Voucher");
  auto& c = connessione();
  db::Transaction tx(c);
  std::vector<std::string> annualita;
  {
    // The years are read before the delete, which would otherwise leave nothing to read them from.
    auto q = c.prepare("SELECT DISTINCT AnnualitaCif FROM GiustifCorsi"
                       " WHERE IdAttivita = ?1 AND ProgrGiustificativo = '000000'");
    q.bindAll({id});
    while (q.step()) annualita.push_back(ConvertiInTesto(q.column(0), "str"));
  }
  c.execute("DELETE FROM GiustifCorsi WHERE IdAttivita = ?1 AND ProgrGiustificativo = '000000'",
            {id});
  // Each affected year's pool is recomputed inside the same transaction as the removal.
  for (const auto& anno : annualita) RicalcolaCIFSede(anno);
  tx.commit();
}

// Enables only the three side commands that are always available; the other buttons keep their
// state.
void Rendicon::PulsantiAbilitati() {
  cmdSelezion->setEnabled(true);
  cmdAiuto->setEnabled(true);
  cmdEsci->setEnabled(true);
}

std::string Rendicon::cmbCorsi() const { return forms::fromQt(cmbCorsiBox->currentText()); }

// The optional fields are written only when the picker supplied them; otherwise the boxes keep
// their text.
void Rendicon::riceviDocumento(const ControlliDocumentoScelto& v) {
  txtProgrGiustificativo->setText(forms::toQt(v.txtProgrGiustificativo));
  txt_TipoGiustif->setText(forms::toQt(v.txt_TipoGiustif));
  txtCodTipoGiustif->setText(forms::toQt(v.txtCodTipoGiustif));
  if (v.txtNumFattura) txtNumFattura->setText(forms::toQt(*v.txtNumFattura));
  txt_Giustif->setText(forms::toQt(v.txt_Giustif));
  MaskData->setText(forms::toQt(v.MaskData));
  txtRiferimento_CodFisc->setText(forms::toQt(v.txtRiferimento_CodFisc));
  txt_Fornitore->setText(forms::toQt(v.txt_Fornitore));
  txt_QuotaRimanente->setText(forms::toQt(v.txt_QuotaRimanente));
  txt_QuotaRimanenteEuro->setText(forms::toQt(v.txt_QuotaRimanenteEuro));
  maskDataQuietanza->setText(forms::toQt(v.maskDataQuietanza));
  if (v.txt_PartnerCF) txt_PartnerCF->setText(forms::toQt(*v.txt_PartnerCF));
  if (v.txt_PartnerDenom) txt_PartnerDenom->setText(forms::toQt(*v.txt_PartnerDenom));
}

void MostraRendicon() {
  // The form lives on the stack, and showModal blocks until it closes, so the object outlives the
  // whole session.
  Rendicon rendicon;
  forms::runTime().showModal(rendicon);
}

}  // namespace vordan::shares
