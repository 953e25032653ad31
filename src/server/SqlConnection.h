#pragma once
/// One connection to a database, the little the storage needs of it: statements with bound parameters
/// (`$1`, `$2` … in the text; never text pasted into SQL), rows back as strings, transactions.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/// A statement broke a unique constraint (two servers raced to write the same row).
struct SqlConstraint : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SqlParam {
  enum class Kind { Text, Int, Blob } kind = Kind::Text;
  std::string text;  ///< text or bytes
  int64_t number = 0;

  static SqlParam Text(std::string v) { return {Kind::Text, std::move(v), 0}; }
  static SqlParam Int(int64_t v) { return {Kind::Int, {}, v}; }
  static SqlParam Blob(std::string bytes) { return {Kind::Blob, std::move(bytes), 0}; }
};

/// Columns as text (a number in decimal, bytes as they are; NULL reads as empty).
using SqlRow = std::vector<std::string>;
using SqlRows = std::vector<SqlRow>;

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  /// Runs one statement (prepared once per connection and kept); throws StorageUnavailable when the database
  /// cannot be reached, SqlConstraint on a unique violation.
  virtual SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
  /// Runs statements without parameters (schema changes).
  virtual void Script(const std::string& sql) = 0;
  /// Starts a transaction that will write (SQLite takes its write lock at once).
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  /// False once the connection broke: the pool drops it and opens another.
  virtual bool Healthy() const = 0;
};

/// Runs `work` in a write transaction, rolled back if it throws.
template <typename Work>
auto InTransaction(SqlConnection& db, Work&& work) {
  db.Begin();
  try {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      db.Commit();
    } else {
      auto result = work();
      db.Commit();
      return result;
    }
  } catch (...) {
    if (db.Healthy()) {
      try {
        db.Rollback();
      } catch (...) {
      }
    }
    throw;
  }
}
