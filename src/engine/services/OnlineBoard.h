#pragma once
/// The game as a client of the score server ("services.server", e.g. "http://127.0.0.1:8090"), on a thread of
/// its own (libcurl) so that no frame ever waits for the network or the disk.
///
/// A run's replay goes into the outbox beside the store at once and then to the server; a file leaves the
/// outbox only once the server took it (or refused it for good, when it is kept aside as `.refused` with
/// the reason in the log). Offline, busy (503) or rate-limited (429), the outbox waits and is tried again,
/// sooner when the server names a Retry-After. The player is signed up on first use and keeps the id and
/// token the server gave in `player.json` (readable by the user only) beside the outbox.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/GameServices.h"

class OnlineBoard {
 public:
  /// `folder` holds the outbox and the player's file; `playerName` is the name the player signs up with.
  OnlineBoard(std::string serverUrl, std::string folder, std::string playerName);
  ~OnlineBoard();
  OnlineBoard(const OnlineBoard&) = delete;
  OnlineBoard& operator=(const OnlineBoard&) = delete;

  /// Any thread: queues a replay (the bytes of a .thr file) for the server.
  void Submit(std::string replay);
  /// The level's top `rows` and the player's own entry; `done` runs on the main thread (through
  /// MainThread::Post for `owner`), invalid when the server cannot be reached.
  void Load(int level, int rows, Handle owner, std::function<void(const ScoreLoadResult&)> done);

 private:
  void Run();
  void SendOutbox();
  bool SignUp();
  std::string OutboxDir() const { return folder_ + "/outbox"; }

  std::string server_, folder_, playerName_;
  std::string playerId_, token_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<bool> stopping_{false};
  double retryAt_ = 0;  // steady seconds before which the outbox waits
  double backoff_ = 0;
  std::thread thread_;
};
