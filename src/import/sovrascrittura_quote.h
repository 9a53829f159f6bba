#pragma once
// Whether a share commit writes over the definitive share its staged row matched: as for
// documents (copia_documento.h), silently when the run does not ask, else by the answer
// to the overwrite question, asked again after "SI" or "NO" and never after "SI TUTTI" or
// "NO TUTTI", which last to the end of the run across record kinds.
#include <string>

#include "import/copia_documento.h"

namespace vordan::import {

// `modo` is the dialog's mode ("SovrascritturaQQPP" or "SovrascritturaQQPPcifSEDE"),
// `chiave` the key it shows.
EsitoSovrascrittura DecidiSovrascritturaQuota(ContestoImport& ctx, const std::string& modo, const std::string& chiave);

}  // namespace vordan::import
