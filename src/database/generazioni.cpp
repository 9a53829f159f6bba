#include "database/generazioni.h"

#include "database/generazioni_gruppi.h"
#include "database/queries.h"

namespace vordan::database {

const std::vector<SegnoStruttura>& segniStruttura() {
  static const std::vector<SegnoStruttura> segni = [] {
    std::vector<SegnoStruttura> tutti;
    for (auto gruppo : {segniStruttura260_310, segniStruttura310_334, segniStruttura34xCUP}) {
      std::vector<SegnoStruttura> parte = gruppo();
      tutti.insert(tutti.end(), parte.begin(), parte.end());
    }
    return tutti;
  }();
  return segni;
}

std::string TestoQueryDopo(std::string_view nome, PassoStruttura) { return query(nome).sql; }

}  // namespace vordan::database
