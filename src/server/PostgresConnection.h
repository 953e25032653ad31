#pragma once
/// A connection to the PostgreSQL of `--db postgresql://…` through libpq: each statement is prepared once
/// on the connection and then only executed with its parameters.
#include <map>

#include "server/SqlConnection.h"

struct pg_conn;

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& uri);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override;
  void Script(const std::string& sql) override;
  void Begin() override { Script("BEGIN"); }
  void Commit() override { Script("COMMIT"); }
  void Rollback() override { Script("ROLLBACK"); }
  bool Healthy() const override;

 private:
  const std::string& Prepared(const std::string& sql);

  pg_conn* conn_ = nullptr;
  std::map<std::string, std::string> statements_;  // text → the name it was prepared under
};
