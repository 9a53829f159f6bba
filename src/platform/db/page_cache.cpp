#include "platform/db/page_cache.h"

#include <string>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/session.h"

namespace vordan::db {

namespace {

void setCacheSize(sqlite3* db, long long size) {
  detail::execSql(db, "PRAGMA cache_size = " + std::to_string(size));
}

}  // namespace

WidePageCache::WidePageCache(Connection& connection, long long kibibytes)
    : WidePageCache(connection.session(), kibibytes) {}

WidePageCache::WidePageCache(std::shared_ptr<detail::Session> session, long long kibibytes)
    : session_(std::move(session)) {
  Statement current(session_, "PRAGMA cache_size");
  previous_ = current.step() ? current.column(0).asInteger() : 0;
  // A negative size counts KiB, a positive one pages.
  setCacheSize(session_->handle(), -kibibytes);
}

WidePageCache::~WidePageCache() {
  // A connection closed meanwhile has nothing left to shrink.
  if (!session_->db) return;
  try {
    setCacheSize(session_->db, previous_);
  } catch (...) {
    // Only the memory the connection may use is at stake.
  }
}

}  // namespace vordan::db
