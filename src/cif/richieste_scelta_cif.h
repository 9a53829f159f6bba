#pragma once
// What the first choice and the change of the CIF choice ask the central archive, as a set
// of calls: the requesting window's own requests (servizi_cif.h) in the program, stand-ins
// in the tests of the decisions that rest on their answers.
#include <functional>
#include <string>
#include <string_view>

namespace vordan::cif {

struct FinestraRichiesta;

struct RichiesteSceltaCif {
  std::function<std::string()> leggiFlagCentrale;                    // "S", "N", "X", "Errore"
  std::function<bool(const std::string& flag)> scriviFlag;           // true when written
  std::function<std::string()> elencoPraticheStato40;                // reply or "Errore"
  std::function<bool()> scaricaVerifica;                             // central choices loaded
  std::function<bool(const std::string& data, const std::string& anno)> scaricaVariazione;
  std::function<std::string()> annoGestioneMax;                      // "yyyy" or "Errore"
  std::function<std::string(const std::string& anno)> dataInizioMinima;
  std::function<std::string(const std::string& anno)> praticheA40AnnoMax;
  std::function<std::string(const std::string& anno, const std::string& data)>
      praticheNonA40AnnoPrec;
  std::function<bool(const std::string& data, const std::string& anno, const std::string& scelta)>
      scriviSceltaConvenzioni;
  std::function<std::string(const std::string& pratica)> sceltaPratica;  // "S", "N", "X", "Errore"
};

// The requests of the window `f`, the downloaded files loaded into the working database.
RichiesteSceltaCif RichiesteDellaFinestra(FinestraRichiesta& f);

// The blocking-dossier list says that nothing blocks the flat rate: the service answers
// either nothing or a text that begins with "Via libera" (exact case) for that.
bool ViaLiberaForfait(std::string_view elenco);

}  // namespace vordan::cif
