#pragma once
// A wider page cache for work that rewrites whole tables (the structure steps, a
// compaction). Every page of the file is decrypted when read and encrypted when written;
// with the default cache the pages of a large table are spilled to the file in the middle
// of the transaction and read back, paying both again each time. Within the scope the
// connection may keep up to `kibibytes` of pages in memory; the size it had comes back at
// the end of the scope.
#include <memory>

namespace vordan::db {

class Connection;
namespace detail {
struct Session;
}

class WidePageCache {
 public:
  static constexpr long long kStructureWork = 64 * 1024;  // KiB

  explicit WidePageCache(Connection& connection, long long kibibytes = kStructureWork);
  explicit WidePageCache(std::shared_ptr<detail::Session> session,
                         long long kibibytes = kStructureWork);
  ~WidePageCache();
  WidePageCache(const WidePageCache&) = delete;
  WidePageCache& operator=(const WidePageCache&) = delete;

 private:
  std::shared_ptr<detail::Session> session_;
  long long previous_ = 0;
};

}  // namespace vordan::db
