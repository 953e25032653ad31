#pragma once
/// The storage on a SQL database: SQLite (`--db FILE`) or PostgreSQL (`--db postgresql://…`). The two
/// differ only in their connections and in how a worker claims a run (PostgreSQL skips the rows other
/// servers hold locked, so any number of servers verify side by side).
#include <atomic>
#include <memory>
#include <mutex>

#include "server/ConnectionPool.h"
#include "server/Schema.h"
#include "server/Storage.h"

class SqlStorage : public Storage {
 public:
  SqlStorage(Dialect dialect, ConnectionPool::Open open, size_t connections);

  void Migrate() override;
  void Ping() override;
  void AddPlayer(const std::string& id, const std::string& name, const std::string& tokenHash,
                 int64_t now) override;
  std::optional<std::string> PlayerByToken(const std::string& tokenHash) override;
  std::string AddRun(const std::string& id, const std::string& playerId, const std::string& digest,
                     const std::string& replay, int64_t now) override;
  std::optional<RunState> Run(const std::string& id) override;
  std::optional<std::string> Replay(const std::string& id) override;
  int64_t PendingRuns() override;
  std::optional<ClaimedRun> ClaimRun(int64_t now, int64_t leaseUntil) override;
  void RequeueRun(const std::string& id, const std::string& failure) override;
  void FinishRun(const std::string& id, const Verdict& verdict, int64_t now) override;
  std::vector<BoardRow> Board(const BoardQuery& query) override;
  std::vector<BoardRow> BoardAround(const BoardQuery& query, const std::string& playerId) override;

 private:
  /// A pooled connection, once the schema is in place.
  ConnectionPool::Lease Connection();
  void RecordVerdict(SqlConnection& db, const std::string& id, const Verdict& verdict, int64_t now);

  Dialect dialect_;
  ConnectionPool pool_;
  std::mutex migrateMutex_;
  std::atomic<bool> migrated_{false};
};

/// The storage `--db` names: a postgresql:// (or postgres://) URI, else the path of a SQLite file.
std::unique_ptr<Storage> OpenStorage(const std::string& db, size_t connections);
