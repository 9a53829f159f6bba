// The controls shared by the editor's picker windows.
#include "documents/finestra_elenco.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vordan::documents {

namespace {

// The grid's minimum height, counted in rows, whatever number of rows it holds.
constexpr int kRigheVisibili = 10;

// Connects only a bound action, so an empty one from AzioniElenco leaves its button doing nothing
// when clicked.
void collega(QPushButton* pulsante, QObject* contesto, const std::function<void()>& azione) {
  if (azione) QObject::connect(pulsante, &QPushButton::clicked, contesto, azione);
}

}  // namespace

// Builds the whole window in one vertical layout: caption, grid, the search group, then Conferma,
// Annulla and "?". It sets griglia_ and cerca_, so it must run before mostra, rigaCorrente,
// selezionaRiga, testoRicerca or svuotaRicerca.
void ControlliElenco::crea(forms::Form& finestra, const AspettoElenco& aspetto,
                           const AzioniElenco& azioni) {
  using namespace forms;
  finestra.setWindowTitle(toQt(aspetto.titolo));
  auto* layout = new QVBoxLayout(&finestra);
  layout->addWidget(newLabel(&finestra, "lblElenco", aspetto.didascalia));
  griglia_ = newGrid(&finestra, "grdGiustif");
  griglia_->setColumnCount(static_cast<int>(aspetto.colonne.size()));
  QStringList intestazioni;
  for (const char* colonna : aspetto.colonne) intestazioni << toQt(colonna);
  griglia_->setHorizontalHeaderLabels(intestazioni);
  if (aspetto.ultimaColonnaEstesa) griglia_->horizontalHeader()->setStretchLastSection(true);
  // Only the columns listed in colonneInEuro get the Euro kind; the rest stay as plain text.
  for (int colonna : aspetto.colonneInEuro) setColumnKind(griglia_, colonna, ColumnKind::Euro);
  setMinimumVisibleRows(griglia_, kRigheVisibili);
  layout->addWidget(griglia_, 1);

  auto* ricerca = newGroupBox(&finestra, "frameRicerca", "Ricerca");
  auto* layoutRicerca = new QVBoxLayout(ricerca);
  const char* nomi[2] = {"txt_cerca(0)", "txt_cerca(1)"};
  auto* cerca = newButton(ricerca, "cmdCerca2", "Trova...");
  QPushButton* successiva =
      aspetto.conTrovaSuccessiva ? newButton(ricerca, "cmdCercaSucc", "Trova Succ.") : nullptr;
  // Makes the two search boxes with labels named lblCerca0 and lblCerca1. Each box takes only the
  // keys FiltraTastoDescrittivo lets through.
  for (int i = 0; i < 2; ++i) {
    layoutRicerca->addWidget(
        newLabel(ricerca, std::string("lblCerca") + char('0' + i), aspetto.etichette[i]));
    cerca_[i] = newTextBox(ricerca, nomi[i]);
    applicaFiltroTasto(*cerca_[i], FiltraTastoDescrittivo);
    QLineEdit* box = cerca_[i];
    // Enter in a box that holds something runs the search, as the Trova button does.
    QObject::connect(box, &QLineEdit::returnPressed, &finestra, [box, cerca] {
      if (!box->text().isEmpty()) cerca->click();
    });
    layoutRicerca->addWidget(box);
  }
  layoutRicerca->addWidget(cerca);
  if (successiva) layoutRicerca->addWidget(successiva);
  layout->addWidget(ricerca);
  collega(cerca, &finestra, azioni.trova);
  if (successiva) collega(successiva, &finestra, azioni.trovaSuccessiva);

  auto* conferma = newButton(&finestra, "cmdEsci2(1)", "Conferma");
  auto* annulla = newButton(&finestra, "cmdEsci2(0)", "Annulla");
  auto* aiuto = newButton(&finestra, "cmdAiuto", "?");
  layout->addWidget(conferma);
  layout->addWidget(annulla);
  layout->addWidget(aiuto);
  collega(conferma, &finestra, azioni.conferma);
  // Annulla always closes the window, whatever AzioniElenco holds.
  QObject::connect(annulla, &QPushButton::clicked, &finestra, [&finestra] { finestra.unload(); });
  collega(aiuto, &finestra, azioni.aiuto);
}

// Lists every position from 0 to quante-1, for showing all rows unfiltered: 3 gives {0, 1, 2}, and
// 0 gives an empty list.
std::vector<std::size_t> TuttePosizioni(std::size_t quante) {
  std::vector<std::size_t> tutte;
  for (std::size_t i = 0; i < quante; ++i) tutte.push_back(i);
  return tutte;
}

// Shows one grid row per entry of posizioni. visibili_ keeps that order, so grid row r shows the
// item at position visibili_[r], whose texts come from celle.
void ControlliElenco::mostra(std::vector<std::size_t> posizioni, const Celle& celle) {
  visibili_ = std::move(posizioni);
  griglia_->setRowCount(static_cast<int>(visibili_.size()));
  for (std::size_t riga = 0; riga < visibili_.size(); ++riga) {
    const std::vector<std::string> testi = celle(visibili_[riga]);
    for (std::size_t colonna = 0; colonna < testi.size(); ++colonna) {
      griglia_->setItem(static_cast<int>(riga), static_cast<int>(colonna),
                        new QTableWidgetItem(forms::toQt(testi[colonna])));
    }
  }
  // The columns as wide as their texts, and the window as wide as the columns.
  forms::fitColumns(griglia_);
  forms::widenToColumns(griglia_);
  // Puts the cursor on the first row when there is one.
  if (!visibili_.empty()) griglia_->setCurrentCell(0, 0);
}

// Answers a grid row, not a position from visibili_. With no current row (-1) it answers 0, the
// same as the first row.
std::size_t ControlliElenco::rigaCorrente() const {
  const int riga = griglia_->currentRow();
  return riga < 0 ? 0 : static_cast<std::size_t>(riga);
}

void ControlliElenco::selezionaRiga(std::size_t riga) {
  griglia_->setCurrentCell(static_cast<int>(riga), 0);
}

// casella picks one of the two search boxes, 0 or 1.
std::string ControlliElenco::testoRicerca(int casella) const {
  return forms::fromQt(cerca_[casella]->text());
}

void ControlliElenco::svuotaRicerca() {
  cerca_[0]->clear();
  cerca_[1]->clear();
}

}  // namespace vordan::documents
