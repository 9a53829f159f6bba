#pragma once
// The main window's commands, apart from the window: each checks its guards in order,
// handles the database connection around the task it opens, and opens the task's window.
// The window's buttons and caption labels call these; tests call them directly.
//
// A guard that fails shows its message and changes nothing. The commands that need the
// database alone reopen the connection exclusively first; when that fails, the shared
// connection is reopened so that the window keeps working. No command traps the errors
// of the database or of the task's window: they reach the caller.
#include <string_view>

namespace vordan::comandi {

// --- The guards shared by several commands.

// Only the SERVER workstation may run the command: false after the "Postazione 'CLIENT'."
// notice.
bool SoloPostazioneServer();
// No other workstation is connected: the connection is reopened exclusively. When that
// fails (the reopening has said why), `avviso` is shown when not empty, the shared
// connection is reopened, and the answer is false.
bool NessunClientConnesso(std::string_view avviso);
// A notice, and no more, when the working directive does not require expense documents.
void AvvisoSenzaObbligoGiustificativi();
// The CIF mode has been chosen where a dossier requires it: false after the explanation.
bool SceltaCIFEffettuata();
// Every activity of the working dossier has its course path code: false after the notice.
bool DatiCorsiAggiornati();

// --- The commands, named after their buttons.

void cmdRilascio();        // dossier download menu
void cmdSelezion();        // choice of the working dossier
void cmdGiustificativi();  // register of expense documents
void cmdQP();              // cost shares
void cmdCIFsedeOrg();      // head-office CIF shares
void cmdStampa();          // share reports
void cmdImportaEsporta();  // import and export menu
void cmdBackup();          // backup and restore (its window stays open)
void CmdSvuotaDB();        // emptying of the database
void SSCommand1();         // compaction of the database
void cmdInfo();            // version check
void cmdMailHelp();        // support request
void cmdOpzioni();         // options dialog
void cmdHelp();            // help
void cmdGrafico();         // chart of the CIF choices (developer mode)

}  // namespace vordan::comandi
