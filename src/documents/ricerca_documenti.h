#pragma once
// The reads, rules and writes of the document picker of the cost-share forms, apart from
// its window: the type entries, the list queries, the search over the listed rows, the
// checks of a choice, the deletion and what a choice hands back to each caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chiamante_cerca.h"
#include "documents/rifiuto.h"
#include "platform/text/variant.h"

namespace vordan {
struct StatoCerca;
}
namespace vordan::db {
class Connection;
class Recordset;
}  // namespace vordan::db

namespace vordan::documents {

inline constexpr std::string_view kChiamanteRendicon = "RENDICON";
inline constexpr std::string_view kChiamanteRendiconR = "RENDICONR";
inline constexpr std::string_view kChiamanteRendiconCIF = "RENDICON_CIF";

// The help topic of the picker for its caller; 0 for a caller it does not know.
long argomentoAiutoCerca(std::string_view chiamante);

// --- Document types.

// "CodTipo - Descr" for every TipoGiustif row, in the order the table gives them.
std::vector<std::string> vociTipoGiustif(db::Connection& connessione);
// The code of a type entry: its first two characters, trimmed ("1 - FATTURE" gives "1").
std::string codiceTipoVoce(std::string_view voce);
// The description: what follows the first " - ", trimmed; "" when there is no " - ".
std::string descrizioneTipoVoce(std::string_view voce);
// The type entry of the operator's document; "1 - FATTURE" when there is no such document.
std::string LeggiTipoGiustificativo(db::Connection& connessione, const std::string& grupOpe,
                                    const std::string& operatore,
                                    const std::string& progrGiustificativo);

// --- Lists.

struct Interrogazione {
  std::string sql;
  std::vector<Variant> parametri;
};
// The operator's documents of one type, pool documents excluded, by number; for the
// head-office caller only indirect-cost documents already paid.
Interrogazione queryElencoTipo(std::string_view chiamante, const std::string& grupOpe,
                               const std::string& operatore, const std::string& codTipo);
// The one document just saved by the editor.
Interrogazione queryDocumentoSalvato(const std::string& grupOpe, const std::string& operatore,
                                     const std::string& progrGiustificativo);

// The columns the search tries, in order.
const std::vector<std::string>& colonneRicerca();
// Whether the value contains the searched text, without regard to case. Every character
// of the text stands for itself ("*", "%", "'" included).
bool contieneTesto(std::string_view valore, std::string_view cercato);

// --- The current row.

// A listed document's columns as the list shows them: dates dd/mm/yyyy, amounts as plain
// numbers, Null as "".
struct RigaDocumento {
  std::string grupOpe, operatore, progrGiustificativo, numFattura, descrizione, data,
      riferimento, riferimentoCodFisc, dataQuietanza, importoTotale, importoTotaleEuro,
      importoParziale, importoParzialeEuro;
};
std::string testoCampo(const Variant& valore);
RigaDocumento leggiRigaDocumento(const db::Recordset& elenco);

// Whether the operator's document is still in the database (another workstation may have
// deleted it since the list was read).
bool documentoPresente(db::Connection& connessione, const std::string& grupOpe,
                       const std::string& operatore, const std::string& progrGiustificativo);

// --- Checks.


// What the checks of a choice read of the caller's working state.
struct ContestoScelta {
  std::string grupOpe, operatore, valuta;
  long idAttivita = 0;
  std::string progrAttivita, annoInizio;
  int progrAccorp = 0;
};
// The checks of the caller on the chosen document (partner, free sub-items, remaining
// amount); the first that fails answers. The cost-share form by document has none.
std::optional<Rifiuto> verificaScelta(db::Connection& connessione, std::string_view chiamante,
                                      const RigaDocumento& riga, const ContestoScelta& contesto);

// Why the document may not be deleted: cost shares, head-office shares, or (for an
// invoice) credit notes referring to it; nothing when it may.
std::optional<Rifiuto> verificaEliminazione(db::Connection& connessione,
                                            const RigaDocumento& riga);
// Deletes the document in one transaction; answers whether a row went (false: somebody
// deleted it meanwhile).
bool eliminaDocumento(db::Connection& connessione, const RigaDocumento& riga);

// --- Hand-back.

// The values for the controls of the cost-share form by activity (with the partner) or of
// the head-office share form.
ControlliDocumentoScelto controlliDocumentoScelto(db::Connection& connessione,
                                                  const RigaDocumento& riga,
                                                  std::string_view voceTipo, bool conPartner);
// The shared variables read by the cost-share form by document.
void scriviSceltaRendiconR(StatoCerca& stato, const RigaDocumento& riga,
                           std::string_view voceTipo);

}  // namespace vordan::documents
