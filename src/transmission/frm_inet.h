#pragma once
// frmInet ("Invio dati di spesa"): checks the sender's address and the program version,
// writes the working dossier's transmission file and sends it to the maker's secure
// server; a completed upload deletes the local file and is written in the diary.

namespace vordan::transmission {

// Shows the upload window modally and returns when it has closed.
void MostraInvioDati();

}  // namespace vordan::transmission
