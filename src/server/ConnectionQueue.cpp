/*
 * Runs queued connection jobs on a fixed set of threads and marks those that arrive over the
 * backlog, so that code running inside the job can ask for the mark on its own thread. Shutdown
 * lets the threads empty the queue before it joins them.
 */
#include "server/ConnectionQueue.h"

namespace {
thread_local bool shedding = false;
}

ConnectionQueue::ConnectionQueue(size_t threads, size_t backlog) : backlog_(backlog) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

ConnectionQueue::~ConnectionQueue() { shutdown(); }

bool ConnectionQueue::Shedding() { return shedding; }

void ConnectionQueue::enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    // Shed connections go first: each is answered at once, so the queue drains instead of growing.
    bool shed = jobs_.size() >= backlog_;
    if (shed) jobs_.push_front({std::move(fn), true});
    else jobs_.push_back({std::move(fn), false});
  }
  ready_.notify_one();
}

void ConnectionQueue::shutdown() {
  {
    std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit shutdown, finds no threads left to
    // join.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void ConnectionQueue::Serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // The wait ends with an empty queue only when stopping, so jobs already waiting still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    shedding = job.shed;
    job.fn();
    shedding = false;
  }
}
