#include "platform/text/c_numeric.h"

namespace vordan::text {

namespace {

constexpr locale_t kNessuno = static_cast<locale_t>(0);

// The process's locale with its numbers as in "C"; nothing when it cannot be made.
locale_t numeriC() {
  const locale_t base = duplocale(LC_GLOBAL_LOCALE);
  if (base == kNessuno) return kNessuno;
  const locale_t numeri = newlocale(LC_NUMERIC_MASK, "C", base);
  if (numeri == kNessuno) freelocale(base);
  return numeri;
}

}  // namespace

CNumericScope::CNumericScope()
    : numeric_(numeriC()), previous_(numeric_ != kNessuno ? uselocale(numeric_) : kNessuno) {}

CNumericScope::~CNumericScope() {
  if (numeric_ == kNessuno) return;
  uselocale(previous_);
  freelocale(numeric_);
}

}  // namespace vordan::text
