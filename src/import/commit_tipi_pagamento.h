#pragma once
// The payment types of an import file (records T): each rewrites CodPag and AltroPag of
// the document an earlier import created, found by the number it had in its file.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Every staged T row without an error text, in file order, sets the payment of the
// documents whose ProgrGiustificativo_UT is its number (a Null AltroPag as ""); one
// transaction. ctx.NumTipoPagAcquisiti counts the rows applied.
void Carica_Dati_su_Definitivo_GiustificativiTipoPag(ContestoImport& ctx, db::Connection& connessione);

// Stages the file's T records and applies them; the staging's answer does not stop the
// commit, which applies whatever rows passed.
void CaricaTipoPagamento(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
