// The invoice picker: its list and searches, and the window over them.
#include "documents/elenco_fatture.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/conversioni.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "documents/ricerca_testo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {

std::string trim(std::string_view testo) { return std::string(text::trimBlanks(testo)); }

constexpr long AiutoFinestra = 30000;
constexpr long AiutoPulsante = 20000;

}  // namespace

std::vector<Fattura> CaricaFatture(db::Connection& connessione) {
  auto domanda = connessione.prepare(
      "SELECT ProgrGiustificativo, NumFattura, Data, Riferimento, Descrizione, "
      "Riferimento_CodFisc, DataQuietanza, ImportoTotaleEuro, ImportoParzialeEuro "
      "FROM ElencoGiustif WHERE TipoGiustif = 1 ORDER BY NumFattura, ProgrGiustificativo");
  std::vector<Fattura> elenco;
  while (domanda.step()) {
    Fattura f;
    f.progrGiustificativo = ConvertiInTesto(domanda.column(0), "str");
    f.numFattura = ConvertiInTestoPerTipo(domanda.column(1), "str");
    f.data = ConvertiInTestoPerTipo(domanda.column(2), "date");
    f.riferimento = ConvertiInTestoPerTipo(domanda.column(3), "str");
    f.descrizione = ConvertiInTestoPerTipo(domanda.column(4), "str");
    f.codFiscale = ConvertiInTestoPerTipo(domanda.column(5), "str");
    f.dataQuietanza = ConvertiInTestoPerTipo(domanda.column(6), "date");
    f.importoTotaleEuro = ConvertiInNumero(domanda.column(7));
    f.importoRimanenteEuro = ConvertiInNumero(domanda.column(8));
    elenco.push_back(std::move(f));
  }
  return elenco;
}

std::optional<CriterioFattura> CriterioRicercaFattura(const std::string& numero,
                                                      const std::string& nome) {
  const std::string n = trim(numero);
  if (!n.empty()) return CriterioFattura{true, n};
  const std::string r = trim(nome);
  if (!r.empty()) return CriterioFattura{false, r};
  return std::nullopt;
}

bool SoddisfaCriterio(const Fattura& fattura, const CriterioFattura& criterio) {
  return ContieneTesto(criterio.perNumero ? fattura.numFattura : fattura.riferimento,
                       criterio.testo);
}

std::optional<std::size_t> TrovaFattura(const std::vector<Fattura>& elenco,
                                        const std::vector<std::size_t>& righe, std::size_t da,
                                        const CriterioFattura& criterio) {
  for (std::size_t riga = da; riga < righe.size(); ++riga) {
    if (SoddisfaCriterio(elenco[righe[riga]], criterio)) return riga;
  }
  return std::nullopt;
}

