#pragma once
// The structure steps of 3.1.0 (the stamped-document and recognised-amount columns, the
// head-office share tables and the summary queries), 3.2.0 (the CIF year in the keys of
// documents and shares, the accounting regime, the client companies), 3.3.0 and 3.3.4 (the
// dossier locks of the cost shares) and 3.3.2 (the wider programme codes).
//
// Each step runs in one transaction on the exclusively opened database and takes every
// definition it creates from the current schema. A step answers false when it failed: its
// message has been given and the database is as it was, so the next start runs it again.
// A step finds for itself what is already there (a column, table or query present is left
// as it is), so it completes a database that an earlier version left half done; only the
// column the ladder probes for 3.2.0 (Operatore.RegimeContabile) is refused when present.
#include <functional>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::database {

// 3.1.0: ElencoGiustif.DocumentoVidimato, the recognised amounts of GiustifCorsi and the
// totals of SommaVociCorsi, with the generations of QryTipoGiustificativi, QryRiepilogo and
// QryRiepilogoR that show them.
bool AggiungiCampiDB310(db::Connection& connessione);

// 3.1.0: the head-office shares GiustifSede (filled from the paid CIF documents when the
// CIF item is known, see the .cpp) and their staging table GiustifSede_PROVVI, when
// missing; QryRiepilogoCIFSede when missing; the texts of QryRiepilogo and QryRiepilogoR.
bool CreaQueryDB310(db::Connection& connessione);

// Asks the operator's accounting regime; answers "S" or "F".
using DomandaRegimeContabile = std::function<std::string()>;

// 3.2.0. The CIF pool document "000000" and its cost shares get the year 2005 (the pool
// becomes "Insieme dei C.I.F. 2005"), every other document and share "9999", every
// head-office share 2005; staging rows keep Null. The table RegimeContabile is created
// (when missing) in the same transaction. The accounting regime is left to the caller.
// On a failure: the error number, " - " and its description, OK, no title of its own.
bool AggiornaStrutturaDB320(db::Connection& connessione);

// The same, with the accounting regime: when the database has an operator, the regime
// `chiediRegime` answers is stored in every Operatore row, inside the step's transaction,
// and then in gRegimeContabile. Structure and regime are kept only together, so a program
// that ends while the question is open leaves the step to run again at the next start
// rather than a 3.2.0 database without a regime.
bool AggiornaStrutturaDB320ConRegime(db::Connection& connessione,
                                     const DomandaRegimeContabile& chiediRegime);

// 3.3.0: GiustifCorsi.RevisoreRichiesto, "" in every existing share.
bool AggiornaStrutturaDB330(db::Connection& connessione);

// 3.3.2: CodAsse, CodMisura, CodAzione of Corsi, Asse, Misura and Azione from 2 to 10
// characters (a column of another size is left as it is), every value kept; the index
// CorsiCodObiet of Corsi dropped; keys of Asse, Misura, Azione and their relations with
// Corsi as the current schema has them.
bool AggiornaStrutturaDB332(db::Connection& connessione);

// 3.3.4: GiustifCorsi.ConsuntivoStampato, "" in every existing share.
bool AggiornaStrutturaDB334(db::Connection& connessione);

}  // namespace vordan::database
