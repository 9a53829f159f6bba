#pragma once
// The partners of a downloaded dossier: CorsiPartner.txt (activity, fiscal code, name) is
// brought into CorsiPartner, new partners added and names refreshed; the dossier's
// partners the file no longer sends are recorded in CorsiPartnerDaControllare and removed
// (from CorsiPartner and from the documents carrying them) as soon as no cost share on
// their activity belongs to a document that carries them. What stays is listed in the
// report VariazioniPartner<dossier>.txt and shown to the user.
//
// The steps take the connection and run inside the caller's transaction; the control runs
// them all in one.
#include <filesystem>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

struct RigaScaricata;

// The partner control of a download, with `cartella` the program folder (CorsiPartner.txt
// found there without regard to case, CAR, the report). The file is read and checked
// whole first: a missing file, or a line refused (missing fields, a fiscal code over 16
// or a name over 80 characters, an activity that is not a number), is reported with
// "Errore" and its line, and nothing else happens: no table changes, no partner is
// removed, and a refused file goes to CAR/CorsiPartner.bad. A file that loads is applied
// in one transaction (all the steps below, then the re-check of every recorded pair) and
// moved to CAR/CorsiPartner.car; then the report is written and, when it lists documents,
// the user is told under "Controllo Variazioni Partner". True when the file was loaded.
bool ControllaVariazioniPartner(db::Connection& connessione, const std::filesystem::path& cartella,
                                const std::string& numPratica);

// TempCorsiPartnerNew (created when missing) emptied and filled with the file's pairs, a
// repeated pair once with its last name. A value the columns refuse raises, the line
// named.
void CaricaTempCorsiPartner(db::Connection& connessione, const std::vector<RigaScaricata>& righe);

// Every pair of TempCorsiPartnerNew added to CorsiPartner or its name refreshed; nothing
// removed.
void AggiornaCorsiPartner(db::Connection& connessione);

// CorsiPartnerDaControllare (created when missing) takes the dossier's pairs of
// CorsiPartner that TempCorsiPartnerNew does not hold; pairs it holds again leave it (the
// administration sends them again, so they are no longer withdrawn).
void InserisciPartnerDaControllare(db::Connection& connessione, const std::string& numPratica);

// The recorded pairs of the dossier's activities (every recorded pair when `numPratica`
// is empty) that no cost share on their activity uses through a document carrying the
// partner are removed from CorsiPartner and CorsiPartnerDaControllare; then every
// document whose partner is no longer registered on any activity loses it.
void VerificaPartnerDaControllare(db::Connection& connessione, const std::string& numPratica);

// The closing steps of the check, in the order it runs them.
void CancellaPartnerDaCancellare(db::Connection& connessione);
void AzzeraPartnerDocumenti(db::Connection& connessione);
void SvuotaPartnerDaCancellare(db::Connection& connessione);

}  // namespace vordan::dossiers
