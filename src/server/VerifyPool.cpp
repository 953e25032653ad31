#include "server/VerifyPool.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "server/RequestLog.h"
#include "server/VerifyLine.h"

namespace {
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The children see no environment of the server's but what a headless game needs (and a sanitizer build's
// options), with a home of their own so that no store of anyone's is read.
std::vector<std::string> ChildEnvironment(const std::string& home) {
  std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home, "SDL_AUDIODRIVER=dummy",
                                  "SDL_VIDEODRIVER=offscreen", "PATH=/usr/bin:/bin"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}
}  // namespace

VerifyPool::VerifyPool(Storage& storage, Metrics& metrics, VerifyOptions options)
    : storage_(storage), metrics_(metrics), options_(std::move(options)), children_(options_.workers) {
  for (int i = 0; i < options_.workers; ++i) threads_.emplace_back([this, i] { Work(i); });
}

VerifyPool::~VerifyPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::atomic<int>& child : children_)
    if (int pid = child.load()) kill(-pid, SIGKILL);
  for (std::thread& t : threads_) t.join();
}

void VerifyPool::Wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
  }
  wake_.notify_one();
}

void VerifyPool::Work(int index) {
  for (;;) {
    uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      seen = wakes_;
    }
    bool busy = false;
    try {
      busy = VerifyOne(index);
    } catch (const std::exception& e) {
      LogEvent("worker", {{"worker", index}, {"error", e.what()}});
    }
    if (busy) continue;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_ || wakes_ != seen; });
  }
}

bool VerifyPool::VerifyOne(int index) {
  // A live server settles a run within its wall-time limit; past the lease, the server is taken for dead.
  int64_t lease = options_.limits.wallSeconds + 5;
  std::optional<ClaimedRun> claimed = storage_.ClaimRun(Now(), Now() + lease);
  if (!claimed) return false;
  std::optional<std::string> replay = storage_.Replay(claimed->id);
  if (!replay) return true;
  // Run ids are the server's own hex, so the file name cannot leave the folder.
  std::string file = options_.workDir + "/" + claimed->id + ".thr";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(replay->data(), static_cast<std::streamsize>(replay->size()));
    if (!out) throw std::runtime_error("cannot write " + file);
  }
  ++metrics_.workersBusy;
  auto started = std::chrono::steady_clock::now();
  ChildOutcome child = RunChild({options_.game, "--replay", file, "--headless", "--verify"},
                                ChildEnvironment(options_.workDir), options_.workDir, options_.limits, &children_[index]);
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  metrics_.verifyMicroseconds += static_cast<uint64_t>(took.count());
  --metrics_.workersBusy;
  std::remove(file.c_str());

  {
    std::lock_guard lock(mutex_);
    if (stopping_) return true;  // killed by the shutdown: not the replay's fault
  }
  std::optional<Verdict> verdict = ParseVerifyOutput(child.output);
  // The exit status must agree with the line: 0 verified, 1 rejected; anything else is the worker's fault.
  bool agrees = verdict && !child.timedOut && child.signal == 0 &&
                child.exitCode == (verdict->verified ? 0 : 1);
  if (agrees) {
    storage_.FinishRun(claimed->id, *verdict, Now());
    std::optional<RunState> state = storage_.Run(claimed->id);
    bool verified = state && state->status == "verified";
    ++(verified ? (verdict->bot ? metrics_.runsBot : metrics_.runsVerified) : metrics_.runsRejected);
    LogEvent("verified", {{"run", claimed->id}, {"status", state ? state->status : "?"},
                          {"score", verdict->score}, {"bot", verdict->bot},
                          {"reason", state ? state->reason : verdict->reason},
                          {"ms", took.count() / 1000}});
    return true;
  }
  ++metrics_.workerFailures;
  std::string what = child.Describe() + (verdict ? ", its verdict disagreeing with its exit status"
                                                 : ", with no verdict line");
  LogEvent("worker failed", {{"run", claimed->id}, {"attempt", claimed->attempts}, {"what", what}});
  if (claimed->attempts >= options_.maxAttempts) {
    Verdict failed;
    failed.reason = "the verifier failed on this replay " + std::to_string(claimed->attempts) + " times (" + what + ")";
    storage_.FinishRun(claimed->id, failed, Now());
    ++metrics_.runsRejected;
  } else {
    storage_.RequeueRun(claimed->id, "verifying again: the verifier failed (" + what + ")");
  }
  return true;
}
