#include "transmission/chiave_export.h"

#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::transmission {

long NumeroOperatore(const std::string& operatore) {
  return static_cast<long>(text::Round(text::CDbl(Variant(operatore))));
}

}  // namespace vordan::transmission
