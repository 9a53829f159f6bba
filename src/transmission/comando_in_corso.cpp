/*
 * Guards a send command against a second press while it is still running, and turns a run-time
 * error into a message after the waiting panel and the hourglass are cleared.
 */
#include "transmission/comando_in_corso.h"

#include <QWidget>

#include <exception>
#include <string>

#include "core/errore_intercettato.h"
#include "core/una_alla_volta.h"
#include "platform/forms/runtime.h"

namespace vordan::transmission {

void EseguiUnaVoltaAllaVolta(bool& inCorso, QWidget& pannelloAttesa,
                             const std::function<void()>& comando) {
  const UnaAllaVolta turno(inCorso);
  // A press while inCorso is held returns at once and does nothing.
  if (!turno.presa()) return;
  try {
    comando();
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    // The panel and the hourglass go before the modal message appears.
    pannelloAttesa.hide();
    forms::runTime().setHourglass(false);
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione, forms::Buttons::OK,
                  forms::Icon::Critical);
  }
}

}  // namespace vordan::transmission
