#pragma once
// The structure steps from the directive columns to the CUP data of the activities: the
// directive, sub-item and partner steps (with the null fill that closes the partner step),
// the CIF-choice tables (3.5.1), the installation version (3.5.3), the admissibility of
// documents (3.5.5), the path and certification of activities (3.5.6) and the CUP columns.
// They work on the exclusively opened connection their caller gives them.

namespace vordan::db { class Connection; }

namespace vordan::database {

// Each step runs in one transaction and answers false when it failed: its message has been
// given and the database is as it was, so the next start runs it again.
bool AggiornaStrutturaDirettiva(db::Connection& connessione);
bool AggiornaStrutturaSottoVoci(db::Connection& connessione);
bool AggiornaStrutturaPartnerDelega(db::Connection& connessione);
bool AggiornaStrutturaDB351(db::Connection& connessione);
bool AggiornaStrutturaDB353(db::Connection& connessione);
bool AggiornaStrutturaDB355(db::Connection& connessione);
bool AggiornaStrutturaDB356(db::Connection& connessione);
bool AggiornaStrutturaCorsiCUP(db::Connection& connessione);

// The pieces of the steps; they trap nothing (errors reach the step).
// Documents without a partner fiscal code get empty partner texts; cost shares without a
// delegation flag get 'N'.
void AggiornaValoriNull345(db::Connection& connessione);
// GiustifCorsiAssoc dropped and made again empty, then its stored query.
void CreaTabellaGiustifCorsiAssoc(db::Connection& connessione);
// Each creates its table when the database has none of that name (any letter case).
void CreaTabellaCorsiPartner(db::Connection& connessione);
void CreaTabellaCorsiVociDelega(db::Connection& connessione);
void CreaTabellaConvenzioneSceltaCIF(db::Connection& connessione);
void CreaTabellaVariazioneSceltaCIF(db::Connection& connessione);
void CreaTabellaPraticheATS(db::Connection& connessione);

}  // namespace vordan::database
