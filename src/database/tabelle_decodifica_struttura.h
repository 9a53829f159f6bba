#pragma once
// Structure steps of the decoding-table family, run by the structure upgrades on the
// exclusively opened database. Each runs in one transaction; errors reach the caller.
#include "platform/db/connection.h"

namespace vordan::database {

// Creates VociSpesaDirettiva (the caller knows it is missing: an existing one fails, 3010).
void CreaTabellaVociSpesaDirettiva(db::Connection& connessione);

// Creates DirettiveMultiOp when the database has no table of that name.
void CreaTabellaDirettiveMultiOp(db::Connection& connessione);

// Turns Corsi.ProgrAttivita from an Integer column into a text column at the same place,
// each number kept as its text; a column that is not Integer is left alone.
void AggiornaCampoProgrAttivita(db::Connection& connessione);

// Creates RegimeContabile with its two accounting regimes when the database has no table of
// that name; an existing table is left as it is, rows included.
void CreaTabellaRegimeContabile(db::Connection& connessione);
// The two rows of RegimeContabile.
void InserisciRegimiContabili(db::Connection& connessione);

}  // namespace vordan::database
