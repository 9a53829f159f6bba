#pragma once
// The two variation reports of a dossier download, in the program folder:
// VariazioniPartner<dossier>.txt lists the documents whose cost shares still use a partner
// the administration no longer sends for that activity; VariazioniDeleghe<dossier>.txt
// the delegated cost shares whose sub-item is no longer delegable. A report is the heading,
// an empty line and one line per row (fields joined by " - "); the file holds it followed
// by CR LF, and is removed when there is nothing to report.
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// The partner report of `numPratica` ("" covers every dossier, in VariazioniPartner.txt).
// Before the first download (no CorsiPartnerDaControllare) it answers "" and touches no
// file. Otherwise it first re-checks every recorded pair in a transaction of its own (the
// documents corrected meanwhile drop out), then lists, writes or removes the file and
// answers the list. A failure is reported with "Errore" and its number: a failed re-check
// lets the listing go on, a failed listing answers "" and leaves the old file, a file that
// cannot be written still lets the list be answered.
std::string ScriviVariazioniPartner(db::Connection& connessione,
                                    const std::filesystem::path& cartella,
                                    const std::string& numPratica);

// The delegation report of `numPratica`, written or removed as above; failures as above.
std::string ScriviVariazioniDeleghe(db::Connection& connessione,
                                    const std::filesystem::path& cartella,
                                    const std::string& numPratica);

// The report file names: the dossier number with "\" and "/" made "-".
std::string NomeReportVariazioniPartner(const std::string& numPratica);
std::string NomeReportVariazioniDeleghe(const std::string& numPratica);

// The lists alone, read in the caller's transaction ("" when there is no row); failures
// raise.
std::string TestoVariazioniPartner(db::Connection& connessione, const std::string& numPratica);
std::string TestoVariazioniDeleghe(db::Connection& connessione, const std::string& numPratica);

// The report file `nome` of `cartella` (an older one found without regard to case)
// replaced by `testo` and CR LF, or removed when `testo` is empty. Failures raise.
void ScriviFileVariazioni(const std::filesystem::path& cartella, const std::string& nome,
                          const std::string& testo);

// The dossier's delegated cost shares (GiustifCorsi, ?1 the dossier number) whose activity,
// item and sub-item CorsiVociDelega no longer holds: the rows of the delegation report and
// the shares the delegation control turns into ordinary ones.
inline constexpr std::string_view CondizioneQuoteSenzaDelega =
    "GiustifCorsi.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1) "
    "AND GiustifCorsi.QPdelegata = 'S' "
    "AND NOT EXISTS (SELECT 1 FROM CorsiVociDelega v "
    "WHERE v.IdAttivita = GiustifCorsi.IdAttivita "
    "AND v.CodVoceSpesa = GiustifCorsi.CodVoceSpesa "
    "AND v.CodSottoVoceSpesa = GiustifCorsi.CodSottoVoceSpesa)";

}  // namespace vordan::dossiers
