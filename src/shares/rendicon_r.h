#pragma once
// The cost-share form by document (RendiconR), shown modally by the method choice: one
// expense document chosen through the document picker, its shares for an item and
// sub-item, the summary of all its shares in the working dossier and this workstation's
// subtotals. The window itself is in rendicon_r_form.h.
namespace vordan::shares {

void MostraRendiconR();

}  // namespace vordan::shares
