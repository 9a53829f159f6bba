// The supplier picker: its list and searches, and the window over them.
#include "documents/elenco_riferimenti.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/conversioni.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "documents/ricerca_testo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {
std::string trim(std::string_view testo) { return std::string(text::trimBlanks(testo)); }
}  // namespace

std::vector<Riferimento> CaricaRiferimenti(db::Connection& connessione) {
  auto domanda = connessione.prepare(
      "SELECT DISTINCT Riferimento_CodFisc, Riferimento FROM ElencoGiustif "
      "WHERE ProgrGiustificativo <> '000000' ORDER BY Riferimento_CodFisc, Riferimento");
  std::vector<Riferimento> elenco;
  while (domanda.step()) {
    elenco.push_back(
        {ConvertiInTesto(domanda.column(0), "str"), ConvertiInTesto(domanda.column(1), "str")});
  }
  return elenco;
}

std::vector<std::size_t> FiltraRiferimenti(const std::vector<Riferimento>& elenco,
                                           const std::string& codFiscale,
                                           const std::string& nome) {
  const std::string cf = trim(codFiscale);
  const std::string nm = trim(nome);
  std::vector<std::size_t> trovati;
  for (std::size_t i = 0; i < elenco.size(); ++i) {
    if (ContieneTesto(elenco[i].codFiscale, cf) && ContieneTesto(elenco[i].nome, nm)) {
      trovati.push_back(i);
    }
  }
  return trovati;
}

ElencoRiferimenti::ElencoRiferimenti(db::Connection& connessione,
                                     DestinatarioRiferimento& destinatario, QWidget* genitore)
    : Form("ElencoRiferimenti", genitore), connessione_(connessione), destinatario_(destinatario) {
  using namespace forms;
  setWindowTitle(toQt("Elenco Riferimenti"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(newLabel(this, "lblElenco", "Elenco dei Riferimenti"));
  grdGiustif_ = newControl<QTableWidget>(this, "grdGiustif");
  grdGiustif_->setColumnCount(2);
  grdGiustif_->setHorizontalHeaderLabels(
      {toQt("Cod. Fisc. o P.IVA Riferimento"), toQt("Riferimento")});
  grdGiustif_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGiustif_->setSelectionMode(QAbstractItemView::SingleSelection);
  grdGiustif_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdGiustif_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grdGiustif_);

  auto* ricerca = newGroupBox(this, "frameRicerca", "Ricerca");
  auto* layoutRicerca = new QVBoxLayout(ricerca);
  const char* nomi[2] = {"txt_cerca(0)", "txt_cerca(1)"};
  const char* etichette[2] = {"Codice Fiscale", "Nome Riferimento"};
  auto* cerca = newButton(ricerca, "cmdCerca2", "Trova...");
  for (int i = 0; i < 2; ++i) {
    layoutRicerca->addWidget(newLabel(ricerca, std::string("lblCerca") + char('0' + i),
                                      etichette[i]));
    txtCerca_[i] = newTextBox(ricerca, nomi[i]);
    applicaFiltroTasto(*txtCerca_[i], FiltraTastoDescrittivo);
    QLineEdit* box = txtCerca_[i];
    connect(box, &QLineEdit::returnPressed, this, [box, cerca] {
      if (!box->text().isEmpty()) cerca->click();
    });
    layoutRicerca->addWidget(box);
  }
  layoutRicerca->addWidget(cerca);
  layout->addWidget(ricerca);
  connect(cerca, &QPushButton::clicked, this, [this] { trova(); });

  auto* confermaBtn = newButton(this, "cmdEsci2(1)", "Conferma");
  auto* annulla = newButton(this, "cmdEsci2(0)", "Annulla");
  auto* aiuto = newButton(this, "cmdAiuto", "?");
  layout->addWidget(confermaBtn);
  layout->addWidget(annulla);
  layout->addWidget(aiuto);
  connect(confermaBtn, &QPushButton::clicked, this, [this] { conferma(); });
  connect(annulla, &QPushButton::clicked, this, [this] { unload(); });
}

void ElencoRiferimenti::onLoad() { forms::runTime().setHourglass(false); }

void ElencoRiferimenti::onActivate() {
  elenco_ = CaricaRiferimenti(connessione_);
  visibili_.clear();
  for (std::size_t i = 0; i < elenco_.size(); ++i) visibili_.push_back(i);
  mostraRighe();
}

void ElencoRiferimenti::mostraRighe() {
  grdGiustif_->setRowCount(static_cast<int>(visibili_.size()));
  for (std::size_t riga = 0; riga < visibili_.size(); ++riga) {
    const Riferimento& r = elenco_[visibili_[riga]];
    grdGiustif_->setItem(static_cast<int>(riga), 0, new QTableWidgetItem(forms::toQt(r.codFiscale)));
    grdGiustif_->setItem(static_cast<int>(riga), 1, new QTableWidgetItem(forms::toQt(r.nome)));
  }
  if (!visibili_.empty()) grdGiustif_->setCurrentCell(0, 0);
}

void ElencoRiferimenti::trova() {
  forms::ScopedHourglass clessidra;
  const std::string cf = trim(forms::fromQt(txtCerca_[0]->text()));
  const std::string nome = trim(forms::fromQt(txtCerca_[1]->text()));
  if (cf.empty() && nome.empty()) {
    clessidra.off();
    forms::runTime().message("Specificare i criteri di ricerca");
    return;
  }
  visibili_ = FiltraRiferimenti(elenco_, cf, nome);
  mostraRighe();
  if (visibili_.empty()) {
    clessidra.off();
    forms::runTime().message("Nessun riferimento trovato ", forms::Buttons::OK, forms::Icon::None,
                             "Trova Riferimento");
    txtCerca_[0]->clear();
    txtCerca_[1]->clear();
  }
}

void ElencoRiferimenti::conferma() {
  if (visibili_.empty()) {
    forms::runTime().message("Nessun riferimento ancora disponibile in base dati",
                             forms::Buttons::OK, forms::Icon::Information, "Elenco Riferimenti");
    unload();
    return;
  }
  bool sostituisci = true;
  if (!trim(destinatario_.fornitore()).empty() ||
      !trim(destinatario_.codFiscaleRiferimento()).empty()) {
    sostituisci = forms::runTime().message(
                      "Un riferimento è stato già inserito, sostituire con il riferimento "
                      "preselezionato?",
                      forms::Buttons::YesNo, forms::Icon::Information,
                      "Modifica Riferimento") == forms::Answer::Yes;
  }
  if (sostituisci) {
    const int riga = grdGiustif_->currentRow() < 0 ? 0 : grdGiustif_->currentRow();
    const Riferimento& scelto = elenco_[visibili_[static_cast<std::size_t>(riga)]];
    // The chosen row itself, not the first name the tax code was ever recorded under: a
    // tax code kept under two names hands back the one the user picked. A row without a
    // tax code is handed back as it stands.
    destinatario_.impostaRiferimento(scelto.codFiscale, scelto.nome);
  }
  unload();
}

}  // namespace vordan::documents
