/*
 * Stores scores that could not be written at once, retrying on a thread of its own until the
 * database takes them or gives an error not worth retrying. Add queues a row and wakes the thread,
 * which works from the front and keeps a row there until it is settled, so rows are tried in the
 * order they came. The mutex guards the queue and the stop flag and is released during database
 * work. The connection belongs to the thread until the destructor has joined it.
 */
#include "engine/services/ScoreWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "platform/Log.h"
#include "platform/MainThread.h"

namespace {
// How long one try waits for the lock, the pause between tries (doubling up to the longest), and the last
// try's wait when the game closes.
constexpr int kTryWaitMs = 250;
constexpr int kFirstPauseMs = 100, kLongestPauseMs = 2000;
constexpr int kLastTryWaitMs = 3000;
}  // namespace

bool scoredb::Busy(int resultCode) {
  // SQLite keeps the primary code in the low byte of an extended one: 517 (SQLITE_BUSY_SNAPSHOT) &
  // 0xff is 5, SQLITE_BUSY.
  const int primary = resultCode & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool scoredb::WorthRetrying(int resultCode) {
  const int primary = resultCode & 0xff;
  return Busy(resultCode) || primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

ScoreWriter::ScoreWriter(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}

ScoreWriter::~ScoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The thread has ended, so the queue and the connection can be used here without the lock. Each
  // row left gets one last, longer try.
  for (const Row& r : rows_)
    if (Insert(r, kLastTryWaitMs) != Result::Stored)
      Log::Write("Game services: score lost, the score file could not be written: " + std::to_string(r.value));
  Close();
}

void ScoreWriter::Add(Row row) {
  {
    std::lock_guard lock(mutex_);
    rows_.push_back(std::move(row));
  }
  wake_.notify_all();
}

size_t ScoreWriter::waiting() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

void ScoreWriter::Report(std::string line) {
  MainThread::Post([line = std::move(line)] { Log::Write(line); });
}

void ScoreWriter::Run() {
  int pauseMs = kFirstPauseMs;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !rows_.empty(); });
    if (stop_) return;
    const Row row = rows_.front();  // a copy: Add may move the deque's storage while the lock is released
    lock.unlock();
    const Result result = Insert(row, kTryWaitMs);
    lock.lock();
    if (result == Result::Later) {
      // Only stopping cuts this pause short; a newly added row does not. Pauses run 100, 200, 400,
      // 800, 1600, then 2000 ms, and start over once a row is settled.
      wake_.wait_for(lock, std::chrono::milliseconds(pauseMs), [this] { return stop_; });
      pauseMs = std::min(pauseMs * 2, kLongestPauseMs);
      continue;
    }
    pauseMs = kFirstPauseMs;
    // The row leaves the queue before the stop flag is tested again, so the destructor cannot
    // insert a stored row a second time.
    rows_.pop_front();
    lock.unlock();
    Report(std::string(result == Result::Stored ? "Game services: score stored once the score file could be written: "
                                                : "Game services: score not stored: ") +
           std::to_string(row.value));
    // Called on the writer thread with the mutex released, so an answer that calls Add does not
    // deadlock.
    if (row.answer) row.answer(result == Result::Stored);
    lock.lock();
  }
}

ScoreWriter::Result ScoreWriter::Insert(const Row& row, int waitMs) {
  if (!db_ && sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and it must still be closed.
    Close();
    return Result::Failed;
  }
  sqlite3_busy_timeout(db_, waitMs);
  int rc = SQLITE_OK;
  for (const char* sql : scoredb::kSchema)
    if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) break;
  sqlite3_stmt* s = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, scoredb::kInsert, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s, 1, row.leaderboard.data(), int(row.leaderboard.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, row.userId.data(), int(row.userId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, row.userName.data(), int(row.userName.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 4, row.value);
    sqlite3_bind_int64(s, 5, row.reportedAt);
    rc = sqlite3_step(s);
  }
  // Finalizing comes before any Close, since sqlite3_close refuses a connection that still has
  // statements. A null statement is a harmless no-op.
  sqlite3_finalize(s);
  if (rc == SQLITE_DONE) return Result::Stored;
  const bool later = scoredb::WorthRetrying(sqlite3_extended_errcode(db_));
  Close();  // a fresh connection next time, so that no lock or state of a failed try is kept
  return later ? Result::Later : Result::Failed;
}

void ScoreWriter::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}
