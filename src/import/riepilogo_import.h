#pragma once
// The import log's header and closing blocks, the log shown to the user, and the closing of
// a run with its summary and the offer to undo the whole import (the safety copy put back).
//
// The log is a Windows-1252 text with CR LF. Its header is written in one replacement of the
// file; every later block is appended through ScriviRigaFileLog. Dates and times: the
// Italian long date "lunedì 03 marzo - 2025" and "hh:nn:ss".
#include <string>

namespace vordan {
struct ErroreIntercettato;
}

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Sets ctx.NomeFileLog (the import file's name up to its last ".", then ".log") and
// ctx.PercorsoFileLog: beside the import file when its folder lies on the file system of
// `cartellaProgramma` (the program folder, trailing "/"), else in the program folder. A name
// without "." takes ".log" after the whole name; a log path that would be the import file
// itself (an import file named *.log) takes ".log" after the whole name, so the import
// file is never replaced by its log. When ctx.NomeFileImport is empty (no such file) the
// name part of ctx.PercorsoFileImport is used.
void CalcolaPercorsoFileLog(ContestoImport& ctx, const std::string& cartellaProgramma);

// Computes the log's place, asks (ctx.gFermaSuErrore on) or not, and creates or replaces the
// log with its header. False when the user declines (nothing written) or when the log
// cannot be written ("ApriFileLog - " number - description, title "File di log."): the
// run must not go on without its log.
bool ApriFileLog(ContestoImport& ctx, const std::string& cartellaProgramma);

// The counters block, appended.
void ChiudiFileLog(const ContestoImport& ctx);
// The failure block of an import into an empty database, appended.
void ChiudiFileLog_PF_BAD(const ContestoImport& ctx);

// Shows the text file in the program's viewer and returns when the user has closed it. A
// failure is reported ("VisLog - ", title "IMPORTAZIONE DATI ESTERNI") and the caller goes on.
void VisLog(const std::string& percorso);

// Sets the run's counters to zero (the negative head-office shares and the payment types
// excepted, as a run that fails into an empty database reports them).
void AzzeraContatoriImport(ContestoImport& ctx);

// The closing of an ordinary run, `esito` the summary's title ("Importazione terminata." or
// "Importazione fallita"). Blocked by the user: the cancellation block, a notice, the
// restore. Unexpected error: a notice, the restore. Otherwise the summary (OK shows the
// log), the payment-type count, and when rows were rejected the undo question (Yes
// restores). The restore puts <percorsoDB>_IMPORT back and reopens `connessione`; after an
// unexpected error its outcome is also written to the log.
void MessaggioChiusura(ContestoImport& ctx, db::Connection& connessione, const std::string& percorsoDB,
                       const std::string& esito);

// The closing of a failed import into an empty database: counters to zero, the failure
// block, the log shown, the restore with its notice; the restore's outcome also goes to the
// log when `registraAnnullamento` (a run that failed unexpectedly).
void MessaggioChiusura_PF_BAD(ContestoImport& ctx, db::Connection& connessione,
                              const std::string& percorsoDB, bool registraAnnullamento = false);

// An unexpected failure of a run, in the log: "Errore imprevisto: " step - number -
// description, then the operation number at work. A log that cannot take it is left alone.
void ScriviErroreImprevisto(const ContestoImport& ctx, const std::string& passo, const ErroreIntercettato& errore);

}  // namespace vordan::import
