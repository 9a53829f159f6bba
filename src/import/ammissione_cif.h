#pragma once
// Whether CIF shares may be charged to an activity of the working dossier.
#include <cstdint>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// True when they are not admitted, or when that cannot be told because the client
// companies of the working dossier (gNumPratica, gAnnGest, gCodDiret) were never
// downloaded; `messaggio` then gives the reason. False, with `messaggio` empty, when they
// are admitted. A failing query raises its error to the caller.
bool Ctrl_CIF_Ammessi(db::Connection& connessione, std::int32_t idAttivita, std::string& messaggio);

}  // namespace vordan::import
