#pragma once
// FrmSvuotaDB ("Cancellazione dalla Base Dati di ..."): the dossiers that have cost shares
// and the list of those to empty, the CIF years of the head-office shares, and the three
// emptying commands, one per tab. The caller has reopened the connection exclusively.

namespace vordan::maintenance {

// Shows the window modally and returns when the user has closed it. The connection is
// left as the commands left it (exclusive after a command that took its copy).
void MostraFrmSvuotaDB();

}  // namespace vordan::maintenance
