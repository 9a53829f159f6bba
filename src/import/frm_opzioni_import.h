#pragma once
// The import's options dialog (frmOpzioniImport): the overwrite question and the per-row
// error prompt, in the mode written in ctx.gChiamanteSelCorsoQP. It closes only through one
// of its buttons, each of which leaves its answer in the context.
namespace vordan::import {

struct ContestoImport;

// Shows the dialog modally through the run time, built afresh for the current mode. The
// import window binds it to ctx.MostraOpzioniImport.
void MostraFrmOpzioniImport(ContestoImport& ctx);

}  // namespace vordan::import
