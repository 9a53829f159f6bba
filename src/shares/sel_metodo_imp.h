#pragma once
// The method choice (SelMetodoImp): cost shares by activity or by document. CONFERMA
// opens the chosen form modally and closes the dialog when that form has closed.
namespace vordan::shares {

void MostraSelMetodoImp();

}  // namespace vordan::shares
