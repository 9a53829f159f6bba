#pragma once
// The e-mail entry dialog (frmMailAggInst): the user confirms the address the operator
// service and the installation number are sent with. Opened by the operator selection at
// installation and by the main window's operator-data update.
#include <string>

namespace vordan::server {

// Shows the dialog modally with gEMailValida set to false first; answers gEMailValida
// after it closed: true when a valid address was confirmed and saved in the setting
// E-Mail.
bool MostraFrmMailAggInst();

// The dialog, and when it ends without a valid address the question "E' necessario
// specificare un indirizzo e-mail per procedere. / Specificarlo ora?" (Yes/No, information
// icon, `titoloDomanda`), Yes showing the dialog once more.
enum class EsitoIndirizzoEMail {
  Valido,    // a valid address is saved
  Rifiutato, // the user answered No
  Mancante,  // Yes, and still no valid address after the second dialog
};
EsitoIndirizzoEMail AssicuraIndirizzoEMail(const std::string& titoloDomanda);

}  // namespace vordan::server
