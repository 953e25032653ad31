#pragma once
/// The threads that serve connections, with a bounded backlog: a connection that arrives while `backlog`
/// others already wait is still served, but only with a 503 (the API's first handler asks `Shedding()`),
/// so a flood of connections costs the server a queue of fixed length, never an unbounded one.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ConnectionQueue : public httplib::TaskQueue {
 public:
  ConnectionQueue(size_t threads, size_t backlog);
  ~ConnectionQueue() override;
  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

  /// Whether the connection this thread serves came in over the backlog.
  static bool Shedding();

 private:
  struct Job {
    std::function<void()> fn;
    bool shed;
  };
  void Serve();

  size_t backlog_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
