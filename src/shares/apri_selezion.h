#pragma once
// The dossier choice (Selezion) lives above the cost-share forms; both of them open it
// through this hook, which the main program binds at start-up. Unbound, the criteria
// command only asks for the criteria to be reloaded.
#include <functional>

namespace vordan::shares {

std::function<void()>& ApriSelezion();

}  // namespace vordan::shares
