#pragma once
// What a cost-share command answers its form: done (with the share to show), refused (the
// message has been shown; the form moves the focus to `controllo`), given up by the user at
// a question, or stopped by a change of another workstation (the form closes).
#include <string>

namespace vordan::shares {

struct EsitoQuota {
  enum class Stato { Fatto, Rifiutato, Rinunciato, Conflitto };
  Stato stato = Stato::Fatto;
  // Fatto: the CodGiustificativo to show (the saved share, or the neighbour after a
  // delete; 0 when none is left).
  long codGiustificativo = 0;
  // Rifiutato: the message shown, its title and the objectName of the control that takes
  // the focus ("" when the focus stays).
  std::string messaggio;
  std::string titolo;
  std::string controllo;

  bool fatto() const { return stato == Stato::Fatto; }
};

// A refusal not shown yet: what a check inside a transaction answers, shown by
// MostraRifiuto once the transaction is over (no box is ever shown while it holds the file).
EsitoQuota Rifiuto(std::string messaggio, std::string titolo, std::string controllo = {});
// Shows the refusal (OK, critical icon) and hands it back.
const EsitoQuota& MostraRifiuto(const EsitoQuota& esito);

}  // namespace vordan::shares
