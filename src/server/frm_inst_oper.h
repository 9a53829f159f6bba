#pragma once
// The operator selection dialog (frmInstOper) of a new installation: the user types the
// operator's group and code, the operator service sends its master data, and the
// confirmation dialog shows them. On a confirmation oper.txt and compo.txt stay in the
// program folder; the caller judges the outcome by their presence. Its ANNULLA ends the
// program once the user confirms.
namespace vordan::server {

void MostraFrmInstOper();

}  // namespace vordan::server
