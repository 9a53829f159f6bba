#pragma once
// The subtotals per item and sub-item and the yearly total of the head-office CIF shares
// (summary frame of RendiconCIFsede). Each workstation keeps its own SubTotaliQP rows:
// the rebuild deletes and writes only the rows of its workstation, the yearly total goes
// only into them, and the sums read the shares themselves, so rows that other
// workstations keep in SubTotaliQP never count a share twice.
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::cif {

struct SubTotaleSede {
  std::string CodVoceSpesa;
  int CodSottoVoceSpesa = 0;
  std::string Descrizione;     // the sub-item's, "" without a decoding row
  double SubTotaleQP = 0;      // lire
  double SubTotaleQPEuro = 0;  // euro
  double TotaleAnnualita = 0;  // the workstation's total of the year, euro
};

// Net total (euro) of the year's head-office shares: ordinary documents (type Null counts
// as ordinary) less credit notes; every operator's shares count, each once.
double TotaleAnnualitaSedeEuro(db::Connection& conn, const std::string& annualitaCIF);
// The same as the window shows it: plain Double text in the Italian format ("0" for none).
std::string CalcolaTotaleAnnualita(db::Connection& conn, const std::string& annualitaCIF);

// Rewrites `postazione`'s SubTotaliQP rows for the year: one per item and sub-item of the
// ordinary shares (lire = euro sum x 1936.27 rounded once), less the credit notes of the
// same item and sub-item (lire rounded share by share); a credit note alone on its
// sub-item makes no row. TotaleAnnualita = the sum of these rows' euro, written to these
// rows only. One transaction.
void RicalcolaSubTotaliQP(db::Connection& conn, const std::string& annualitaCIF,
                          const std::string& postazione);

// The workstation's rows with the sub-item's description, by item and sub-item.
std::vector<SubTotaleSede> LeggiSubTotaliSede(db::Connection& conn,
                                              const std::string& postazione);

// What the summary frame shows after a refresh.
struct RiepilogoSubTotaliSede {
  std::vector<SubTotaleSede> righe;  // dbGridSubTotali
  std::string totEuro;               // txt_TotEuro
  std::string totLire;               // txt_Tot: the euro box's number x 1936.27, unrounded
};
// The refresh (AggiornaSubTotali): rebuild, then read the rows and the totals.
RiepilogoSubTotaliSede AggiornaSubTotaliSede(db::Connection& conn,
                                             const std::string& annualitaCIF,
                                             const std::string& postazione);

}  // namespace vordan::cif
