#pragma once
// What the document editor's two picker windows have in common: a caption over a read-only
// grid of whole rows, a search group with two boxes, and the Conferma / Annulla / ? buttons.
// Each window keeps its own list and searches; this keeps the controls and which positions
// of that list the grid shows. Only the pickers include it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace vordan::forms {
class Form;
}

namespace vordan::documents {

struct AspettoElenco {
  const char* titolo;                   // the window title
  const char* didascalia;               // lblElenco
  std::vector<const char*> colonne;     // the grid's headings
  bool ultimaColonnaEstesa = false;     // the last column takes the spare width
  const char* etichette[2];             // lblCerca0 / lblCerca1, over txt_cerca(0) / (1)
  bool conTrovaSuccessiva = false;      // adds cmdCercaSucc
  std::vector<int> colonneInEuro = {};  // the grid's amount columns, all in euro
};

// What the buttons do; an empty action leaves its button unconnected. Annulla always unloads.
struct AzioniElenco {
  std::function<void()> trova;
  std::function<void()> trovaSuccessiva;
  std::function<void()> conferma;
  std::function<void()> aiuto;
};

// Every position of a list of `quante` rows: the grid showing the whole list.
std::vector<std::size_t> TuttePosizioni(std::size_t quante);

class ControlliElenco {
 public:
  // The cells of one row, from the row's position in the window's list.
  using Celle = std::function<std::vector<std::string>(std::size_t posizione)>;

  void crea(forms::Form& finestra, const AspettoElenco& aspetto, const AzioniElenco& azioni);

  // Shows the rows at `posizioni` (positions in the window's list), the first selected.
  void mostra(std::vector<std::size_t> posizioni, const Celle& celle);

  const std::vector<std::size_t>& visibili() const { return visibili_; }
  // The selected grid row, the first when none is.
  std::size_t rigaCorrente() const;
  void selezionaRiga(std::size_t riga);
  // The list position shown at the selected row; the grid must not be empty.
  std::size_t posizioneScelta() const { return visibili_[rigaCorrente()]; }

  std::string testoRicerca(int casella) const;
  void svuotaRicerca();

 private:
  QTableWidget* griglia_ = nullptr;
  QLineEdit* cerca_[2] = {nullptr, nullptr};
  std::vector<std::size_t> visibili_;
};

}  // namespace vordan::documents