ElencoFatture::ElencoFatture(db::Connection& connessione, ChiamanteElencoFatture& chiamante,
                             QWidget* genitore)
    : FormConAiuto("ElencoFatture", AiutoFinestra, genitore),
      connessione_(connessione),
      chiamante_(chiamante) {
  using namespace forms;
  setWindowTitle(toQt("Elenco Fatture"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(newLabel(this, "lblElenco", "Elenco delle Fatture"));
  grdGiustif_ = newControl<QTableWidget>(this, "grdGiustif");
  grdGiustif_->setColumnCount(9);
  grdGiustif_->setHorizontalHeaderLabels(
      {toQt("Num. Documento"), toQt("Data"), toQt("Riferimento"), toQt("Descrizione"),
       toQt("ID Giustificativo"), toQt("Cod.Fisc. / P.IVA Rifer."), toQt("Data Quietanza"),
       toQt("Importo Totale"), toQt("Importo Rimanente")});
  grdGiustif_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGiustif_->setSelectionMode(QAbstractItemView::SingleSelection);
  grdGiustif_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grdGiustif_);

  auto* ricerca = newGroupBox(this, "frameRicerca", "Ricerca");
  auto* layoutRicerca = new QVBoxLayout(ricerca);
  const char* nomi[2] = {"txt_cerca(0)", "txt_cerca(1)"};
  const char* etichette[2] = {"Num. Fattura", "Riferimento"};
  auto* cerca = newButton(ricerca, "cmdCerca2", "Trova...");
  auto* successiva = newButton(ricerca, "cmdCercaSucc", "Trova Succ.");
  for (int i = 0; i < 2; ++i) {
    layoutRicerca->addWidget(
        newLabel(ricerca, std::string("lblCerca") + char('0' + i), etichette[i]));
    txtCerca_[i] = newTextBox(ricerca, nomi[i]);
    applicaFiltroTasto(*txtCerca_[i], FiltraTastoDescrittivo);
    QLineEdit* box = txtCerca_[i];
    connect(box, &QLineEdit::returnPressed, this, [box, cerca] {
      if (!box->text().isEmpty()) cerca->click();
    });
    layoutRicerca->addWidget(box);
  }
  layoutRicerca->addWidget(cerca);
  layoutRicerca->addWidget(successiva);
  layout->addWidget(ricerca);
  connect(cerca, &QPushButton::clicked, this, [this] { trova(); });
  connect(successiva, &QPushButton::clicked, this, [this] { trovaSuccessiva(); });

  auto* confermaBtn = newButton(this, "cmdEsci2(1)", "Conferma");
  auto* annulla = newButton(this, "cmdEsci2(0)", "Annulla");
  auto* aiuto = newButton(this, "cmdAiuto", "?");
  layout->addWidget(confermaBtn);
  layout->addWidget(annulla);
  layout->addWidget(aiuto);
  connect(confermaBtn, &QPushButton::clicked, this, [this] { conferma(); });
  connect(annulla, &QPushButton::clicked, this, [this] { unload(); });
  connect(aiuto, &QPushButton::clicked, this, [] { MostraAiuto(AiutoPulsante); });
}

void ElencoFatture::onLoad() { forms::runTime().setHourglass(false); }

void ElencoFatture::onActivate() { ResettaGriglia(); }

void ElencoFatture::ResettaGriglia() {
  elenco_ = CaricaFatture(connessione_);
  visibili_.clear();
  for (std::size_t i = 0; i < elenco_.size(); ++i) visibili_.push_back(i);
  mostraRighe();
}

void ElencoFatture::mostraRighe() {
  grdGiustif_->setRowCount(static_cast<int>(visibili_.size()));
  for (std::size_t riga = 0; riga < visibili_.size(); ++riga) {
    const Fattura& f = elenco_[visibili_[riga]];
    const std::string celle[9] = {f.numFattura,
                                  f.data,
                                  f.riferimento,
                                  f.descrizione,
                                  f.progrGiustificativo,
                                  f.codFiscale,
                                  f.dataQuietanza,
                                  text::Format(f.importoTotaleEuro, "###,##0.00"),
                                  text::Format(f.importoRimanenteEuro, "###,##0.00")};
    for (int colonna = 0; colonna < 9; ++colonna) {
      grdGiustif_->setItem(static_cast<int>(riga), colonna,
                           new QTableWidgetItem(forms::toQt(celle[colonna])));
    }
  }
  if (!visibili_.empty()) grdGiustif_->setCurrentCell(0, 0);
}

std::optional<CriterioFattura> ElencoFatture::criterio() const {
  return CriterioRicercaFattura(forms::fromQt(txtCerca_[0]->text()),
                                forms::fromQt(txtCerca_[1]->text()));
}

void ElencoFatture::trova() {
  forms::ScopedHourglass clessidra;
  const auto cerca = criterio();
  if (cerca && !visibili_.empty()) {
    const int corrente = grdGiustif_->currentRow();
    const auto trovata =
        TrovaFattura(elenco_, visibili_, corrente < 0 ? 0 : static_cast<std::size_t>(corrente),
                     *cerca);
    if (trovata) {
      grdGiustif_->setCurrentCell(static_cast<int>(*trovata), 0);
      return;
    }
  }
  clessidra.off();
  forms::runTime().message("Nessuna Fattura trovata ", forms::Buttons::OK, forms::Icon::None,
                           "Trova Fattura");
  ResettaGriglia();
  txtCerca_[0]->clear();
  txtCerca_[1]->clear();
}

void ElencoFatture::trovaSuccessiva() {
  forms::ScopedHourglass clessidra;
  const auto cerca = criterio();
  if (cerca) {
    std::vector<std::size_t> trovate;
    for (std::size_t i = 0; i < elenco_.size(); ++i) {
      if (SoddisfaCriterio(elenco_[i], *cerca)) trovate.push_back(i);
    }
    visibili_ = std::move(trovate);
    mostraRighe();
    if (!visibili_.empty()) return;
  }
  clessidra.off();
  forms::runTime().message("Nessun'altra corrispondenza trovata.", forms::Buttons::OK,
                           forms::Icon::None, "Trova Fattura successiva");
}

void ElencoFatture::conferma() {
  if (visibili_.empty()) {
    forms::runTime().message("Nessuna Fattura ancora disponibile in base dati",
                             forms::Buttons::OK, forms::Icon::Information, "Elenco Fatture");
    unload();
    return;
  }
  bool sostituisci = true;
  if (!trim(chiamante_.numeroFatturaRif()).empty()) {
    sostituisci = forms::runTime().message(
                      "Una Fattura è stata già precendentemente indicata, sostituire con la "
                      "fattura selezionata?",
                      forms::Buttons::YesNo, forms::Icon::Information,
                      "Modifica Selezione") == forms::Answer::Yes;
  }
  if (sostituisci) {
    const int riga = grdGiustif_->currentRow() < 0 ? 0 : grdGiustif_->currentRow();
    chiamante_.fatturaScelta(elenco_[visibili_[static_cast<std::size_t>(riga)]].progrGiustificativo);
  }
  unload();
}

}  // namespace vordan::documents
