#pragma once
// What the program builds but no user reaches: the register's commands it keeps hidden (the
// download of the offices' check outcomes, and the workbook export of the dossier's
// non-admitted documents with the view it exports), the upload window that no command
// opens, and the once-a-day compaction of the database file that nothing runs. The roads
// that still drive them (to keep them working for the day they are shown) say so through
// these.
#include "comandi_form.h"
#include "maintenance/compattazione_ka.h"
#include "percorso.h"
#include "transmission/frm_inet.h"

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

// The upload window, opened as no command of the program opens it.
inline void apriInvioSenzaComando() { transmission::MostraInvioDati(); }

// The compaction of the database file, run as no command of the program runs it: with its
// own waiting window, or with `attesa` recording what the window shows.
inline void compattaSenzaComando() { maintenance::CompattazioneKa(); }
inline void compattaSenzaComando(maintenance::AttesaCompattazione& attesa) { maintenance::CompattazioneKa(attesa); }

}  // namespace vordan::percorsi
