/*
 * Loads only one operator's activities from a dossier's activity file. It hands CaricaFileCorsi a
 * filter that keeps a line when the text before the first "-" of its progressive equals the
 * operator, and that rewrites fields 4 and 5 from that text before the line is written.
 */
#include "dossiers/carica_attivita_non_capofila.h"

#include "core/caratteri_utf8.h"
#include "dossiers/carica_attivita.h"

namespace vordan::dossiers {

namespace {

constexpr std::size_t kGrupOpe = 4;
constexpr std::size_t kOperatore = 5;
constexpr std::size_t kColonnaProgrAttivita = 6;

}  // namespace

std::string EstraiOperatoreNonCapofila(std::string_view progressivo) {
  const std::size_t trattino = progressivo.find('-');
  if (trattino == std::string_view::npos) return {};
  return std::string(progressivo.substr(0, trattino));
}

bool CaricaCorsiNonCapofila(db::Connection& connessione, const std::filesystem::path& file,
                            const std::string& grupOpe, const std::string& operatore) {
  const std::string questoOperatore = grupOpe + operatore;
  VarianteCaricaCorsi variante;
  variante.ripetiInDebug = false;
  // Fields 4 and 5 of the line are not read: the row's operator is the one its progressive
  // names, written into their places.
  variante.accetta = [&questoOperatore](CampiRecord& campi) {
    const std::string operatoreRiga = EstraiOperatoreNonCapofila(campi[kColonnaProgrAttivita]);
    if (operatoreRiga.empty() || operatoreRiga != questoOperatore) return false;
    // "A123" splits into GrupOpe "A" and Operatore "123"; the split falls at the end of the first
    // character, not the first byte.
    const std::size_t dopoIlPrimo = utf8::afterCharacter(operatoreRiga, 0);
    campi[kGrupOpe] = operatoreRiga.substr(0, dopoIlPrimo);
    campi[kOperatore] = operatoreRiga.substr(dopoIlPrimo);
    return true;
  };
  return CaricaFileCorsi(connessione, file, variante, nullptr);
}

}  // namespace vordan::dossiers
