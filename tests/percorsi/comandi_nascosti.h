#pragma once
// The register's commands that the program builds but keeps hidden, so that no user reaches
// them: the download of the offices' check outcomes, and the workbook export of the dossier's
// non-admitted documents with the view it exports. The roads that still drive them (to keep
// the commands working for the day they are shown) say so through these.
#include "comandi_form.h"
#include "percorso.h"

namespace vordan::percorsi {

// The download of the outcomes, its question answered Yes; `chiede` false for a click while
// another download waits, which asks nothing.
inline void scaricaEsitiNascosto(Percorso& percorso, forms::Form& registro, bool chiede = true) {
  if (chiede)
    percorso.rispondi("Confermando l'operazione verrà effettuato lo scarico della Ammissibilità", forms::Answer::Yes);
  prova::cliccaNascosto(registro, "cmdScaricaAmmissibili");
}

// The workbook of the dossier's non-admitted shares, its question answered Yes.
inline void esportaNonAmmessiNascosto(Percorso& percorso, forms::Form& registro) {
  percorso.rispondi("Confermando l'operazione verrà effettuata l'esportazione su file .XLS", forms::Answer::Yes);
  prova::cliccaNascosto(registro, "optNONammessiPratica");
  prova::cliccaNascosto(registro, "cmdEsportaXLS");
}

}  // namespace vordan::percorsi
