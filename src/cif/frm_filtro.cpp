/*
 * Builds the filter window and moves its criteria between the controls and the shared
 * gCriteriFiltro. onLoad fills the type, item and sub-item lists and only then puts the saved
 * texts back, because a saved entry can be selected only once its list holds it. Applying reads
 * every control, checks the date, writes the criteria and closes. Removing clears every criterion
 * and closes, and cancelling closes with the criteria untouched. MostraFiltroSede then turns
 * whatever the array holds into the list's condition.
 */
#include "cif/frm_filtro.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/filtri_input_qt.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan::cif {

namespace {

// Gives the date box its input mask each time it gets the focus.
class MascheraAlFuoco : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    // The mask is set only on focus, so a box that was never focused has no mask and an empty
    // text, which counts as no date.
    if (evento->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(oggetto)) box->setInputMask("99/99/9999;_");
    // False lets the focus event go on to the box as usual.
    return false;
  }
};

void riempi(QComboBox& lista, const std::vector<std::string>& voci) {
  // Cleared first so that a second fill, such as the sub-item reload on each item choice, does not
  // append to the old entries.
  lista.clear();
  for (const auto& v : voci) lista.addItem(forms::toQt(v));
}

void scegliTesto(QComboBox& lista, const std::string& testo) {
  // An empty saved text, or one the list no longer holds, leaves the selection that onLoad set.
  if (testo.empty()) return;
  const int i = lista.findText(forms::toQt(testo), Qt::MatchExactly);
  if (i >= 0) lista.setCurrentIndex(i);
}

QLineEdit* casella(QWidget* padre, const char* nome, int lunghezza) {
  auto* box = forms::newTextBox(padre, nome);
  // The four free-text boxes share the length cap and the key filter that refuses "*", "@" and
  // "?"; the date box gets neither.
  box->setMaxLength(lunghezza);
  applicaFiltroTasto(*box, FiltraCarattere);
  return box;
}

}  // namespace

FrmFiltro::FrmFiltro(QWidget* parent) : Form("FrmFiltro", parent) {
  setWindowTitle("Applica Filtro");
  auto* griglia = new QGridLayout(this);
  auto* documento = forms::newGroupBox(this, "fraDocumento");
  auto* gd = new QGridLayout(documento);
  gd->addWidget(forms::newLabel(documento, "lblTipo", "Tipo Giustificativo"), 0, 0);
  gd->addWidget(forms::newComboBox(documento, "cmb_TipoGiust"), 0, 1);
  gd->addWidget(forms::newLabel(documento, "lblNum", "Num. Fattura"), 1, 0);
  gd->addWidget(casella(documento, "txtNumFattura", 20), 1, 1);
  gd->addWidget(forms::newLabel(documento, "lblDel", "Del"), 2, 0);
  auto* data = forms::newTextBox(documento, "MaskData");
  // Parented to the box, so the filter is deleted with it.
  data->installEventFilter(new MascheraAlFuoco(data));
  gd->addWidget(data, 2, 1);
  gd->addWidget(forms::newLabel(documento, "lblDescr", "Descrizione Giustificativo"), 3, 0);
  gd->addWidget(casella(documento, "txt_DescrizioneGiust", 50), 3, 1);
  griglia->addWidget(documento, 0, 0, 1, 3);

  auto* rifer = forms::newGroupBox(this, "frmRifer", "Riferimento");
  auto* gr = new QGridLayout(rifer);
  gr->addWidget(forms::newLabel(rifer, "lblCodFisc", "Cod.Fisc. o P.IVA"), 0, 0);
  gr->addWidget(casella(rifer, "txtRiferimento_CodFisc", 50), 0, 1);
  gr->addWidget(forms::newLabel(rifer, "lblFornitore", "Cognome/Nome o Denominazione"), 1, 0);
  gr->addWidget(casella(rifer, "txt_Fornitore", 50), 1, 1);
  griglia->addWidget(rifer, 1, 0, 1, 3);

  auto* voce = forms::newGroupBox(this, "fraVoce", "Voce di Spesa");
  auto* gv = new QGridLayout(voce);
  gv->addWidget(forms::newLabel(voce, "lblGruppo", "gruppo"), 0, 0);
  auto* voci = forms::newComboBox(voce, "CmbVocediSpesa");
  gv->addWidget(voci, 0, 1);
  gv->addWidget(forms::newLabel(voce, "lblVoce", "voce "), 1, 0);
  gv->addWidget(forms::newComboBox(voce, "cmbSottoVocediSpesa"), 1, 1);
  griglia->addWidget(voce, 2, 0, 1, 3);

  auto* salva = forms::newButton(this, "cmd_salva", "Applica Filtro");
  auto* reset = forms::newButton(this, "cmdReset", "Rimuovi Filtro");
  auto* annulla = forms::newButton(this, "cmd_Annulla", "Annulla");
  griglia->addWidget(salva, 3, 0);
  griglia->addWidget(reset, 3, 1);
  griglia->addWidget(annulla, 3, 2);

  connect(salva, &QPushButton::clicked, this, [this] { applica(); });
  connect(reset, &QPushButton::clicked, this, [this] { rimuovi(); });
  // Annulla leaves gCriteriFiltro as it was, so MostraFiltroSede answers the criteria applied
  // before.
  connect(annulla, &QPushButton::clicked, this, [this] { unload(); });
  // Choosing an item drops the sub-item chosen before.
  connect(voci, &QComboBox::activated, this, [this, voci](int) {
    // The hourglass lasts until the lambda returns; DoEvents lets it show before the query runs.
    forms::ScopedHourglass attesa;
    forms::DoEvents();
    voci->setToolTip(voci->currentText());
    // The query takes no item, so the reload yields the same entries and only moves the choice
    // back to the empty first one.
    caricaSottoVoci();
  });
}

