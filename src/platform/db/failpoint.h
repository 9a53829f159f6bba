#pragma once
// A seam for tests of the multi-step operations (table rebuild, compaction): a hook
// called at each named step; a hook that throws is a failure at that step. Steps:
// "rebuild:copied", "rebuild:dropped", "rebuild:done", "compact:exported",
// "compact:verified".
#include <functional>
#include <string_view>

namespace vordan::db {

void setFailHook(std::function<void(std::string_view step)> hook);  // {} removes it

namespace detail {
void failpoint(std::string_view step);
}

}  // namespace vordan::db
