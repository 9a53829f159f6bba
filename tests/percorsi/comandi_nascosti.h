#pragma once
// The register's commands that the program builds but keeps hidden, so that no user reaches
// them: the download of the offices' check outcomes, and the workbook export of the dossier's
// non-admitted documents with the view it exports. The roads that still drive them (to keep
// the commands working for the day they are shown) say so through these.
#include "comandi_form.h"

namespace vordan::percorsi {

inline void scaricaEsitiNascosto(forms::Form& registro) {
  prova::cliccaNascosto(registro, "cmdScaricaAmmissibili");
}

inline void esportaNonAmmessiNascosto(forms::Form& registro) {
  prova::cliccaNascosto(registro, "optNONammessiPratica");
  prova::cliccaNascosto(registro, "cmdEsportaXLS");
}

}  // namespace vordan::percorsi
