#pragma once
// The confirmation dialog (frmConferma) of the operator installation: it shows the operator
// and the components that the operator service sent (oper.txt and compo.txt of the program
// folder) and asks for the e-mail address. Confirming keeps the two files and drops the
// saved reply; cancelling deletes oper.txt, so the installation cannot go on with it.
namespace vordan::server {

// Shown modally; answers whether the user confirmed the data with a valid address (the
// address is then saved in the setting E-Mail).
bool MostraFrmConferma();

}  // namespace vordan::server
