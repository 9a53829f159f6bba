#pragma once
// What the expense grouping view reads: the groups (macro-items) under which the chart of
// sub-items gathers its sub-items, the sub-items of one item, and the grouped sub-items
// that meet the chosen criteria. Plain reads; a database failure goes to the caller.
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

// One entry of a selector: the text shown and the key it stands for.
struct VoceElenco {
  std::string testo;
  std::string chiave;
};

// The criteria of the list, each empty when not set.
struct CriteriRaggruppamento {
  std::string voce;       // an item letter
  std::string sottoVoce;  // a sub-item number, written as decimal digits; only with `voce`
  std::string gruppo;     // a group letter
};

// The items the view offers, whatever the directive's: the empty entry, "c", "d", "e".
std::vector<std::string> VociSelezionabili();

// The groups that name an item of the chart of items: "<letter> - <item description>",
// by letter. A group letter that is no item is not offered.
std::vector<VoceElenco> GruppiSpesa(db::Connection& connessione);

// Every sub-item of the item, grouped or not, by number: "<number> - <description>",
// the key being the number.
std::vector<VoceElenco> SottoVociDellaVoce(db::Connection& connessione, const std::string& voce);

// The grouped sub-items meeting the criteria, by item and number:
// "<item> - <number> - <description> - <group>".
std::vector<std::string> SottoVociRaggruppate(db::Connection& connessione,
                                              const CriteriRaggruppamento& criteri);

}  // namespace vordan::reports
