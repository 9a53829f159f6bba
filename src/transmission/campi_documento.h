#pragma once
// What records B, E, D and F share: the document's first sixteen fields, read from the
// first columns of the writers' queries (ColonneDocumento, in this order).
#include <string>
#include <vector>

namespace vordan::db {
class Statement;
}

namespace vordan::transmission {

// The columns every document writer selects first; the remaining amounts and the lire
// columns are not written but take part in the de-duplication of the query.
inline constexpr const char* ColonneDocumento =
    "GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, NumFattura, Data,"
    " Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTot, ImponibileTotEuro, IVATot,"
    " IVATotEuro, AltriOneri, AltriOneriEuro, ImportoTotale, ImportoTotaleEuro, ImportoParziale,"
    " ImportoParzialeEuro, CodPag, AltroPag";
inline constexpr int ColonnaCodPag = 20;
inline constexpr int ColonnaAltroPag = 21;
inline constexpr int ColonneDocumentoContate = 22;

// Positions 0 to 15: the letter, the key, type, number, description, date, supplier,
// payment date, the four euro amounts and "E". A document without its date or one of its
// euro amounts stops the export with a message that names it.
std::vector<std::string> CampiDocumento(const db::Statement& riga, const char* lettera);

// The message of a document that lacks `cosa`.
std::string MessaggioDatoMancante(const std::string& grupOpe, const std::string& operatore,
                                  const std::string& progr, const std::string& cosa);
}  // namespace vordan::transmission
