// The commands of the activity form. The save, New, Modify, Delete, the flat-rate cap and
// the side commands are filled in with the cost-share rules; until then they do nothing.
#include "platform/forms/form.h"
#include "shares/rendicon_form.h"

namespace vordan::shares {

void Rendicon::cmd_salva_Click() {}
void Rendicon::Cmd_Inserzione_Click() {}
void Rendicon::Cmd_Modifica_Click() {}
void Rendicon::Cmd_Cancella_Click() {}
void Rendicon::cmdMaxImportoIndiretto_Click() {}
void Rendicon::cmdGruppiSpesa_Click() {}
void Rendicon::cmdCorsoPadre_Click() {}
void Rendicon::cmdSelezion_Click() {}
void Rendicon::CmdForzatureDebug_Click() {}
void Rendicon::cmdEsci_Click() { unload(); }

}  // namespace vordan::shares
