#pragma once
// The requests that read and write the operator's CIF choice in the administration's
// central archive. Each posts one request through the requesting window's transfer control,
// waits for its end, classifies the reply and answers a value derived from it (or writes it
// to a file and answers what that file's loader answers). They decide nothing about the
// choice: the start-up alignment, the first choice and the change of the choice do.
//
// The three windows that send them (Main, Selezion, TipoScaricoPratica) each hand over
// their own transfer control, identity page and reply buffer; the window also selects the
// variant of a request that the windows send differently (mostly the developer's test
// servers under the command line "DEBUG" or "TEST").
#include <functional>
#include <string>
#include <string_view>

namespace vordan {

namespace transfer {
class TransferControl;
}
class PaginaIdentita;
struct StatoRichiesta;

namespace cif {

enum class FinestraCif { Main, Selezion, TipoScaricoPratica };

// What a request uses of its window.
struct FinestraRichiesta {
  FinestraCif finestra;
  transfer::TransferControl& Inet;
  PaginaIdentita& WebBrowser1;
  StatoRichiesta& risposta;  // the window's reply buffer, completion flag and error code
};

// THE FAILURE VALUE of every request that answers text: "Errore". It means that the central
// archive could not be read (transfer error, error page, error text, or a reply whose code
// is none of the expected ones). It is never a choice: a caller tests it with
// LetturaCifFallita before anything else and must not store it into ForfaitCIF, keep it as
// gSceltaForfaitOperatore / gSceltaForfaitPratica, or compare it as a code. The codes a
// good read gives are "S", "N", "X" (operator) and "S", "N", "" or "X" (dossier), none of
// which can be mistaken for it.
inline constexpr std::string_view ErroreLetturaCif = "Errore";
inline bool LetturaCifFallita(std::string_view risultato) { return risultato == ErroreLetturaCif; }

// Test token of the developer's direct posts to the test servers.
inline constexpr std::string_view TokenProva = "7306195248";

// The operator's central flag: "S", "N", "X" or "Errore".
std::string LeggiFlagSceltaCIFCentrale(FinestraRichiesta& f);
// Writes the operator's flag ("S" or "N") and reads it back: true when written and read.
// Without an identity token nothing is sent ("Autenticazione non riuscita").
bool ScriviFlagSceltaCIF(FinestraRichiesta& f, const std::string& flag);

// A dossier's central choice: "S" (from F), "N" (from R), for X "" in Main and "X" in
// Selezion; "Errore" otherwise.
std::string LeggiSceltaCIFPratica(FinestraRichiesta& f, const std::string& pratica);
// Writes a dossier's choice ("F" or "R") and reads it back: true when the archive then
// answers a choice (false also when it answers "X").
bool ScriviSceltaCIFPratica(FinestraRichiesta& f, const std::string& pratica,
                            const std::string& scelta);

// The loader of the file a download request has just written; its answer becomes the
// request's answer.
using CaricatoreFileCif = std::function<bool()>;

// SceltaCifPratiche.txt, VerificaCifPratiche.txt, VariazioneCifPratiche.txt of the program
// folder: each written whole (reply and one CR LF) then loaded; false on any failure, and
// the loader is then not called. The list of a change's dossiers holds at least one record:
// a reply without "#" is refused before its file is written.
bool LeggiSceltaCIFConvenzioni(FinestraRichiesta& f, const CaricatoreFileCif& carica);
bool ScaricaVerificaCifPratiche(FinestraRichiesta& f, const CaricatoreFileCif& carica);
bool ScaricaVariazioneCifPratiche(FinestraRichiesta& f, const std::string& dataInizioMinima,
                                  const std::string& annoGestioneMax,
                                  const CaricatoreFileCif& carica);

// The dossiers that block the flat rate: the reply unchanged, or "Errore".
std::string LeggiElencoPraticheSceltaCIFstato40(FinestraRichiesta& f);
// The most recent management year (4 characters) or "Errore".
std::string LeggiAnnoGestioneMax(FinestraRichiesta& f);
// The earliest activity start of the year ("dd/mm/yyyy") or "Errore".
std::string LeggiDataInizioMinima(FinestraRichiesta& f, const std::string& anno);
// Lists of dossiers, the reply without its CR LF pairs, or "Errore".
std::string LeggiPraticheA40AnnoMax(FinestraRichiesta& f, const std::string& anno);
std::string LeggiPraticheNonA40AnnoPrec(FinestraRichiesta& f, const std::string& anno,
                                        const std::string& data);

// The direct write of the choice ("S" or "N") for the convention's dossiers from `datamin`
// of year `anno`.
bool ScriviSceltaCIFConvenzioni(FinestraRichiesta& f, const std::string& datamin,
                                const std::string& anno, const std::string& scelta);

}  // namespace cif
}  // namespace vordan
