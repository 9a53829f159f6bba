/*
 * Builds the structure marks once into function-local statics. The table marks come from the three
 * step groups and the look-up indexes. The stored-query marks are then worked out from those and
 * appended after them.
 */
#include "database/generazioni.h"

#include "database/generazioni_gruppi.h"
#include "database/generazioni_query.h"
#include "database/indici_ricerca.h"

namespace vordan::database {

const std::vector<SegnoStruttura>& segniTabelle() {
  static const std::vector<SegnoStruttura> segni = [] {
    std::vector<SegnoStruttura> tutti;
    for (auto gruppo : {segniStruttura260_310, segniStruttura310_334, segniStruttura34xCUP,
                        segniIndiciRicerca}) {
      std::vector<SegnoStruttura> parte = gruppo();
      tutti.insert(tutti.end(), parte.begin(), parte.end());
    }
    return tutti;
  }();
  return segni;
}

const std::vector<SegnoStruttura>& segniStruttura() {
  static const std::vector<SegnoStruttura> segni = [] {
    // Query marks are derived from the table marks, so segniTabelle must already hold every table,
    // column and index mark.
    std::vector<SegnoStruttura> tutti = segniTabelle();
    std::vector<SegnoStruttura> query = segniQuery(tutti);
    tutti.insert(tutti.end(), query.begin(), query.end());
    return tutti;
  }();
  return segni;
}

std::string TestoQueryDopo(std::string_view nome, PassoStruttura passo) {
  // Throws as QueryDopo does: out_of_range for a query that is unknown, or not yet present after
  // passo.
  return QueryDopo(nome, passo).sql;
}

}  // namespace vordan::database
