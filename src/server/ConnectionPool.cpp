/*
 * Lends idle connections first and opens new ones within size_, with lent_ and idle_ guarded by
 * one mutex.
 */
#include "server/ConnectionPool.h"

ConnectionPool::Lease ConnectionPool::Acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return !idle_.empty() || lent_ < size_; });
  ++lent_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  // The slot is already counted, so opening can run unlocked without exceeding size_.
  lock.unlock();
  try {
    return Lease(*this, open_());
  } catch (...) {
    std::lock_guard relock(mutex_);
    --lent_;
    freed_.notify_one();
    throw;
  }
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> c) {
  std::lock_guard lock(mutex_);
  --lent_;
  if (c && c->Healthy()) idle_.push_back(std::move(c));
  freed_.notify_one();
}
