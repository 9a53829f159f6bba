/*
 * Keeps one process-wide hook in a function-local static. failpoint passes it the step name when a
 * hook is set.
 */
#include "platform/db/failpoint.h"

#include <utility>

namespace vordan::db {

namespace {
std::function<void(std::string_view)>& hook() {
  static std::function<void(std::string_view)> instance;
  return instance;
}
}  // namespace

void setFailHook(std::function<void(std::string_view step)> newHook) { hook() = std::move(newHook); }

void detail::failpoint(std::string_view step) {
  if (hook()) hook()(step);
}

}  // namespace vordan::db
