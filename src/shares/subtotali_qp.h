#pragma once
// The subtotals of an activity's cost shares per item and sub-item, kept in SubTotaliQP
// rows of one workstation: each workstation deletes and rebuilds only its own rows, so two
// workstations showing different activities never touch each other's totals. A credit
// note's share (TipoGiustif 4) counts negatively. Plain functions on a connection, so the
// form's grids and the tests see the same numbers.
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

struct SubTotaleQP {
  std::string CodVoceSpesa;
  int CodSottoVoceSpesa = 0;
  std::string Descrizione;  // the sub-item's, "" without a decoding row
  double SubTotaleQP = 0;      // lire
  double SubTotaleQPEuro = 0;  // euro
};

// Deletes the workstation's rows and writes one per item and sub-item of the activity's
// non-credit-note shares: euro = their sum less the credit notes of the same item and
// sub-item; lire = the euro sum converted and rounded to units, less the credit notes'
// stored lire. A credit note alone on its sub-item makes no row. One transaction.
void RicostruisciSubTotali(db::Connection& connessione, long IdAttivita,
                           const std::string& postazione);

// The workstation's rows with the sub-item's description, by item and sub-item.
std::vector<SubTotaleQP> LeggiSubTotali(db::Connection& connessione,
                                        const std::string& postazione);

// The activity's net total in euro (credit notes less), and in lire rounded to 2 decimals.
double SommaQuoteAttivitaEuro(db::Connection& connessione, long IdAttivita);
double SommaQuoteAttivitaLire(db::Connection& connessione, long IdAttivita);

}  // namespace vordan::shares
