#pragma once
// The client-company download of a dossier: a direct request to the client-company
// service, whose reply bundle brings the four client-company files into the program
// folder, which are then loaded (carica_committenti.h).
#include <filesystem>

#include "dossiers/carica_committenti.h"

namespace vordan {
class GestoreTrasferimento;
struct StatoRichiesta;
}  // namespace vordan

namespace vordan::dossiers {

// True only when the reply was a bundle and the client companies were loaded. The request
// runs with the download form's transfer handler and request state; `cartella` is the
// program folder, where the bundle's files arrive. When a bundle arrived, the working
// dossier is settled (SalvaImpostazioni) whatever the load gave. A failed request (error
// page, connection error, the server's error text) is reported here and loads nothing.
bool ScaricaDatiCommittenti(db::Connection& connessione, GestoreTrasferimento& gestore,
                            StatoRichiesta& richiesta, const std::filesystem::path& cartella,
                            const PraticaCommittenti& pratica,
                            AvanzamentoCommittenti* avanzamento = nullptr);

}  // namespace vordan::dossiers
