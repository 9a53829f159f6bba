#pragma once
// The backup and restore window (frmBackup), shown without modality. The main window's
// backup command opens it once it holds the connection exclusively: while it is open the
// connection is closed and the main window disabled; when it closes the connection is
// opened again, exclusively, and the main window enabled.
namespace vordan::maintenance {

// Shows the one frmBackup (loading it when it is not open).
void MostraFrmBackup();

}  // namespace vordan::maintenance
