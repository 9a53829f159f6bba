#include "shares/apri_selezion.h"

namespace vordan::shares {

std::function<void()>& ApriSelezion() {
  static std::function<void()> apri;
  return apri;
}

}  // namespace vordan::shares
