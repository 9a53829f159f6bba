#pragma once
// The engine is built to overwrite with zeros every row deleted and every page a dropped
// table frees (secure_delete, on for every connection of this SQLCipher build), so that
// nothing deleted can be read back from the file. Rebuilding a large table pays that twice
// over: each freed page is first written to the rollback journal as it was, then zeroed
// and written again.
//
// Work whose file is compacted right after its commit needs none of it: the compaction
// writes a new file holding only the live rows, and the old file, freed pages and all, is
// replaced. Within the scope the connection leaves freed pages as they are; the setting it
// had comes back at the end. Never for work that is not followed by a compaction.
#include <memory>

namespace vordan::db {

class Connection;
namespace detail {
struct Session;
}

class UnwipedDeletesBeforeCompaction {
 public:
  explicit UnwipedDeletesBeforeCompaction(Connection& connection);
  ~UnwipedDeletesBeforeCompaction();
  UnwipedDeletesBeforeCompaction(const UnwipedDeletesBeforeCompaction&) = delete;
  UnwipedDeletesBeforeCompaction& operator=(const UnwipedDeletesBeforeCompaction&) = delete;

 private:
  std::shared_ptr<detail::Session> session_;
  bool previous_ = true;
};

}  // namespace vordan::db
