#pragma once
// The 2.6.0 structure check and repair, the 3.1.0 table step, and the structure verifier the
// SERVER runs at every start. They work on the exclusively opened structure connection the
// caller gives them. Each step runs in one transaction: a step that fails leaves the database
// as it was, gives its message and answers false, so the next start runs it again.
#include <functional>
#include <string_view>

namespace vordan::db { class Connection; }

namespace vordan::database {

// The credit-note check the 3.1.0 step runs after creating the head-office tables; it may
// delete rows through the connection, or end the program (which undoes the whole step).
using ControlloNoteAccredito = std::function<void(db::Connection&)>;

// True when the database has the 2.6.0 structure: the first twenty pieces of the verifier.
bool VerificaStrutturaDB260(db::Connection& connessione);
// Probes the same twenty pieces and rebuilds each one found missing. False when it failed
// (its message given; the database as it was). Engine errors reach the caller.
bool AggiornaStrutturaDB260(db::Connection& connessione);
// The 3.1.0 step: when GiustifSede is missing, the base tables, the staging tables, the 3.1.0
// queries and the credit-note check; then always the per-workstation subtotals and the 3.1.0
// columns. Committed, the database file is compacted and the connection opened again.
bool AggiornaStrutturaDB310(db::Connection& connessione,
                            const ControlloNoteAccredito& controlloNoteAccredito = {});
// The verifier of every start on the SERVER: all twenty-four pieces, each one missing rebuilt
// by the step that makes it. False when a repair failed (as AggiornaStrutturaDB260).
bool VerificaStrutturaDB(db::Connection& connessione);

// --- The steps the probes repair with (each inside its caller's transaction).

// Payment modes, the multi-operator directives, the activity number as text and the
// site-activity relation. Engine errors reach the caller.
void AggiornaTabelleDB260(db::Connection& connessione);
// Creates ModPag with its two document columns when no table of that name exists. True when
// ModPag exists at the end.
bool CreaTabellaModPag(db::Connection& connessione);
// The relation between sites and activities, and the queries that must keep every activity
// whether or not its site is known.
void VerificaComponentiCorsi(db::Connection& connessione);
// The import staging tables, VociSpesaDirettiva, SommaVociCorsi, the import and credit-note
// columns of ElencoGiustif, the wider sub-item description, lower-case item letters in the
// cost shares. False after its message when it failed (what it did undone).
bool CreaTabelleAppoggioDB260(db::Connection& connessione);
// The per-workstation subtotals and the head-office counter, with the two queries that show
// them.
void AggiungiPostazioneDB310(db::Connection& connessione);
// Empties SubTotaliQP and, unless it has IdPostazione already, adds it and keys the table on
// item, sub-item and workstation.
void RicreaSubTotaliQP(db::Connection& connessione);
// Adds the counter GiustifSede.Contatore when missing; the existing rows are numbered.
void AggiungiContatoreGiustifSede(db::Connection& connessione);

// Whether the table or stored query `tabella` of `connessione` shows the column `campo`
// (names compared without regard to case); "1" asks only whether it exists. A failure of the
// engine is raised, never answered as "missing".
bool EsisteCampoIn(db::Connection& connessione, std::string_view campo, std::string_view tabella);

}  // namespace vordan::database
