#pragma once
// What the local database says of the CIF (indirect running costs) choice: whether a
// directive-year asks for it, the choice recorded for a dossier and the operator's own.
// Values are compared as the database compares text, without regard to case.
#include <string>

namespace vordan {

// Whether the directive-year asks for the CIF choice (Direttiva.FlagForfaitCIF 'S'). Code 0
// answers false without reading. A directive-year without a Direttiva row says so in a
// message and answers true: it is treated as asking for the choice.
// Database errors go to the caller.
bool LeggiFlagForfaitCIF(int CodDiret, const std::string& AnnGest);

// The dossier's CIF choice: "N" when its directive-year does not ask for one; otherwise
// (an unknown directive-year included)
// ConvenzioneSceltaCIFAnnualita.ForfaitCIF of the dossier ("" when it has no row or no
// value). A failure is reported, with the advice to restart, and answers "".
std::string LeggiSceltaForfaitPratica(const std::string& NumPratica, int CodDiret,
                                      const std::string& AnnGest);

// Operatore.ForfaitCIF of the first operator: "S", "N" or "" (no choice yet).
std::string LeggiSceltaForfaitOperatore();

// Whether some activity belongs to a directive-year that asks for the CIF choice.
bool EsistonoPraticheObbligoScelta();

// False only when some dossier needs the CIF choice and the operator has made none.
bool SceltaForfaitPresente();
// The explanation shown when a function waits for the CIF choice.
void MsgSceltaForfaitCIF();

// The writes of the choice, the central-local pair and the variation count are in
// cif/scelta_cif_regole.h.

}  // namespace vordan
