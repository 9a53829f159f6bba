/*
 * Decides whether a share commit overwrites, asking through ChiediSovrascritturaRiga only while no
 * lasting answer is stored in the context.
 */
#include "import/sovrascrittura_quote.h"

#include "import/contesto_import.h"
#include "import/opzioni_import.h"

namespace vordan::import {

EsitoSovrascrittura DecidiSovrascritturaQuota(ContestoImport& ctx, const std::string& modo, const std::string& chiave) {
  if (!ctx.ChiediSovrascrittura) return EsitoSovrascrittura::Sovrascrivi;
  // Held by reference, so the checks below read the field as it stands after the question.
  const std::string& risposta = ctx.gRispostaSovrascrittura;
  if (risposta.empty() || risposta == RispostaSi || risposta == RispostaNo) ChiediSovrascritturaRiga(ctx, modo, chiave);
  if (risposta == RispostaSi || risposta == RispostaSiTutti) return EsitoSovrascrittura::Sovrascrivi;
  if (risposta == RispostaNo || risposta == RispostaNoTutti) return EsitoSovrascrittura::Rifiuta;
  // Any stored answer other than the four recognised ones ends here.
  return EsitoSovrascrittura::NessunaRisposta;
}

}  // namespace vordan::import
