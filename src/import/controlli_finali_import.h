#pragma once
// The guards of the import into an empty database: before it, whether the database is
// really empty of documents; after it, the consistency checks of the whole result. The
// first check that finds an anomaly tells the user, writes its text into the import log
// between two lines of asterisks and answers false; the run then fails and puts the
// safety copy back. The checks read whole tables and write nothing; a database error
// reaches the caller, never passing as a check that found nothing.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// True when ElencoGiustif holds no document but the "000000" ones (every operator, every
// CIF year).
bool VerificaBaseDatiVuota(db::Connection& connessione);

// Reads the CIF item of the file's directive and year into ctx.gVoceSpesaCIFImport, then
// runs the checks below in order and stops at the first that fails. True when all passed.
bool ControllaCoerenzaDatiImportati(ContestoImport& ctx, db::Connection& connessione);

// The checks, each true when it found nothing; only the driver above runs them.
bool ControllaDisponibilitaGiustificativi(ContestoImport& ctx, db::Connection& connessione);
bool ControllaAnnualitaQuoteCIF(ContestoImport& ctx, db::Connection& connessione);
bool ControllaVociQuoteParte(ContestoImport& ctx, db::Connection& connessione);
bool ControllaQuietanzaQuoteSede(ContestoImport& ctx, db::Connection& connessione);
bool ControllaVociQuoteSede(ContestoImport& ctx, db::Connection& connessione);
bool ControllaVociPianoDeiConti(ContestoImport& ctx, db::Connection& connessione);
bool ControllaModalitaCIF(ContestoImport& ctx, db::Connection& connessione);
bool ControllaPartnerQuoteParte(ContestoImport& ctx, db::Connection& connessione);
bool ControllaVociDelegabili(ContestoImport& ctx, db::Connection& connessione);
bool ControllaPartnerNoteAccredito(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
