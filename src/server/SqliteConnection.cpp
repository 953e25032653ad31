/*
 * Runs the storage's SQL on one SQLite handle, opened without SQLite's own mutex, so two threads
 * must not use it at once. Query takes a statement from the cache by its text, binds, steps
 * through the rows and resets it for the next use. Errors from these calls go through Fail, which
 * sorts them into the exceptions callers act on: SqlConstraint to retry, StorageUnavailable to try
 * later, runtime_error for the rest.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include "server/Storage.h"

namespace {
// Statements are written with $1, $2 …; SQLite numbers its parameters ?1, ?2 ….
std::string NumberedParameters(const std::string& sql) {
  std::string out = sql;
  // Just the sign changes, so "$12" becomes "?12" and a number used twice still takes one value.
  // Quoted text is not skipped: a literal must not hold $ before a digit.
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  return out;
}

bool Transient(int code) {
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
  try {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) Fail(rc, "open " + path);
    sqlite3_busy_timeout(db_, 3000);
    Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  } catch (...) {
    // The destructor does not run when a constructor throws, and SQLite can hand out a handle even
    // when opening fails.
    sqlite3_close_v2(db_);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: a handle closed with statements left stays alive until they are
  // finalized.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

void SqliteConnection::Fail(int code, const std::string& what) {
  std::string message = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  if ((code & 0xff) == SQLITE_CONSTRAINT) throw SqlConstraint(message);
  if (Transient(code)) throw StorageUnavailable(message);
  throw std::runtime_error(message);
}

sqlite3_stmt* SqliteConnection::Prepared(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db_, NumberedParameters(sql).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                              nullptr);
  if (rc != SQLITE_OK) Fail(rc, "prepare");
  statements_.emplace(sql, statement);
  return statement;
}

SqlRows SqliteConnection::Query(const std::string& sql, const std::vector<SqlParam>& params) {
  sqlite3_stmt* statement = Prepared(sql);
  // Runs on exceptions too. A cached statement left unreset could hold its lock, and its bindings
  // would point into parameters that are gone.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{statement};
  for (size_t i = 0; i < params.size(); ++i) {
    const SqlParam& p = params[i];
    // SQLite counts parameters from 1.
    int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    switch (p.kind) {
      case SqlParam::Kind::Int:
        rc = sqlite3_bind_int64(statement, index, p.number);
        break;
      case SqlParam::Kind::Text:
        // SQLITE_STATIC makes no copy; `params` outlives the stepping, and Reset drops the
        // pointers.
        rc = sqlite3_bind_text(statement, index, p.text.data(), static_cast<int>(p.text.size()), SQLITE_STATIC);
        break;
      case SqlParam::Kind::Blob:
        rc = sqlite3_bind_blob(statement, index, p.text.data(), static_cast<int>(p.text.size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) Fail(rc, "bind");
  }
  SqlRows rows;
  for (;;) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) Fail(rc, "query");
    SqlRow& row = rows.emplace_back();
    int columns = sqlite3_column_count(statement);
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // Asked for before the size, since this call may convert a number to text. The pointer is
      // null for NULL and for an empty blob.
      const void* bytes = sqlite3_column_blob(statement, c);
      int size = sqlite3_column_bytes(statement, c);
      row.emplace_back(bytes ? std::string(static_cast<const char*>(bytes), size) : std::string());
    }
  }
  return rows;
}

void SqliteConnection::Script(const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // Copied and freed first, because Fail does not return.
    std::string message = error ? error : "";
    sqlite3_free(error);
    Fail(rc, "exec " + message);
  }
}

void SqliteConnection::Begin() { Script("BEGIN IMMEDIATE"); }
void SqliteConnection::Commit() { Script("COMMIT"); }
void SqliteConnection::Rollback() { Script("ROLLBACK"); }
