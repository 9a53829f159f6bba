/*
 * Opens the expense grouping view modally when DirettivaConContoEconomico answers true; otherwise
 * a message box says the directive's grouping criteria cannot be shown.
 */
#include "reports/criteri_raggruppamento.h"

#include "core/fatti_pratica.h"
#include "platform/forms/runtime.h"
#include "reports/conto_economico.h"

namespace vordan::reports {

void MostraCriteriRaggruppamento() {
  if (DirettivaConContoEconomico()) {
    MostraContoEconomico();
    return;
  }
  forms::MsgBox(
      "La direttiva selezionata non appartiene al Nuovo POR.\r\n"
      "Non è possibile visualizzare i criteri di raggruppamento.");
}

}  // namespace vordan::reports
