#pragma once
/// Scores the score file would not take at once, because another copy of the game (or a backup tool) holds
/// its lock or the disk is full, wait here and are written from a thread of their own: the game never waits
/// on the file and never loses a score to a lock or a full disk. Each score's answer comes once it is
/// written (or fails for another reason).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace scoredb {
/// The score table, made on first use of a file.
inline constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS scores("
    " leaderboard TEXT NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL,"
    " value INTEGER NOT NULL, reported_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, user_id)",
};
inline constexpr const char* kInsert =
    "INSERT INTO scores(leaderboard, user_id, user_name, value, reported_at) VALUES(?1, ?2, ?3, ?4, ?5)";
/// True for the result codes of a file another connection holds locked.
bool Busy(int resultCode);
/// True for the failures that may pass (a lock, a full disk, a failing write): the score waits and is written
/// later rather than lost.
bool WorthRetrying(int resultCode);
}  // namespace scoredb

class ScoreWriter {
public:
  struct Row {
    std::string leaderboard, userId, userName;
    int64_t value = 0, reportedAt = 0;
    std::function<void(bool)> answer;  ///< called on the writer's thread; must only hand over to the main thread
  };

  explicit ScoreWriter(std::string path);
  /// Stops the thread; what still waits gets one last try of a few seconds (its answer is not given: the
  /// game is going), and a score that cannot be written then is logged as lost.
  ~ScoreWriter();
  ScoreWriter(const ScoreWriter&) = delete;
  ScoreWriter& operator=(const ScoreWriter&) = delete;

  void Add(Row row);
  size_t waiting() const;

private:
  enum class Result { Stored, Later, Failed };
  void Run();
  Result Insert(const Row& row, int waitMs);
  void Close();
  /// The log is the main thread's: lines from the writer's thread are handed over.
  static void Report(std::string line);

  const std::string path_;
  sqlite3* db_ = nullptr;  // the writer thread's own connection
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Row> rows_;  // guarded by mutex_
  bool stop_ = false;     // guarded by mutex_
  std::thread thread_;
};
