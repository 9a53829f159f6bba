/*
 * Builds the set of calls that the CIF choice steps use to question the central archive, each
 * member forwarding to the matching request on one window. Every lambda holds a pointer to that
 * window, so the window must outlive the returned set. The two downloads are handed the functions
 * that load their files. ViaLiberaForfait reads the blocking-dossier reply.
 */
#include "cif/richieste_scelta_cif.h"

#include "cif/file_scelta_cif.h"
#include "cif/servizi_cif.h"

namespace vordan::cif {

RichiesteSceltaCif RichiesteDellaFinestra(FinestraRichiesta& f) {
  // Captured as a pointer by every lambda below: no copy of the window is made, and a set used
  // after the window is gone points at nothing valid.
  FinestraRichiesta* w = &f;
  RichiesteSceltaCif r;
  r.leggiFlagCentrale = [w] { return LeggiFlagSceltaCIFCentrale(*w); };
  r.scriviFlag = [w](const std::string& flag) { return ScriviFlagSceltaCIF(*w, flag); };
  r.elencoPraticheStato40 = [w] { return LeggiElencoPraticheSceltaCIFstato40(*w); };
  r.scaricaVerifica = [w] { return ScaricaVerificaCifPratiche(*w, CaricaVerificaCifPratiche); };
  r.scaricaVariazione = [w](const std::string& data, const std::string& anno) {
    return ScaricaVariazioneCifPratiche(*w, data, anno, CaricaVariazioneCifPratiche);
  };
  r.annoGestioneMax = [w] { return LeggiAnnoGestioneMax(*w); };
  r.dataInizioMinima = [w](const std::string& anno) { return LeggiDataInizioMinima(*w, anno); };
  r.praticheA40AnnoMax = [w](const std::string& anno) { return LeggiPraticheA40AnnoMax(*w, anno); };
  r.praticheNonA40AnnoPrec = [w](const std::string& anno, const std::string& data) {
    return LeggiPraticheNonA40AnnoPrec(*w, anno, data);
  };
  r.scriviSceltaConvenzioni = [w](const std::string& data, const std::string& anno,
                                  const std::string& scelta) {
    return ScriviSceltaCIFConvenzioni(*w, data, anno, scelta);
  };
  r.sceltaPratica = [w](const std::string& pratica) { return LeggiSceltaCIFPratica(*w, pratica); };
  return r;
}

// Example: "Via libera al forfait" gives true, "via libera" gives false. On a text shorter than
// ten characters, substr returns the whole text and does not throw.
bool ViaLiberaForfait(std::string_view elenco) {
  return elenco.empty() || elenco.substr(0, 10) == "Via libera";
}

}  // namespace vordan::cif
