#pragma once
// The reply of a service request sent from the main window (version checks, CIF
// services).
#include "principale/risposta_trasferimento.h"

namespace vordan {

using RispostaMain = RispostaTrasferimento;
using ControlloInetMain = ControlloInet;

// The main window's transfer-control state change, with its advice on the connection
// settings for a server name that cannot be resolved.
void Inet_StateChanged(RispostaMain& risposta, int State, const ControlloInetMain& Inet);

}  // namespace vordan