void FrmFiltro::onLoad() {
  auto& db = connessione();
  auto* tipi = control<QComboBox>("cmb_TipoGiust");
  riempi(*tipi, ElencoTipiGiustificativo(db));
  // Index -1 selects no entry, so an untouched type gives an empty text and no type criterion.
  tipi->setCurrentIndex(-1);
  auto* voci = control<QComboBox>("CmbVocediSpesa");
  riempi(*voci, ElencoVociCIF(db));
  // Index 0 is the leading empty entry.
  voci->setCurrentIndex(0);
  caricaSottoVoci();
  // Restoring comes last, after all three lists are filled, so that scegliTesto can find each
  // saved entry.
  RipristinaCriteri();
}

void FrmFiltro::caricaSottoVoci() {
  auto* sotto = control<QComboBox>("cmbSottoVocediSpesa");
  riempi(*sotto, ElencoSottoVociCIF(connessione()));
  sotto->setCurrentIndex(0);
}

void FrmFiltro::RipristinaCriteri() {
  const auto t = CriteriSalvati(stato().gCriteriFiltro);
  scegliTesto(*control<QComboBox>("cmb_TipoGiust"), t.tipo);
  control<QLineEdit>("txtNumFattura")->setText(forms::toQt(t.numFattura));
  control<QLineEdit>("MaskData")->setText(forms::toQt(t.data));
  control<QLineEdit>("txt_DescrizioneGiust")->setText(forms::toQt(t.descrizione));
  control<QLineEdit>("txtRiferimento_CodFisc")->setText(forms::toQt(t.codFisc));
  control<QLineEdit>("txt_Fornitore")->setText(forms::toQt(t.fornitore));
  scegliTesto(*control<QComboBox>("CmbVocediSpesa"), t.voce);
  scegliTesto(*control<QComboBox>("cmbSottoVocediSpesa"), t.sottoVoce);
}

TestiFiltro FrmFiltro::testiControlli() const {
  const auto combo = [this](const char* n) { return forms::fromQt(control<QComboBox>(n)->currentText()); };
  const auto box = [this](const char* n) { return forms::fromQt(control<QLineEdit>(n)->text()); };
  auto* data = control<QLineEdit>("MaskData");
  // A box that has had the focus shows its placeholders: that text is not empty.
  const auto testoData =
      forms::fromQt(data->hasAcceptableInput() || data->inputMask().isEmpty() ? data->text()
                                                                               : data->displayText());
  // The braces fill TestiFiltro by position, so this order must follow its members.
  return {combo("cmb_TipoGiust"), box("txtNumFattura"), testoData,
          box("txt_DescrizioneGiust"), box("txtRiferimento_CodFisc"), box("txt_Fornitore"),
          combo("CmbVocediSpesa"), combo("cmbSottoVocediSpesa")};
}

void FrmFiltro::applica() {
  const auto testi = testiControlli();
  // On a bad date the window stays open with the focus on the date box, and gCriteriFiltro is
  // unchanged.
  if (!VerificaDataFiltro(testi.data)) {
    control<QLineEdit>("MaskData")->setFocus();
    return;
  }
  // The current gAnnualitaCIF is frozen into index 0, where CondizioneDaCriteri later finds it.
  CostruisciFiltro(testi, stato().gAnnualitaCIF, stato().gCriteriFiltro);
  forms::MsgBox("Nuovi criteri impostati");
  unload();
}

void FrmFiltro::rimuovi() {
  // All eleven entries are emptied; the empty index 0 is what makes CondizioneDaCriteri answer no
  // filter.
  for (auto& c : stato().gCriteriFiltro) c.clear();
  forms::MsgBox("Filtro rimosso");
  unload();
}

CondizioneFiltro MostraFiltroSede() {
  FrmFiltro filtro;
  forms::runTime().showModal(filtro);
  // Read after the modal loop ends, so applying, removing and cancelling all give the condition of
  // whatever the array then holds.
  return CondizioneDaCriteri(stato().gCriteriFiltro);
}

}  // namespace vordan::cif
