#pragma once
// (placeholder: client-company download request)
#include <filesystem>

#include "dossiers/carica_committenti.h"

namespace vordan {
class GestoreTrasferimento;
struct StatoRichiesta;
}  // namespace vordan

namespace vordan::dossiers {

// True only when the reply was a bundle and the client companies were loaded. The request
// runs with the download form's transfer handler and request state.
bool ScaricaDatiCommittenti(db::Connection& connessione, GestoreTrasferimento& gestore,
                            StatoRichiesta& richiesta, const std::filesystem::path& cartella,
                            const PraticaCommittenti& pratica,
                            AvanzamentoCommittenti* avanzamento = nullptr);

}  // namespace vordan::dossiers
