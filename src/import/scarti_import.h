#pragma once
// The rejected-row writers: after the commit of a record kind, each lists in the import log
// the staged rows of its table that carry an error, and counts them in its kind's rejected
// counter. Rows whose error is "Riga vuota." (an empty line of the file) are neither
// written nor counted. Each line: "Num Riga/(-posizione):" NUM_RIGA "/ - " ERRORE.
//
// Every writer sets its counter afresh, adds 1 to ctx.NumOperazione for every staged row
// with an error it examines (written or not), shows its name in ctx.PassoCorrente and
// repaints through ctx.Ridisegna. A failure (the log or the table) is raised to the caller;
// lines written before it stay, and the counter keeps the rows counted so far.
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// ElencoGiustif_PROVVI. `tipo` "N" (records B) sets NumGiustScartati, "S" (records E)
// NumGiustCIFScartati; any other kind writes the lines and moves no counter.
void Scrivi_File_Log_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                    std::string_view tipo);
// NoteAccredito_PROVVI: NumNoteAccScartati (records D), NumNoteAccCIFScartati (records F).
void Scrivi_File_Log_NoteAccredito(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_NoteAccredito_CIF(ContestoImport& ctx, db::Connection& connessione);
// GiustifCorsi_PROVVI: NumQQPPScartati (records C).
void Scrivi_File_Log_QQPP(ContestoImport& ctx, db::Connection& connessione);
// GiustifSede_PROVVI: NumCIFSedeScartati (records G), NumCIFSedeNegScartati (records H).
void Scrivi_File_Log_cifSEDE(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_cifSEDEnegativi(ContestoImport& ctx, db::Connection& connessione);

// The single-row variants, which no step of the import runs: they read the import file
// (ctx.PercorsoFileImport) line by line and look up, for each line, the staged row with an
// error whose NUM_RIGA is the line's position (from 1). A row whose error is not
// "Riga vuota." is counted and gets the same log line, followed by a second line holding
// the file's line, trimmed. Each sets and moves its writer's counter, and shows its own
// name and advances ctx.NumOperazione after every line of the file.
void Scrivi_File_Log_Giustificativi_PerRiga(ContestoImport& ctx, db::Connection& connessione,
                                            std::string_view tipo);
void Scrivi_File_Log_NoteAccredito_PerRiga(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_NoteAccredito_CIF_PerRiga(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_QQPP_PerRiga(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_cifSEDE_PerRiga(ContestoImport& ctx, db::Connection& connessione);
void Scrivi_File_Log_cifSEDEnegativi_PerRiga(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
