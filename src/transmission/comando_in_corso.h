#pragma once
// The send commands of the upload and e-mail windows: a press while the command is still
// at work (waiting on its request) is ignored, and a run-time error ends the command with
// its number and description once the waiting panel and the hourglass are gone.
#include <functional>

class QWidget;

namespace vordan::transmission {

void EseguiUnaVoltaAllaVolta(bool& inCorso, QWidget& pannelloAttesa,
                             const std::function<void()>& comando);

}  // namespace vordan::transmission
