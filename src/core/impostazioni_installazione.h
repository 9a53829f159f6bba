#pragma once
// Reading the installation type and the workstation role at start-up, with the reset of
// an invalid installation.
#include <functional>

namespace vordan {

// The first-run dialog (installation type, database, role). It sets gTipoInstallazione,
// gPercorsoDB, gNomeFileDB and gRuoloPostazione. Bound by the start-up forms; until they
// are bound it does nothing.
void impostaDialogoPrimaInstallazione(std::function<void()> dialogo);

// Messages of this step, shared with the start-up road.
void segnalaINIMancante();  // "Impossibile trovare il file Vordan.INI" ... and the end

void LeggiImpostazioniInstallazione();
void AzzeraImpostazioniInstallazione();

}  // namespace vordan
