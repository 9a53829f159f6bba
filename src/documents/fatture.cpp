/*
 * Edits one expense document in a window, either a new one or a stored one named by its key. The
 * constructor fixes the opening values from a RichiestaFatture or from the global search state.
 * costruisci builds and wires the widgets, and onLoad fills the type and payment lists and reads
 * the stored row. Each onActivate reapplies the type rules, which also takes in what the supplier,
 * invoice and partner pickers wrote through this window's interface. conferma gathers the boxes,
 * passes them to a replaceable save function and reports the outcome to the opener.
 */
#include "documents/fatture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QColor>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/conversioni.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "documents/fattura_riferimento.h"
#include "documents/regole_fatture.h"
#include "documents/ricerca_documenti.h"
#include "documents/salva_documento.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "reports/codici_cup.h"

namespace vordan::documents {

using forms::fromQt;
using forms::toQt;
using text::CStr;
using text::Format;

namespace {

const char* const kFormatoEuro = "###,##0.00";
const char* const kFormatoLire = "###,###,###,##0";

// Runs the descriptive filter first; a key it rejects (0) stays rejected, any other key is
// uppercased.
int filtroMaiuscolo(int codice) {
  const int filtrato = FiltraTastoDescrittivo(codice);
  return filtrato == 0 ? 0 : FiltraTastoMaiuscolo(filtrato);
}

// std::stol reads leading blanks and digits, so "12ab" gives 12. Text with no leading number, or
// one out of long's range, throws and gives 0.
long numeroOperatore(const std::string& operatore) {
  try {
    return std::stol(operatore);
  } catch (const std::exception&) {
    return 0;
  }
}

// The payment entries: code, " - " and the text shown in lists, in the table's order.
std::vector<std::string> vociModPag(db::Connection& c) {
  // Each entry is CodPag, " - " and DesPagVideo. VocePagamento later finds a stored code among
  // these texts.
  std::vector<std::string> voci;
  db::Recordset rs;
  rs.open(c, "SELECT * FROM ModPag ORDER BY CodPag");
  for (; !rs.eof(); rs.moveNext())
    voci.push_back(CStr(rs.field("CodPag")) + " - " + ConvertiInTesto(rs.field("DesPagVideo"), "str"));
  return voci;
}

}  // namespace

// A function-local static returned by reference, so assigning to it changes how every editor
// saves. By default it calls SalvaFatture.
Fatture::Salva& Fatture::salva() {
  static Salva s = [](db::Connection& c, CampiFatture& campi, const ContestoSalvataggio& ctx) {
    return SalvaFatture(c, campi, ctx);
  };
  return s;
}

std::function<void()>& Fatture::mostraCodiciCUP() {
  // Replaceable the same way; the CUP button calls it only while it holds a target.
  static std::function<void()> mostra = [] { reports::MostraCodiciCUP(); };
  return mostra;
}

Fatture::Fatture(db::Connection& connessione, QWidget* genitore)
    : Fatture(connessione, nullptr, genitore) {}

Fatture::Fatture(db::Connection& connessione, RichiestaFatture& richiesta, QWidget* genitore)
    : Fatture(connessione, &richiesta, genitore) {}

// With a request, its values win, and an empty group or operator falls back to the global state. A
// new document always opens with an empty number, and an empty CIF year keeps apertura_'s default.
Fatture::Fatture(db::Connection& connessione, RichiestaFatture* richiesta, QWidget* genitore)
    : Form("Fatture", genitore), c_(connessione), richiesta_(richiesta) {
  const StatoGlobale& g = stato();
  const StatoCerca& s = statoCerca();
  if (richiesta_ != nullptr) {
    apertura_.nuovo = richiesta_->nuovo;
    apertura_.progr = richiesta_->nuovo ? std::string() : richiesta_->progrGiustificativo;
    apertura_.grupOpe = richiesta_->grupOpe.empty() ? g.gGrupOpe : richiesta_->grupOpe;
    apertura_.operatore =
        numeroOperatore(richiesta_->operatore.empty() ? g.gOperatore : richiesta_->operatore);
    if (!richiesta_->annualitaCif.empty()) apertura_.annualitaCif = richiesta_->annualitaCif;
    apertura_.tipoGiustif = richiesta_->tipoGiustif;
    apertura_.chiamante = richiesta_->chiamante;
  } else {
    apertura_.nuovo = s.gNuovoGiustificativo;
    apertura_.progr = s.gNuovoGiustificativo ? std::string() : s.gProgrGiustificativo;
    apertura_.grupOpe = g.gGrupOpe;
    apertura_.operatore = numeroOperatore(g.gOperatore);
    apertura_.tipoGiustif = s.gTipoGiustifFatture;
    apertura_.chiamante = s.gChiamanteFatture;
  }
  // 0 means no help topic: no F1 shortcut is made, and aiuto does nothing.
  argomentoAiuto_ = ArgomentoAiutoFatture(apertura_.chiamante, g.gChiamanteCerca);
  if (argomentoAiuto_ != 0) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    // WidgetWithChildrenShortcut lets F1 fire while focus is in any child of this window.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, [this] { aiuto(); });
  }
  costruisci();
}

// --- The window.

