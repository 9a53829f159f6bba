#include "platform/db/structure_wipe.h"

#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/db/statement.h"

namespace vordan::db {

UnwipedDeletesBeforeCompaction::UnwipedDeletesBeforeCompaction(Connection& connection)
    : session_(connection.session()) {
  Statement current(session_, "PRAGMA secure_delete");
  previous_ = !current.step() || current.column(0).asInteger() != 0;
  detail::execSql(session_->handle(), "PRAGMA secure_delete = 0");
}

UnwipedDeletesBeforeCompaction::~UnwipedDeletesBeforeCompaction() {
  // A connection closed meanwhile has nothing left to restore.
  if (!session_->db) return;
  try {
    detail::execSql(session_->db, previous_ ? "PRAGMA secure_delete = 1" : "PRAGMA secure_delete = 0");
  } catch (...) {
    // Nothing to report from a destructor; a connection opened again starts wiping anew.
  }
}

}  // namespace vordan::db
