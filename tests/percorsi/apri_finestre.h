#pragma once
// The ways the window tests open the program's windows: a window built and shown modally,
// a command of the main window or of the import and export menu, and the shares windows
// through the method choice. Header-only.
#include <functional>
#include <string>

#include "comandi_form.h"
#include "percorso.h"
#include "platform/forms/runtime.h"

namespace vordan::percorsi {

template <class F>
std::function<void()> modale() {
  return [] {
    F finestra;
    forms::runTime().showModal(finestra);
  };
}

// The main window's command `pulsante`, clicked by the user.
inline std::function<void()> dallaPrincipale(Percorso& percorso, const char* pulsante) {
  return [&percorso, pulsante] { percorso.premiComando(pulsante); };
}

// The import and export menu's command `comando`.
inline std::function<void()> dalMenu(Percorso& percorso, const char* comando) {
  return [&percorso, comando] {
    percorso.inFinestra("ImportaEsporta", [comando](forms::Form& menu) { prova::clicca(menu, comando); });
    percorso.premiComando("cmdImportaEsporta");
  };
}

// The main window's shares command: the method choice, then the shares window by activity
// (Rendicon) or, `perDocumento`, by document (RendiconR), each given to `guarda`. Answers
// whether the shares window came.
inline bool apriQuote(Percorso& percorso, bool perDocumento, const std::function<void(forms::Form&)>& guarda) {
  bool vista = false;
  percorso.inFinestra("SelMetodoImp", [&](forms::Form& m) {
    guarda(m);
    percorso.inFinestra(perDocumento ? "RendiconR" : "Rendicon", [&](forms::Form& f) {
      vista = true;
      guarda(f);
    });
    if (perDocumento) prova::clicca(m, "optAFsuG");
    prova::clicca(m, "cmdConfer");
  });
  percorso.premiComando("cmdQP");
  return vista;
}

}  // namespace vordan::percorsi
