#pragma once
/// A bounded set of open database connections shared by the request threads and the workers. A connection
/// that broke is dropped on its return, and the next caller opens a fresh one, so the server recovers on
/// its own once the database is back.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"

class ConnectionPool {
 public:
  using Open = std::function<std::unique_ptr<SqlConnection>()>;
  ConnectionPool(Open open, size_t size) : open_(std::move(open)), size_(size) {}

  /// A connection lent to the caller; it goes back to the pool when the lease ends.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> c) : pool_(pool), c_(std::move(c)) {}
    ~Lease() { pool_.Return(std::move(c_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlConnection& operator*() { return *c_; }
    SqlConnection* operator->() { return c_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> c_;
  };

  /// Waits while every connection is lent; throws StorageUnavailable when a new one cannot be opened.
  Lease Acquire();

 private:
  void Return(std::unique_ptr<SqlConnection> c);

  Open open_;
  size_t size_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  size_t lent_ = 0;
};
