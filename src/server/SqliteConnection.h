#pragma once
/// A connection to the SQLite file of `--db FILE`: WAL journal, a commit is on disk before it returns, a
/// writer waits a few seconds for another before the database counts as unavailable.
#include <map>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override;
  void Script(const std::string& sql) override;
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  bool Healthy() const override { return db_ != nullptr; }

 private:
  sqlite3_stmt* Prepared(const std::string& sql);
  [[noreturn]] void Fail(int code, const std::string& what);

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};
