#pragma once
// FrmFiltro ("Applica Filtro"): the criteria of the head-office share list. Its only
// result is gCriteriFiltro when it closes. Widget header: include from forms and tests.
#include "cif/filtro_sede.h"
#include "platform/forms/form.h"

namespace vordan::cif {

class FrmFiltro : public forms::Form {
 public:
  explicit FrmFiltro(QWidget* parent = nullptr);

 protected:
  void onLoad() override;

 private:
  void caricaSottoVoci();
  void RipristinaCriteri();
  TestiFiltro testiControlli() const;
  void applica();
  void rimuovi();
};

// The filter command of the head-office share window: shows FrmFiltro modally and
// answers the condition the year list is to be queried with (empty: no filter).
CondizioneFiltro MostraFiltroSede();

}  // namespace vordan::cif
