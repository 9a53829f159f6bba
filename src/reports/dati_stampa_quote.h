#pragma once
// The work tables the draft statements read: the per-activity, per-item totals of
// SommaVociCorsi, and for directives that group their sub-items into macro-items the
// grouped copy of the dossier's shares (GiustifCorsiAssoc) with the chart of sub-items
// (SottoVociSpesa) swapped for its grouped form while the print runs.
//
// Every routine works on the connection it is given (the exclusive handle the print
// window holds) and writes in one transaction: a failure leaves the tables as they were.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

// Which shares the statements print: all declared ones, or only those of paid documents.
enum class ModoStampa { Tutti, Quietanzati };

// Rebuilds SommaVociCorsi for every dossier: per activity and item, the shares of ordinary
// documents less the credit notes of dossier `numPratica`, the CIF rows of the pseudo-
// document "000000", the activity totals and the CIF recognised amounts on the indirect-cost
// row ('e').
void CaricaSommaVociCorsi(db::Connection& base, ModoStampa modo, const std::string& numPratica);
// The same from the grouped copy (QryRiepilogoAssoc, GiustifCorsiAssoc), where the CIF
// recognised amounts go on the 'l' row and the totals of the direct costs on the 'e' and
// 'q' rows; under "DEBUG" the developer's notes on the 'l' row, three per activity with CIF.
void CaricaSommaVociCorsiAssoc(db::Connection& base, ModoStampa modo,
                               const std::string& numPratica);

// Whether the working directive and year group some of their sub-items into macro-items: a
// sub-item of one of the directive's items whose AssocVoceSpesa is the code of an expense
// item, letter for letter (an empty text, Null or any other value groups nothing).
bool DirettivaConSottoVociAssociate(db::Connection& base, int codDiret, const std::string& annGest);

// Whether SottoVociSpesa holds its grouped form (a sub-item filed under its own macro-item:
// the mark an interrupted grouped print leaves).
bool SottoVociSpesaRaggruppate(db::Connection& base);

// Prepares the grouped print of dossier `numPratica`: the backup of the chart (once), this
// workstation's subtotal rows dropped, SottoVociSpesaAssoc (the grouped sub-items under
// their macro-items) and GiustifCorsiAssoc (the shares under their sub-item's macro-item,
// the empty text without one) rebuilt, the chart saved afresh into SottoVociSpesaOriginale
// (only while it is not in its grouped form; a grouped chart is first put back from the
// saved copy), then the grouped chart put in its place, one row per macro-item and number
// (the first by item when two sub-items meet there). Under "DEBUG" a developer's note
// comes before the copy. Answers whether the chart was swapped: false when no saved copy
// exists to put it back from, and then SottoVociSpesa is left untouched. One transaction:
// a failure leaves every table as it was.
bool PreparaTabelleAssoc(db::Connection& base, const std::string& numPratica,
                         const std::string& postazione);

// Puts the saved chart back into SottoVociSpesa, row for row (row numbers included); does
// nothing without a saved copy.
void RipristinaSottoVociSpesa(db::Connection& base);

}  // namespace vordan::reports
