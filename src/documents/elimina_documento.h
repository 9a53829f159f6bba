#pragma once
// Deleting an expense document from the register: the checks that refuse it (cost shares,
// credit notes, head-office shares), the delete itself and the neighbour the register
// stands on afterwards.
//
// The document is named by its whole key (group, operator, number, CIF year): the number
// alone is shared by other operators' documents and by the CIF years of one number, and
// they are not the user's choice. The checks and the delete run in one transaction, so a
// share another workstation records meanwhile is seen or the delete waits for it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "documents/rifiuto.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

struct ChiaveDocumento {
  std::string grupOpe;
  std::string operatore;
  std::string progrGiustificativo;
  std::string annualitaCif;
  bool operator==(const ChiaveDocumento&) const = default;
};


// Why the document may not be deleted, or nothing when it may.
std::optional<Rifiuto> MotivoRifiuto(db::Connection& c, const ChiaveDocumento& documento);

enum class EsitoEliminazione { Eliminato, Rifiutato, GiaEliminato };
struct Eliminazione {
  EsitoEliminazione esito = EsitoEliminazione::Eliminato;
  Rifiuto rifiuto;  // for Rifiutato and GiaEliminato
};

// Checks again and deletes, in one transaction; the document already gone (another
// workstation deleted it) writes nothing and says so.
Eliminazione EliminaDocumento(db::Connection& c, const ChiaveDocumento& documento);

// The row to stand on after deleting row `indice` of `righe`: the one before it, the one
// after it when it was the first, none when it was the only one.
std::optional<ChiaveDocumento> VicinoDopoEliminazione(const std::vector<ChiaveDocumento>& righe,
                                                      std::size_t indice);

extern const char* const kTitoloCancella;      // "Cancella Giustificativo"
extern const char* const kListaVuotaCancella;  // no document in the list
extern const char* const kNessunaSelezioneCancella;
extern const char* const kConfermaCancella;    // "Confermi cancellazione giustificativo ?"

}  // namespace vordan::documents
