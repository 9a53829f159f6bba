#pragma once
// The main window's operator-data update: the operator's master data and components
// downloaded again from the operator service and written over the local rows, then the
// program ends, since the working state must be rebuilt by a new start. Only on the
// SERVER workstation and only while no CLIENT is connected.
#include <string>

namespace vordan::server {

// What the update needs of the window that runs it.
class FinestraAggiornamento {
 public:
  virtual ~FinestraAggiornamento() = default;
  // The waiting panel shown with that caption, or hidden.
  virtual void MostraAttesa(const std::string& didascalia) = 0;
  virtual void NascondiAttesa() = 0;
  // The window's commands enabled or disabled.
  virtual void AbilitaComandi(bool abilita) = 0;
  // The window's Load steps again, after the operator was reloaded.
  virtual void RipetiCaricamento() = 0;
  // The operator of the working state shown in the window.
  virtual void MostraOperatore() = 0;
  // The window's exit command.
  virtual void Esci() = 0;
};

// The caption of the command, which titles its question about the e-mail address.
inline constexpr const char* DidascaliaAggiornaInst = "Aggiorna base dati";

// The command. Returns with the window usable again, or ends the program: after a
// successful update, and when loading the components fails.
void AggiornaDatiOperatore(FinestraAggiornamento& finestra);


}  // namespace vordan::server
