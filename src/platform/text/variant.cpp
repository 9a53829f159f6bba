/*
 * Reads a Variant as a double: True gives -1, False 0; anything non-numeric raises 13.
 */
#include "platform/text/variant.h"

#include "platform/text/runtime_error.h"

namespace vordan {

double Variant::number() const {
  if (isBool()) return asBool() ? -1.0 : 0.0;
  if (isInteger()) return static_cast<double>(asInteger());
  if (isDouble()) return asDouble();
  raise(errors::TypeMismatch);
}

}  // namespace vordan
