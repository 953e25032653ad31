#pragma once
/// The verification workers: each claims the oldest queued run from the storage, plays its replay with the
/// game (`GAME --replay FILE --headless --verify`) in a child process under limits, and records the verdict.
/// A child that crashes, hangs or prints no verdict has the run queued again, up to `maxAttempts` claims,
/// after which the run is rejected with what went wrong: never lost, never accepted. A claim is a lease: if
/// this server dies mid-run, another (or this one restarted) claims the run once the lease runs out.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ChildProcess.h"
#include "server/Metrics.h"
#include "server/Storage.h"

struct VerifyOptions {
  std::string game;     ///< the game binary
  std::string workDir;  ///< where replays are put for the children
  int workers = 2;
  int maxAttempts = 3;
  ChildLimits limits;
};

class VerifyPool {
 public:
  VerifyPool(Storage& storage, Metrics& metrics, VerifyOptions options);
  /// Ends the workers, their children too; a run they were verifying waits for its lease to run out.
  ~VerifyPool();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  /// A run was queued: a waiting worker looks at once (others poll, for runs other servers queued).
  void Wake();
  int workers() const { return options_.workers; }

 private:
  void Work(int index);
  /// Verifies one claimed run; false when there was none.
  bool VerifyOne(int index);

  Storage& storage_;
  Metrics& metrics_;
  VerifyOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  uint64_t wakes_ = 0;
  std::vector<std::thread> threads_;
  std::vector<std::atomic<int>> children_;  // each worker's running child, 0 when none
};
