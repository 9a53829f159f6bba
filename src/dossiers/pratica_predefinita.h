#pragma once
// The working dossier after a download: a dossier already saved in [Impostazioni] stays
// the working one; when none is saved, the dossier just loaded becomes it.

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// What a saved "CodDiret" of "" does to gCodDiret: the own-dossier download leaves it as it
// was, the download of another lead operator's dossier sets it to 0.
enum class CodDiretVuoto { Invariato, Zero };

// Reads the saved selection of [Impostazioni] into the working state (a saved "CodDiret"
// of "" acts as `vuoto` says). When it names no dossier and Corsi holds rows, writes
// the key of the last row Corsi gives (GrupOpe, Operatore, CodDiret, AnnGest, NumPratica)
// and "Valuta" = "EURO", then restores the selection with LeggiImpostazioni. Failures
// pass to the caller: a saved "CodDiret" that is no number from 0 to 255 (13 or 6), a Null
// in the key (94, raised before any key is written), a key the settings file refused (75).
void SalvaImpostazioni(db::Connection& connessione,
                       CodDiretVuoto vuoto = CodDiretVuoto::Invariato);

}  // namespace vordan::dossiers
