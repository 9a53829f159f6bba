#pragma once
// IndMail: asks for the operator's e-mail address, remembers it, writes the working
// dossier's transmission file and leaves its upload body in gCorpoRichiesta. It sends
// nothing.

namespace vordan::transmission {

// Shows the e-mail window modally and returns when it has closed.
void MostraIndMail();

}  // namespace vordan::transmission
