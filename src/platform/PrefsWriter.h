#pragma once
/// The preference store's background writer. The main thread hands over the keys it changed; the writer
/// thread takes the store's lock, reads what is on disk now, lays the changes over it and writes it back
/// (one atomic write, then the backup copy). A save that fails is kept and tried again later, and its cause
/// is reported; nothing here waits on the main thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrefsDisk.h"
#include "platform/PrefsFormat.h"

namespace prefs {

/// What one copy of the game changed since its last hand-over.
struct ChangeSet {
  bool clearAll = false;  ///< every key goes before `changes` apply (the store was cleared)
  bool rewrite = false;   ///< write even with no change (the main file is restored from the backup)
  std::map<std::string, std::optional<Value>, std::less<>> changes;  ///< a value set, or nullopt: deleted
  Values known;  ///< every key this copy holds, written whole when there is no file to lay the changes over
  KeyTypes declared;

  bool empty() const { return !clearAll && !rewrite && changes.empty(); }
  /// Takes `newer` in; where both touch a key, the newer change wins.
  void Absorb(ChangeSet&& newer);
};

struct Loaded {
  std::string blocked;      ///< a file there cannot be taken nor set aside: why; it is never written over
  bool fromBackup = false;  ///< the values came from the backup copy
  bool found = false;       ///< the values came from a file (false: neither copy is there and whole)
};
/// Reads the store: the main file, else the backup. A damaged copy of ours is renamed aside; one that is
/// refused (no regular file), reached through a link and not ours, or that cannot be set aside is left where
/// it is and blocks saving. What happened is added to `notes` as log lines.
Loaded LoadBest(const Paths& paths, const KeyTypes& declared, Values& out, std::vector<std::string>& notes);

class Writer {
public:
  explicit Writer(double retrySeconds) : retry_(retrySeconds) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { Stop(); }

  /// The store the following saves go to. A save in progress ends first; one not yet begun is dropped.
  void Reset(const Paths& paths);
  /// Queues a save (does not wait); it joins one that is queued and not yet begun.
  void Submit(ChangeSet&& changes);
  /// Saves cannot go ahead for `cause` (found when the store was read); the next save that works clears it.
  void Block(std::string cause);
  /// A failed save is tried again at once rather than at its retry time.
  void RetryNow();
  /// Returns once every save submitted so far has been tried.
  void Wait();
  /// Tries what is queued once more, then ends the thread (a later Submit starts it again).
  void Stop();

  /// Lines for the log, and the cause of the failing save (empty while saves work), when they changed
  /// since the last call; cheap when nothing did.
  bool TakeNews(std::vector<std::string>& notes, std::string& problem);

private:
  using Clock = std::chrono::steady_clock;
  void Run();
  std::string Save(const Paths& paths, const ChangeSet& job, std::vector<std::string>& notes);
  void Finished(std::string cause, ChangeSet&& job);

  const double retry_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::thread thread_;
  Paths paths_;
  std::optional<ChangeSet> queued_;
  uint64_t submitted_ = 0, tried_ = 0;
  bool busy_ = false, stop_ = false, retryNow_ = false;
  std::string problem_;
  Clock::time_point retryAt_{};
  std::vector<std::string> notes_;
  std::atomic<bool> news_{false};
};

}  // namespace prefs