void Fatture::costruisci() {
  auto* pagina = new QVBoxLayout(this);
  auto* griglia = new QGridLayout;
  pagina->addLayout(griglia);
  int riga = 0;

  auto* Label7 = forms::newLabel(this, "Label7", "Chiave Giust.");
  txtProgrGiustificativo_ = forms::newTextBox(this, "txtProgrGiustificativo");
  // The key box stays hidden but still carries the stored number into campi().
  Label7->hide();
  txtProgrGiustificativo_->hide();

  griglia->addWidget(forms::newLabel(this, "lblTipo", "Tipo Giustificativo"), riga, 0);
  cmb_fattura_ = forms::newComboBox(this, "cmb_fattura");
  griglia->addWidget(cmb_fattura_, riga++, 1, 1, 3);

  lblNumFattura_ = forms::newLabel(this, "lblNumFattura", "Num. Fattura");
  txtNumFattura_ = forms::newTextBox(this, "txtNumFattura");
  txtNumFattura_->setMaxLength(20);
  MaskData_ = forms::newTextBox(this, "MaskData");
  griglia->addWidget(lblNumFattura_, riga, 0);
  griglia->addWidget(txtNumFattura_, riga, 1);
  griglia->addWidget(forms::newLabel(this, "lblData", "del"), riga, 2);
  griglia->addWidget(MaskData_, riga++, 3);

  Txt_descr_ = forms::newTextBox(this, "Txt_descr");
  Txt_descr_->setMaxLength(200);
  griglia->addWidget(forms::newLabel(this, "lblDescr", "Descrizione"), riga, 0);
  griglia->addWidget(Txt_descr_, riga++, 1, 1, 3);

  auto* frameRif = forms::newGroupBox(this, "frameRiferimento", "Riferimento:");
  auto* rif = new QGridLayout(frameRif);
  txt_Fornitore_ = forms::newTextBox(frameRif, "txt_Fornitore");
  txt_Fornitore_->setMaxLength(200);
  txtRiferimento_CodFisc_ = forms::newTextBox(frameRif, "txtRiferimento_CodFisc");
  txtRiferimento_CodFisc_->setMaxLength(16);
  rif->addWidget(forms::newLabel(frameRif, "lblFornitore", "Cognome/Nome o Denominazione"), 0, 0);
  rif->addWidget(txt_Fornitore_, 0, 1);
  rif->addWidget(forms::newButton(frameRif, "SSCommand1", "Cerca Rif."), 0, 2);
  rif->addWidget(forms::newLabel(frameRif, "lblCodFisc", "Cod. Fisc. o P.IVA"), 1, 0);
  rif->addWidget(txtRiferimento_CodFisc_, 1, 1);
  pagina->addWidget(frameRif);

  auto* pagamento = new QHBoxLayout;
  pagamento->addWidget(forms::newLabel(this, "lblCodPag", "Modalità di pagamento:"));
  CmbCodPag_ = forms::newComboBox(this, "CmbCodPag");
  TxtAltroPag_ = forms::newTextBox(this, "TxtAltroPag");
  TxtAltroPag_->setMaxLength(10);
  pagamento->addWidget(CmbCodPag_);
  pagamento->addWidget(TxtAltroPag_);
  pagina->addLayout(pagamento);

  auto* importi = new QGridLayout;
  // Four rows; the first three feed the euro and lire arrays, and the fourth is the total pair.
  const char* righe[4] = {"Imponibile totale", "IVA totale", "Altri oneri", "IMPORTO TOTALE"};
  const char* nomiEuro[4] = {"txtImponibileTotEuro", "txtIVATotEuro", "txtAltriOneriEuro",
                             "txt_importoEuro"};
  const char* nomiLire[4] = {"txtImponibileTot", "txtIVATot", "txtAltriOneri", "txt_importo"};
  const QColor grigio(224, 224, 224);
  for (int i = 0; i < 4; ++i) {
    importi->addWidget(forms::newLabel(this, std::string("lblImporto") + std::to_string(i), righe[i]), i, 0);
    importi->addWidget(forms::newLabel(this, std::string("lblEuro") + std::to_string(i), "E."), i, 1);
    auto* euro = forms::newTextBox(this, nomiEuro[i]);
    auto* lire = forms::newTextBox(this, nomiLire[i]);
    auto* segnoLire = forms::newLabel(this, std::string("lblLire") + std::to_string(i), "L.");
    euro->setAlignment(Qt::AlignRight);
    lire->setAlignment(Qt::AlignRight);
    // The lire boxes are greyed, disabled and hidden, yet they keep their text, which campi()
    // still passes to the save.
    forms::setFixedBackground(lire, grigio);
    lire->setEnabled(false);
    lire->hide();
    segnoLire->hide();
    importi->addWidget(euro, i, 2);
    importi->addWidget(segnoLire, i, 3);
    importi->addWidget(lire, i, 4);
    if (i < 3) {
      importi_.euro[static_cast<std::size_t>(i)] = euro;
      importi_.lire[static_cast<std::size_t>(i)] = lire;
    } else {
      importi_.totaleEuro = euro;
      importi_.totaleLire = lire;
    }
  }
  pagina->addLayout(importi);

  auto* quietanza = new QHBoxLayout;
  quietanza->addWidget(forms::newLabel(this, "lblDataQuietanza", "Quietanzato in data"));
  maskDataQuietanza_ = forms::newTextBox(this, "maskDataQuietanza");
  quietanza->addWidget(maskDataQuietanza_);
  pagina->addLayout(quietanza);

  ChkCostoIndirFunz_ = forms::newCheckBox(
      this, "ChkCostoIndirFunz", "Utilizzabile in Quota Parte come Costo Indiretto di Funzionamento");
  pagina->addWidget(ChkCostoIndirFunz_);

  auto* framePartner = forms::newGroupBox(this, "framePartner", "Partner");
  auto* partner = new QGridLayout(framePartner);
  txtPartnerCodFisc_ = forms::newTextBox(framePartner, "txtPartnerCodFisc");
  txtPartnerCodFisc_->setMaxLength(16);
  txtPartnerDenom_ = forms::newTextBox(framePartner, "txtPartnerDenom");
  txtPartnerDenom_->setMaxLength(80);
  cmdPartner_ = forms::newButton(framePartner, "cmdPartner", "Seleziona");
  cmdRimuoviPartner_ = forms::newButton(framePartner, "cmdRimuoviPartner", "Rimuovi");
  partner->addWidget(forms::newLabel(framePartner, "lblPartnerCodFisc", "Partita Iva"), 0, 0);
  partner->addWidget(txtPartnerCodFisc_, 0, 1);
  partner->addWidget(cmdPartner_, 0, 2);
  partner->addWidget(forms::newLabel(framePartner, "lblPartnerDenom", "Denominazione"), 1, 0);
  partner->addWidget(txtPartnerDenom_, 1, 1);
  partner->addWidget(cmdRimuoviPartner_, 1, 2);
  pagina->addWidget(framePartner);

  frameNoteAcc_ = forms::newGroupBox(
      this, "frameNoteAcc", "Nota di accredito riferita a (solo per le note di accredito):");
  auto* nota = new QGridLayout(frameNoteAcc_);
  Label21_ = forms::newLabel(frameNoteAcc_, "Label21", "Fattura di riferimento Numero ");
  Label22_ = forms::newLabel(frameNoteAcc_, "Label22", "Cod. Fisc. o P.IVA (riferimento)");
  txtNumFatturaRif_ = forms::newTextBox(frameNoteAcc_, "txtNumFatturaRif");
  txtNumFatturaRif_->setMaxLength(20);
  txtDataRif_ = forms::newTextBox(frameNoteAcc_, "txtDataRif");
  txtDataRif_->setMaxLength(20);
  forms::takesDigitsOnly(txtDataRif_);  // the referred invoice's date
  txtPartitaIvaRif_Acc_ = forms::newTextBox(frameNoteAcc_, "txtPartitaIvaRif_Acc");
  txtPartitaIvaRif_Acc_->setMaxLength(16);
  cmdCercaFattura_ = forms::newButton(frameNoteAcc_, "cmdCercaFattura", "Ricerca");
  lblChiaveFatturaRif_ = forms::newLabel(frameNoteAcc_, "lblChiaveFatturaRif", "chiave fattura rif.");
  lblImpTotFatturaRif_ = forms::newLabel(frameNoteAcc_, "lblImpTotFatturaRif", "imp. tot fattura rif.");
  nota->addWidget(Label21_, 0, 0);
  nota->addWidget(txtNumFatturaRif_, 0, 1);
  nota->addWidget(forms::newLabel(frameNoteAcc_, "lblDataRif", "del"), 0, 2);
  nota->addWidget(txtDataRif_, 0, 3);
  nota->addWidget(cmdCercaFattura_, 0, 4);
  nota->addWidget(Label22_, 1, 0);
  nota->addWidget(txtPartitaIvaRif_Acc_, 1, 1);
  nota->addWidget(lblChiaveFatturaRif_, 1, 3);
  nota->addWidget(lblImpTotFatturaRif_, 1, 4);
  pagina->addWidget(frameNoteAcc_);

  auto* comandi = new QHBoxLayout;
  auto* cmd_salva = forms::newButton(this, "cmd_salva", "Conferma");
  auto* cmd_Annulla = forms::newButton(this, "cmd_Annulla", "Annulla");
  auto* cmdAiuto = forms::newButton(this, "cmdAiuto", "?");
  auto* cmdCUP = forms::newButton(this, "cmdCUP", "Codici CUP");
  for (QWidget* w : {static_cast<QWidget*>(cmd_salva), static_cast<QWidget*>(cmd_Annulla),
                     static_cast<QWidget*>(cmdAiuto), static_cast<QWidget*>(cmdCUP)})
    comandi->addWidget(w);
  pagina->addLayout(comandi);

  // Filled by the pickers or computed, never typed.
  for (QLineEdit* box : {TxtAltroPag_, txtNumFatturaRif_, txtDataRif_, txtPartitaIvaRif_Acc_,
                         txtPartnerCodFisc_, txtPartnerDenom_})
    box->setEnabled(false);
  // Made read-only as well as disabled, so only code fills them.
  for (QLineEdit* box : {txtNumFatturaRif_, txtDataRif_, txtPartnerCodFisc_, txtPartnerDenom_})
    box->setReadOnly(true);

  collegaImporti(importi_);
  // ripristinoData_ and ripristinoQuietanza_ are filled with the stored dates only in
  // attivaEsistente.
  collegaData(*MaskData_, ripristinoData_);
  collegaData(*maskDataQuietanza_, ripristinoQuietanza_);
  for (QLineEdit* box : {txtNumFattura_, Txt_descr_, txt_Fornitore_})
    applicaFiltroTasto(*box, FiltraTastoDescrittivo);
  for (QLineEdit* box : {txtRiferimento_CodFisc_, TxtAltroPag_}) applicaFiltroTasto(*box, filtroMaiuscolo);

  // regoleSospese_ mutes both combo handlers while caricaListe refills the lists.
  connect(cmb_fattura_, &QComboBox::currentIndexChanged, this, [this] {
    if (!regoleSospese_) regoleTipo();
  });
  connect(CmbCodPag_, &QComboBox::currentIndexChanged, this, [this] {
    if (!regoleSospese_) regolaPagamento();
  });
  // Found by object name because costruisci keeps no pointer to this button.
  connect(findChild<QPushButton*>("SSCommand1"), &QPushButton::clicked, this, [this] { cercaRiferimento(); });
  connect(cmdCercaFattura_, &QPushButton::clicked, this, [this] { cercaFattura(); });
  connect(cmdPartner_, &QPushButton::clicked, this, [this] { selezionaPartner(); });
  connect(cmdRimuoviPartner_, &QPushButton::clicked, this, [this] { rimuoviPartner(); });
  connect(cmd_salva, &QPushButton::clicked, this, [this] { conferma(); });
  connect(cmd_Annulla, &QPushButton::clicked, this, [this] { annulla(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [this] { aiuto(); });
  connect(cmdCUP, &QPushButton::clicked, this, [] {
    if (mostraCodiciCUP()) mostraCodiciCUP()();
  });
}

// --- Load.

void Fatture::onLoad() {
  StatoGlobale& g = stato();
  // The debug labels showing the reference key and total appear only when the command line is
  // exactly "DEBUG".
  const bool debug = g.gRigaComando == "DEBUG";
  lblChiaveFatturaRif_->setVisible(debug);
  lblImpTotFatturaRif_->setVisible(debug);
  // Sets the currency in the global state for the whole program on each load.
  g.gValuta = "EURO";
  // The date boxes ask at each focus whether the document is new.
  statoCerca().gNuovoGiustificativo = apertura_.nuovo;
  // Cleared so a previous close's outcome cannot reach onUnload of this load.
  esitoChiusura_.clear();
  setWindowTitle(toQt(apertura_.nuovo ? "NUOVO Giustificativo" : "MODIFICA Giustificativo"));
  try {
    caricaListe();
    // Reset so the first activation after a load counts as 1, which attivaNuovo relies on.
    numAttivazioni_ = 0;
    // A new document has no number and reads nothing; a stored one that is gone closes the editor.
    if (!apertura_.progr.empty() && !caricaDocumento()) unload();
  } catch (const forms::EndProgram&) {
    throw;
  } catch (const std::exception& errore) {
    forms::MsgBox(std::string("Si è verificato un errore nella lettura del giustificativo.\r\n") +
                      errore.what(),
                  forms::Buttons::OK, forms::Icon::Critical, "MODIFICA Giustificativo");
    unload();
  }
}

void Fatture::caricaListe() {
  regoleSospese_ = true;
  cmb_fattura_->clear();
  for (const std::string& voce : vociTipoGiustif(c_))
    cmb_fattura_->addItem(toQt(voce));
  CmbCodPag_->clear();
  for (const std::string& voce : vociModPag(c_))
    CmbCodPag_->addItem(toQt(voce));
  regoleSospese_ = false;
  // While the handlers were muted, adding the first item already made index 0 current, so
  // setCurrentIndex(0) signals nothing and the rules are applied here by hand.
  if (cmb_fattura_->count() > 0) {
    cmb_fattura_->setCurrentIndex(0);
    regoleTipo();
  }
  if (CmbCodPag_->count() > 0) {
    CmbCodPag_->setCurrentIndex(0);
    regolaPagamento();
  }
}

// The stored row; a row deleted meanwhile by another workstation is told and the editor
// closes, so the opener's list stays as it was.
bool Fatture::caricaDocumento() {
  // Read by the full key, CIF year included, since the number alone can match other rows.
  memorizzato_ = LeggiDocumento(c_, apertura_.grupOpe, apertura_.operatore, apertura_.progr,
                                apertura_.annualitaCif);
  if (!memorizzato_) {
    forms::MsgBox("Il giustificativo " + apertura_.progr +
                      " non è più presente in archivio: potrebbe essere stato eliminato da "
                      "un'altra postazione.",
                  forms::Buttons::OK, forms::Icon::Critical, "MODIFICA Giustificativo");
    return false;
  }
  caricaCampi(*memorizzato_);
  return true;
}

void Fatture::caricaCampi(const Documento& d) {
  txtProgrGiustificativo_->setText(toQt(d.ProgrGiustificativo));
  txtNumFattura_->setText(toQt(d.NumFattura));
  MaskData_->setText(toQt(ConvertiInTesto(d.Data, "str")));
  Txt_descr_->setText(toQt(d.Descrizione));
  txtRiferimento_CodFisc_->setText(toQt(d.Riferimento_CodFisc));
  TxtAltroPag_->setText(toQt(d.AltroPag));
  txt_Fornitore_->setText(toQt(d.Riferimento));
  // Each lire amount before its euro twin, as typing would set them off, then the totals.
  const double lire[3] = {d.ImponibileTot, d.IVATot, d.AltriOneri};
  const double euro[3] = {d.ImponibileTotEuro, d.IVATotEuro, d.AltriOneriEuro};
  for (std::size_t i = 0; i < 3; ++i) {
    importi_.lire[i]->setText(toQt(Format(lire[i], kFormatoLire)));
    // Euro amounts go in unformatted; riformattaImporti rounds them on activation.
    importi_.euro[i]->setText(toQt(CStr(Variant(euro[i]))));
  }
  importi_.totaleLire->setText(toQt(Format(d.ImportoTotale, kFormatoLire)));
  importi_.totaleEuro->setText(toQt(Format(d.ImportoTotaleEuro, kFormatoEuro)));
  // A stored quietanza date with no numeric value leaves the box empty rather than showing a
  // converted Null.
  maskDataQuietanza_->setText(ConvertiInTesto(d.DataQuietanza, "num").empty()
                                  ? QString()
                                  : toQt(ConvertiInTesto(d.DataQuietanza, "str")));
}

// --- Activation.

void Fatture::onActivate() {
  // Activations before a successful load are ignored.
  if (!isLoaded()) return;
  ++numAttivazioni_;
  repaint();
  if (apertura_.nuovo)
    attivaNuovo();
  else
    attivaEsistente();
  forms::runTime().setHourglass(false);
  scriviEsito("");
  // A new document gets focus on the type and no reformatting; a stored invoice (type 1) on its
  // number, other types on the date.
  if (apertura_.nuovo) {
    cmb_fattura_->setFocus();
    return;
  }
  riformattaImporti();
  if (CodiceTipoVoce(fromQt(cmb_fattura_->currentText())) == "1")
    txtNumFattura_->setFocus();
  else
    MaskData_->setFocus();
}

void Fatture::attivaNuovo() {
  // The first activation prepares the blank document. Later ones, after a picker closed, only take
  // a credit note's newly chosen invoice.
  if (numAttivazioni_ == 1) {
    cmb_fattura_->setEnabled(true);
    preparaNuovoGiustificativo();
    return;
  }
  if (CodiceTipoVoce(fromQt(cmb_fattura_->currentText())) == "4" && !fatturaRifScelta_.empty() &&
      chiaveRif_ != fatturaRifScelta_)
    impostaChiaveRif(fatturaRifScelta_);
}

void Fatture::preparaNuovoGiustificativo() {
  selezionaTipo(apertura_.tipoGiustif);
  if (!daElencoRiferimenti_) {
    const std::string tipo = CodiceTipoVoce(fromQt(cmb_fattura_->currentText()));
    // Only types 1 to 4 set the number box here; any other type keeps what regoleTipo left.
    if (tipo == "1" || tipo == "2" || tipo == "3" || tipo == "4") {
      lblNumFattura_->setEnabled(NumeroFatturaAbilitato(tipo));
      txtNumFattura_->setEnabled(NumeroFatturaAbilitato(tipo));
    }
  }
  // Clears every typed and picker-filled box, so nothing from an earlier use of the window
  // remains.
  for (QLineEdit* box : {txtNumFattura_, Txt_descr_, MaskData_, txtRiferimento_CodFisc_, txt_Fornitore_,
                         importi_.lire[0], importi_.lire[1], importi_.lire[2], importi_.euro[0],
                         importi_.euro[1], importi_.euro[2], TxtAltroPag_, maskDataQuietanza_,
                         txtPartitaIvaRif_Acc_, txtNumFatturaRif_, txtDataRif_, txtPartnerCodFisc_,
                         txtPartnerDenom_})
    box->clear();
}

void Fatture::attivaEsistente() {
  const Documento& d = *memorizzato_;
  // A stored document's type cannot be changed.
  cmb_fattura_->setEnabled(false);
  selezionaTipo(apertura_.tipoGiustif);
  if (CodiceTipoVoce(fromQt(cmb_fattura_->currentText())) != std::to_string(d.TipoGiustif)) {
    // An opener's entry that is not the stored type: the stored type is what is edited.
    for (int i = 0; i < cmb_fattura_->count(); ++i)
      if (CodiceTipoVoce(fromQt(cmb_fattura_->itemText(i))) == std::to_string(d.TipoGiustif))
        cmb_fattura_->setCurrentIndex(i);
  }
  const std::string tipo = CodiceTipoVoce(fromQt(cmb_fattura_->currentText()));
  lblNumFattura_->setEnabled(NumeroFatturaAbilitato(tipo));
  txtNumFattura_->setEnabled(NumeroFatturaAbilitato(tipo));

  if (tipo == "4") {
    // With no key yet, the invoice chosen in the picker comes first. Otherwise the key is
    // recovered from the reference boxes, which may show the not-found message.
    if (chiaveRif_.empty()) {
      if (!fatturaRifScelta_.empty())
        impostaChiaveRif(fatturaRifScelta_);
      else if (!forms::textOf(txtNumFatturaRif_).empty())
        impostaChiaveRif(RecuperaChiaveFR(c_, apertura_.grupOpe, std::to_string(apertura_.operatore),
                                          forms::textOf(txtNumFatturaRif_), Variant(forms::textOf(txtDataRif_)),
                                          forms::textOf(txtPartitaIvaRif_Acc_)));
    }
    // A picker choice that differs from the current key always replaces it.
    if (!fatturaRifScelta_.empty() && chiaveRif_ != fatturaRifScelta_) impostaChiaveRif(fatturaRifScelta_);
  }

  ripristinoData_ = {ConvertiInTesto(d.Data, "str"), true};
  // A quietanza date is restored only when one is stored; otherwise the restore is marked as
  // absent.
  if (!ConvertiInTesto(d.DataQuietanza, "num").empty())
    ripristinoQuietanza_ = {ConvertiInTesto(d.DataQuietanza, "str"), true};
  else
    ripristinoQuietanza_ = {{}, false};

  std::vector<std::string> voci;
  for (int i = 0; i < CmbCodPag_->count(); ++i) voci.push_back(fromQt(CmbCodPag_->itemText(i)));
  // When no entry matches the stored code, the payment combo stays on its first entry.
  if (const auto voce = VocePagamento(voci, d.CodPag)) CmbCodPag_->setCurrentIndex(static_cast<int>(*voce));
  TxtAltroPag_->setText(toQt(d.AltroPag));
  ChkCostoIndirFunz_->setChecked(d.CostoIndirettoFunzionamento == "S");
  impostaPartner(d.PartnerCodFiscale, d.PartnerDenom);
  // A credit note moved to another invoice takes that invoice's flag and partner.
  if (tipo == "4") datiDellaFattura();

  // Coming back from the supplier or invoice picker, the flags are reset and the reference and
  // partner layout is left as the user had it.
  if (daElencoRiferimenti_ || daElencoFatture_) {
    daElencoRiferimenti_ = false;
    daElencoFatture_ = false;
    return;
  }
  // A stored reference number marks a credit note. Any other document shows no reference frame and
  // gets its partner controls enabled.
  if (!d.NumFatturaAcc.empty()) {
    layoutNotaAccredito();
    return;
  }
  txtPartnerCodFisc_->setEnabled(true);
  txtPartnerDenom_->setEnabled(true);
  frameNoteAcc_->hide();
  txtNumFatturaRif_->clear();
  txtDataRif_->clear();
  txtPartitaIvaRif_Acc_->clear();
  cmdPartner_->setEnabled(true);
  cmdRimuoviPartner_->setEnabled(true);
}

// A stored credit note: the reference from the row, the key and the partner from its invoice.
void Fatture::layoutNotaAccredito() {
  const Documento& d = *memorizzato_;
  frameNoteAcc_->show();
  frameNoteAcc_->setEnabled(true);
  txtNumFatturaRif_->setText(toQt(d.NumFatturaAcc));
  txtDataRif_->setText(toQt(ConvertiInTesto(d.DataFatturaAcc, "str")));
  txtPartitaIvaRif_Acc_->setText(toQt(d.CodFiscFatturaAcc));
  // Looked up from the stored reference; a miss reports it and gives the empty key.
  const std::string chiave = RecuperaChiaveFR(c_, apertura_.grupOpe, std::to_string(apertura_.operatore),
                                              d.NumFatturaAcc, d.DataFatturaAcc, d.CodFiscFatturaAcc);
  impostaChiaveRif(chiave);
  if (chiave.empty()) {
    // No invoice of the operator answers the stored reference: the user chooses it again.
    txtNumFatturaRif_->clear();
    txtDataRif_->clear();
    txtPartitaIvaRif_Acc_->clear();
  }
  // The partner is cleared first, so it stays empty when no invoice answers the key.
  impostaPartner({}, {});
  datiDellaFattura();
  // A credit note's partner is its invoice's, so the partner controls are locked.
  for (QWidget* w : std::initializer_list<QWidget*>{txtPartnerCodFisc_, txtPartnerDenom_, cmdPartner_,
                                                    cmdRimuoviPartner_})
    w->setEnabled(false);
}

// The euro amounts shown rounded to cents, while the lire keep the conversion of the
// amounts as stored.
void Fatture::riformattaImporti() {
  std::array<QString, 3> lire;
  // The lire texts are saved and put back, undoing whatever formatting the euro boxes does to
  // them.
  for (std::size_t i = 0; i < 3; ++i) lire[i] = importi_.lire[i]->text();
  for (std::size_t i = 0; i < 3; ++i) FormattaImporto(*importi_.euro[i], kFormatoEuro);
  for (std::size_t i = 0; i < 3; ++i) importi_.lire[i]->setText(lire[i]);
}

void Fatture::scriviEsito(const std::string& valore) {
  // A request takes the outcome. Without one, only an opener registered as "CERCA" receives it in
  // the search state.
  if (richiesta_ != nullptr)
    richiesta_->esito = valore;
  else if (apertura_.chiamante == "CERCA")
    statoCerca().gEsitoFattureCerca = valore;
}

void Fatture::onUnload(bool& cancel) {
  (void)cancel;
  // "FATTURE" is reported only after a confirmed save; any other close reports "".
  scriviEsito(esitoChiusura_ == "CONFERMA" ? "FATTURE" : "");
  memorizzato_.reset();
}

// --- Type and payment rules.

void Fatture::selezionaTipo(const std::string& voce) {
  // A text not in the list leaves the current selection as it is.
  const int indice = cmb_fattura_->findText(toQt(voce));
  if (indice >= 0) cmb_fattura_->setCurrentIndex(indice);
}

void Fatture::regoleTipo() {
  const std::string tipo = CodiceTipoVoce(fromQt(cmb_fattura_->currentText()));
  // For a stored document only the CIF box follows the type.
  if (!apertura_.nuovo) {
    ChkCostoIndirFunz_->setEnabled(CostoIndirettoAbilitatoEsistente(tipo));
    return;
  }
  const auto regole = RegoleTipoNuovo(tipo);
  // A type with no rules for new documents changes nothing.
  if (!regole) return;
  lblNumFattura_->setEnabled(regole->numeroFattura);
  txtNumFattura_->setEnabled(regole->numeroFattura);
  for (QWidget* w : std::initializer_list<QWidget*>{frameNoteAcc_, Label21_, Label22_, cmdCercaFattura_})
    w->setEnabled(regole->notaAccredito);
  ChkCostoIndirFunz_->setEnabled(regole->costoIndiretto);
  if (regole->svuotaNumero) txtNumFattura_->clear();
  // Clears the whole reference, key and labels included, only when the rules ask for it and the
  // number box is empty.
  if (regole->svuotaRiferimentoSeSenzaNumero && forms::textOf(txtNumFattura_).empty()) {
    txtNumFatturaRif_->clear();
    txtDataRif_->clear();
    txtPartitaIvaRif_Acc_->clear();
    chiaveRif_.clear();
    lblChiaveFatturaRif_->clear();
    lblImpTotFatturaRif_->clear();
  }
}

void Fatture::regolaPagamento() {
  const auto regola = RegolaPagamento(fromQt(CmbCodPag_->currentText()));
  if (!regola) return;
  // "Other payment" entries enable the box and move focus to it; any other entry clears and
  // disables it.
  if (regola->altroPag) {
    TxtAltroPag_->setEnabled(true);
    TxtAltroPag_->setFocus();
  } else {
    TxtAltroPag_->clear();
    TxtAltroPag_->setEnabled(false);
  }
}

// --- The reference invoice.

// A credit note's CIF flag and partner are its invoice's.
void Fatture::datiDellaFattura() {
  const auto fattura =
      LeggiFatturaRiferimento(c_, apertura_.grupOpe, std::to_string(apertura_.operatore), chiaveRif_);
  // No invoice for the key leaves the CIF box and the partner as they were.
  if (!fattura) return;
  ChkCostoIndirFunz_->setChecked(fattura->costoIndiretto);
  impostaPartner(fattura->partnerCodFiscale, fattura->partnerDenom);
}

void Fatture::impostaChiaveRif(const std::string& chiave) {
  // An unchanged key re-reads nothing, so repeated calls leave the boxes as the user sees them.
  if (chiave == chiaveRif_) return;
  chiaveRif_ = chiave;
  lblChiaveFatturaRif_->setText(toQt(chiave));
  mostraFatturaRif();
}

void Fatture::mostraFatturaRif() {
  // An empty key leaves the reference boxes untouched.
  if (chiaveRif_.empty()) return;
  const auto fattura =
      LeggiFatturaRiferimento(c_, apertura_.grupOpe, std::to_string(apertura_.operatore), chiaveRif_);
  // A key with no row clears the reference boxes and total but keeps the partner.
  if (!fattura) {
    txtNumFatturaRif_->clear();
    txtDataRif_->clear();
    txtPartitaIvaRif_Acc_->clear();
    lblImpTotFatturaRif_->clear();
    return;
  }
  txtNumFatturaRif_->setText(toQt(fattura->numFattura));
  txtDataRif_->setText(toQt(fattura->data));
  lblImpTotFatturaRif_->setText(toQt(fattura->importoTotaleEuro));
  txtPartitaIvaRif_Acc_->setText(toQt(fattura->codFiscale));
  impostaPartner(fattura->partnerCodFiscale, fattura->partnerDenom);
}

// --- Buttons.

void Fatture::cercaRiferimento() {
  // The flag makes the next attivaEsistente keep the current layout. The picker writes through
  // impostaRiferimento.
  daElencoRiferimenti_ = true;
  ElencoRiferimenti picker(c_, *this);
  forms::runTime().showModal(picker);
}

void Fatture::cercaFattura() {
  // The key shown before the picker opens; ApplicaSceltaFattura compares the choice against it.
  const std::string ricordata = chiaveRif_;
  daElencoFatture_ = true;
  {
    ElencoFatture picker(c_, *this);
    forms::runTime().showModal(picker);
  }
  // fatturaRifScelta_ keeps the last confirmed choice across picker openings, so cancelling after
  // an earlier choice applies that choice again.
  const EsitoSceltaFattura esito = ApplicaSceltaFattura(
      c_, apertura_.grupOpe, std::to_string(apertura_.operatore), ricordata, fatturaRifScelta_);
  if (!esito.cambia) return;
  ChkCostoIndirFunz_->setChecked(esito.costoIndiretto);
  if (esito.nuovaChiave) impostaChiaveRif(*esito.nuovaChiave);
}

void Fatture::selezionaPartner() {
  // An injected partner chooser is used when set; otherwise the window-based one is used.
  SelezionaPartner(c_, stato().gNumPratica, *this, sceltaPartner_ ? sceltaPartner_ : SceltaPartnerConFinestra(c_));
}

void Fatture::rimuoviPartner() { RimuoviPartner(stato().gNumPratica, *this); }

void Fatture::annulla() {
  // Only a Yes answer cancels and closes.
  if (forms::MsgBox("Confermi annullamento operazione ?", forms::Buttons::YesNo, forms::Icon::None, "Annulla") !=
      forms::Answer::Yes)
    return;
  esitoChiusura_ = "ANNULLA";
  unload();
}

void Fatture::aiuto() {
  if (argomentoAiuto_ != 0) MostraAiuto(argomentoAiuto_);
}

// A snapshot of every box for the save. The reference key comes from chiaveRif_, and the VAT and
// other-charges boxes also pass whether they are enabled.
CampiFatture Fatture::campi() const {
  CampiFatture k;
  k.cmb_fattura = fromQt(cmb_fattura_->currentText());
  k.txtProgrGiustificativo = forms::textOf(txtProgrGiustificativo_);
  k.txtNumFattura = forms::textOf(txtNumFattura_);
  k.MaskData = forms::textOf(MaskData_);
  k.Txt_descr = forms::textOf(Txt_descr_);
  k.txt_Fornitore = forms::textOf(txt_Fornitore_);
  k.txtRiferimento_CodFisc = forms::textOf(txtRiferimento_CodFisc_);
  k.txtImponibileTotEuro = forms::textOf(importi_.euro[0]);
  k.txtIVATotEuro = forms::textOf(importi_.euro[1]);
  k.txtAltriOneriEuro = forms::textOf(importi_.euro[2]);
  k.txt_importoEuro = forms::textOf(importi_.totaleEuro);
  k.txtImponibileTot = forms::textOf(importi_.lire[0]);
  k.txtIVATot = forms::textOf(importi_.lire[1]);
  k.txtAltriOneri = forms::textOf(importi_.lire[2]);
  k.txt_importo = forms::textOf(importi_.totaleLire);
  k.txtIVATotEuroAbilitato = importi_.euro[1]->isEnabled();
  k.txtAltriOneriEuroAbilitato = importi_.euro[2]->isEnabled();
  k.CmbCodPag = fromQt(CmbCodPag_->currentText());
  k.TxtAltroPag = forms::textOf(TxtAltroPag_);
  k.maskDataQuietanza = forms::textOf(maskDataQuietanza_);
  k.ChkCostoIndirFunz = ChkCostoIndirFunz_->isChecked();
  k.txtPartnerCodFisc = forms::textOf(txtPartnerCodFisc_);
  k.txtPartnerDenom = forms::textOf(txtPartnerDenom_);
  k.txtNumFatturaRif = forms::textOf(txtNumFatturaRif_);
  k.txtDataRif = forms::textOf(txtDataRif_);
  k.txtPartitaIvaRif_Acc = forms::textOf(txtPartitaIvaRif_Acc_);
  k.lblChiaveFatturaRif = chiaveRif_;
  k.lblImpTotFatturaRif = fromQt(lblImpTotFatturaRif_->text());
  return k;
}

void Fatture::conferma() {
  CampiFatture k = campi();
  ContestoSalvataggio contesto;
  contesto.grupOpe = apertura_.grupOpe;
  contesto.operatore = apertura_.operatore;
  contesto.nuovo = apertura_.nuovo;
  contesto.progrGiustificativo = apertura_.progr;
  // Points into memorizzato_, which lives until onUnload, so it stays valid for the whole save
  // call.
  contesto.memorizzato = memorizzato_ ? &*memorizzato_ : nullptr;
  contesto.sceltaForfaitPratica = stato().gSceltaForfaitPratica;
  contesto.annualitaCIF = stato().gAnnualitaCIF;
  RisultatoSalvataggio r;
  try {
    // Exceptions other than program termination are shown, and the editor stays open for another
    // try.
    r = salva()(c_, k, contesto);
  } catch (const forms::EndProgram&) {
    throw;
  } catch (const std::exception& errore) {
    forms::MsgBox(errore.what(), forms::Buttons::OK, forms::Icon::Critical, "Conferma");
    return;
  }
  // The chain may have written boxes back (a credit note's empty VAT becomes "0,00").
  importi_.euro[1]->setText(toQt(k.txtIVATotEuro));
  importi_.euro[2]->setText(toQt(k.txtAltriOneriEuro));
  switch (r.esito) {
    case EsitoSalvataggio::Scritto: {
      esitoChiusura_ = "CONFERMA";
      // The type the save reports wins; when it reports none, the combo's text is used.
      const std::string tipo = r.tipoGiustifSalvato.empty() ? k.cmb_fattura : r.tipoGiustifSalvato;
      StatoCerca& s = statoCerca();
      // Only a new document changes the search state's current number; every saved number is
      // recorded as the last one saved.
      if (apertura_.nuovo) s.gProgrGiustificativo = r.progrGiustificativo;
      s.gProgrGiustifSalvato = r.progrGiustificativo;
      s.gTipoGiustifSalvato = tipo;
      if (richiesta_ != nullptr) {
        richiesta_->progrGiustifSalvato = r.progrGiustificativo;
        richiesta_->tipoGiustifSalvato = tipo;
        // Set only when opened by request.
        progrGiustificativoCorrente() = r.progrGiustificativo;
      }
      unload();
      break;
    }
    // A conflict closes the editor without "CONFERMA", so the opener receives "".
    case EsitoSalvataggio::Conflitto:
      unload();
      break;
    case EsitoSalvataggio::Rifiutato:
      // The save names the box to fix by its object name, as given in costruisci; an unknown name
      // moves no focus.
      if (!r.fuoco.empty())
        if (auto* w = findChild<QWidget*>(toQt(r.fuoco))) w->setFocus();
      break;
    // The editor stays open with the boxes as typed.
    case EsitoSalvataggio::Errore:
      break;
  }
}

// --- What the pickers read and write.

std::string Fatture::fornitore() const { return forms::textOf(txt_Fornitore_); }
std::string Fatture::codFiscaleRiferimento() const { return forms::textOf(txtRiferimento_CodFisc_); }
// Called by ElencoRiferimenti on confirmation to fill both supplier boxes.
void Fatture::impostaRiferimento(const std::string& codFiscale, const std::string& nome) {
  txtRiferimento_CodFisc_->setText(toQt(codFiscale));
  txt_Fornitore_->setText(toQt(nome));
}
std::string Fatture::numeroFatturaRif() const { return forms::textOf(txtNumFatturaRif_); }
// Only records the choice; cercaFattura and later activations apply it.
void Fatture::fatturaScelta(const std::string& progrGiustificativo) { fatturaRifScelta_ = progrGiustificativo; }
std::string Fatture::partnerCodFiscale() const { return forms::textOf(txtPartnerCodFisc_); }
void Fatture::impostaPartner(const std::string& codFiscale, const std::string& denominazione) {
  txtPartnerCodFisc_->setText(toQt(codFiscale));
  txtPartnerDenom_->setText(toQt(denominazione));
}

}  // namespace vordan::documents
