#include "platform/db/unordered_rows.h"

#include <cstdlib>
#include <string_view>

namespace vordan::db::detail {

bool unorderedRowsReversed() {
  static const bool reversed = [] {
    const char* value = std::getenv("VORDAN_ORDINE_INVERSO");
    return value && std::string_view(value) == "1";
  }();
  return reversed;
}

}  // namespace vordan::db::detail
