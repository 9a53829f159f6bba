#pragma once
// The start-up form. Its Load handler is the start-up road: from the program's start to
// the main frame. The road never shows the form itself; the installation and the loading
// of the reference tables show it as their progress window.
#include <memory>

#include "platform/forms/form.h"

class QFrame;
class QLabel;

namespace vordan {

namespace database {
class AvanzamentoCaricamento;
}

class Avvio : public forms::Form {
 public:
  Avvio();
  ~Avvio() override;

  // The progress window of the reference-table loading: this form with its labels.
  database::AvanzamentoCaricamento& avanzamento();
  void mostraAvanzamento(const QString& titolo);

 protected:
  void onLoad() override;

 private:
  void mostraCornicePrincipale();

  QFrame* Panel_Attesa_;
  QLabel* lblTitolo_;
  QLabel* lblFile_;
  QLabel* lblTabe_;
  QLabel* lblNRec_;
  class Avanzamento;
  std::unique_ptr<Avanzamento> avanzamento_;
};

}  // namespace vordan
