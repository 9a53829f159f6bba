#pragma once
// The expense grouping view "Criteri di raggruppamento delle spese": the sub-items of the
// chart that are grouped under a macro-item, filtered by group, by item or by item and
// sub-item. Read-only; shown modally by the cost-share form's grouping command.
#include <string>

#include "core/form_con_aiuto.h"
#include "reports/raggruppamento_spese.h"

class QComboBox;
class QListWidget;

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

// Shows the view modally on the daily connection; returns when the user closes it.
void MostraContoEconomico();

class ContoEconomico : public FormConAiuto {
 public:
  explicit ContoEconomico(db::Connection& connessione, QWidget* genitore = nullptr);

  const CriteriRaggruppamento& criteri() const { return criteri_; }

 protected:
  void onActivate() override;

 private:
  void CaricaVociSpesa();
  void CaricaGruppi();
  void CaricaSottoVociSpesa();
  void CaricaElencoSottovoci();
  void gruppoScelto();
  void voceScelta();
  void sottoVoceScelta();

  db::Connection& connessione_;
  CriteriRaggruppamento criteri_;
  QComboBox* cmbVoce_;
  QComboBox* cmbSottoVoce_;
  QComboBox* cmbGruppo_;
  QListWidget* lstSottovoci_;
};

}  // namespace vordan::reports
