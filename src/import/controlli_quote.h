#pragma once
// The checks of the staged cost shares (GiustifCorsi_PROVVI, records C) before their
// commit, in this order: the share refers to a document the database holds under the
// file's own key and to an operator whose activities it holds; then each share is tied to
// its activity and document (IDAttivita and ProgrGiustificativo_VD written into the row)
// and its codes and amount are checked against what is still available. Each walks the
// rows still unrejected (controllo_appoggio.h); false when the user blocked the import,
// or after an unexpected failure.
#include <functional>
#include <memory>
#include <string>

namespace vordan::db {
class Connection;
}  // namespace vordan::db

namespace vordan::import {

struct ContestoImport;
class RigaInControllo;
class CopiaIndicizzata;
struct OpzioniControllo;

// The number of the CIF pool pseudo-document: its shares follow rules of their own.
inline constexpr const char* DocumentoPoolCIF = "000000";

// The key of a staged share shown in the prompt: file group, operator and document, the
// activity id, item and sub-item, joined by " - " (a Null value adds nothing).
std::string ChiaveQuotaImport(const RigaInControllo& riga);

// The walk of the share checks named `nome`: the prompt shows ChiaveQuotaImport, and
// only the columns `tutte` name are read (with `tutte` false, those the first check reads).
OpzioniControllo OpzioniQuote(const char* nome, bool tutte);

// The documents as imports committed them, for the look-up of a staged share's document by
// the key its file gave it (GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT, indexed in
// that order; ProgrGiustificativo copied too): a copy of ElencoGiustif, which has no index
// on that key. It holds only the documents whose file number is that of some staged share
// (without regard to case, as the look-ups compare it), so it costs what the file names
// rather than what the database holds.
std::unique_ptr<CopiaIndicizzata> DocumentiDelFile(db::Connection& connessione);

// Shares of a document not committed under the file's key: "ProgrGiust_UT - Giustificativo
// non presente."; shares of an operator without activities in Corsi: "IDAttivita - Quota
// parte su corso non presente.". Shares of the CIF pool are not looked at.
bool Controlla_Dati_In_Appoggio_QQPP1(ContestoImport& ctx, db::Connection& connessione);
// The same with the copy of the documents made by the caller (DocumentiDelFile).
bool Controlla_Dati_In_Appoggio_QQPP1(ContestoImport& ctx, db::Connection& connessione,
                                      const CopiaIndicizzata& documenti);

// Ordinary shares: not negative, codes of the file's directive and year, activity and
// document found (their ids written into the row), amount within the document's
// remaining amount (plus the share it replaces) and not below what was already
// recognised. CIF pool shares: activity found, the activity's CIF item, a credible
// annuality, amount within the pool of that year (recomputed first). Then every activity
// that may not carry CIF has all its staged CIF pool shares refused.
bool Controlla_Dati_In_Appoggio_QQPP2(ContestoImport& ctx, db::Connection& connessione);
bool Controlla_Dati_In_Appoggio_QQPP2(ContestoImport& ctx, db::Connection& connessione,
                                      const CopiaIndicizzata& documenti);

// Both checks one after the other, as the import runs them, `traIDue` (when set) run
// between them; false as soon as one is. The copy of the documents is made once for both:
// the first check writes only the staged rows, so the second would copy the same
// documents again. A failure to make it is reported under the first check's name.
bool Controlla_Dati_In_Appoggio_QQPP1e2(ContestoImport& ctx, db::Connection& connessione,
                                        const std::function<void()>& traIDue = {});

}  // namespace vordan::import
