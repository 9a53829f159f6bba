#pragma once
// What the program builds but no user reaches: the register's commands it keeps hidden (the
// download of the offices' check outcomes, and the workbook export of the dossier's
// non-admitted documents with the view it exports), the upload window that no command
// opens, and the once-a-day compaction of the database file that nothing runs. The roads
// that still drive them (to keep them working for the day they are shown) say so through
// these. And the road sources (those of tests/percorsi and the test helpers they include)
// that may go past the user's way, each with why: every other that does fails a case of
// the harness, named by file and line.
#include <algorithm>
#include <iterator>
#include <source_location>
#include <string_view>
#include <vector>

#include "comandi_form.h"
#include "maintenance/compattazione_ka.h"
#include "percorso.h"
#include "scorciatoie.h"
#include "transmission/frm_inet.h"

namespace vordan::percorsi {

// The hidden controls a road may press: the register's download of the outcomes, its
// workbook export and the view that export takes.
inline constexpr std::string_view NascostiPremibili[] = {"cmdScaricaAmmissibili", "optNONammessiPratica",
                                                         "cmdEsportaXLS"};

// A road presses the hidden control `nome` of `f`: only one listed above. Any other fails
// the case, named with the road's file and line, and is not pressed.
inline void cliccaNascosto(forms::Form& f, const char* nome,
                           const std::source_location dove = std::source_location::current()) {
  if (std::find(std::begin(NascostiPremibili), std::end(NascostiPremibili), nome) == std::end(NascostiPremibili)) {
    ADD_FAILURE_AT(dove.file_name(), static_cast<int>(dove.line()))
        << nome << " is no hidden control a road may press (comandi_nascosti.h lists those)";
    return;
  }
  prova::cliccaNascosto(f, nome);
}

// The sources that go past the user's way where it cannot be taken.
inline const std::vector<Eccezione>& ViePermesse() {
  static const std::vector<Eccezione> vie{
      {"comandi_nascosti.h", Via::Nascosto, "the press of a listed hidden control, above"},
      {"comandi_nascosti.h", Via::Finestra, "the upload window, which no command opens"},
      {"comandi_nascosti.h", Via::Comando, "the compaction, which no command runs"},
      // The screen cases open some windows directly, not through the program's commands, and
      // put them on screen, to measure and look at them.
      {"test_schermo_piccolo.cpp", Via::Finestra, "windows measured on a small screen"},
      {"test_schermo_piccolo.cpp", Via::Stato, "windows put on screen to be measured"},
      {"apri_finestre.h", Via::Finestra, "the screen cases' windows, built and shown"},
      {"test_scuro.cpp", Via::Stato, "windows put on a dark desktop to be looked at"},
      {"platform/forms/testo_intero.h", Via::Evento, "the user's Ctrl+A in a box measured for its whole text"},
      // The computed amounts are tried by every way a hand reaches a box, on a window on
      // screen and active as the user meets it: none may change them.
      {"test_caselle_calcolate.cpp", Via::Stato,
       "the shares window put on screen and active, as the user meets it"},
      {"support/casella_calcolata.h", Via::Evento, "every key, click, menu, drop and wheel a hand gives a box"},
      {"support/casella_calcolata.h", Via::Controllo, "the clipboard and the dragged text filled, the box's menu chosen"},
      // The print dialog is Qt's, which no window script reaches.
      {"dialoghi_senza_utente.h", Via::Evento, "a print dialog with no user, cancelled as the user's Cancel would"},
      {"test_stampa_dialogo.cpp", Via::Evento, "the user of a real print dialog: its keys and clicks"},
      // The user's hand itself: each key and click goes to a control once it is in reach.
      {"support/comandi_form.h", Via::Evento, "the keys and clicks of the helpers, after their checks"},
      {"support/comandi_form.h", Via::Controllo, "the click of the helpers, after their checks"},
      // The harness's own cases play the program's part on sample windows of their own.
      {"finestre_campione.h", Via::Finestra, "sample windows shown as the program shows them"},
      {"finestre_campione.h", Via::Controllo, "sample windows filled as the program fills them"},
      {"finestre_campione.h", Via::Stato, "sample controls put out of reach as the program puts them"},
  };
  return vie;
}

// The download of the outcomes, its question answered Yes; `chiede` false for a click while
// another download waits, which asks nothing.
inline void scaricaEsitiNascosto(Percorso& percorso, forms::Form& registro, bool chiede = true) {
  if (chiede)
    percorso.rispondi("Confermando l'operazione verrà effettuato lo scarico della Ammissibilità", forms::Answer::Yes);
  cliccaNascosto(registro, "cmdScaricaAmmissibili");
}

// The workbook of the dossier's non-admitted shares, its question answered Yes.
inline void esportaNonAmmessiNascosto(Percorso& percorso, forms::Form& registro) {
  percorso.rispondi("Confermando l'operazione verrà effettuata l'esportazione su file .XLS", forms::Answer::Yes);
  cliccaNascosto(registro, "optNONammessiPratica");
  cliccaNascosto(registro, "cmdEsportaXLS");
}

// The upload window, opened as no command of the program opens it.
inline void apriInvioSenzaComando() { transmission::MostraInvioDati(); }

// The compaction of the database file, run as no command of the program runs it: with its
// own waiting window, or with `attesa` recording what the window shows.
inline void compattaSenzaComando() { maintenance::CompattazioneKa(); }
inline void compattaSenzaComando(maintenance::AttesaCompattazione& attesa) { maintenance::CompattazioneKa(attesa); }

}  // namespace vordan::percorsi
