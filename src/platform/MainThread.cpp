#include "platform/MainThread.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

struct Item {
  Handle owner;
  bool owned = false;
  std::function<void()> work;
};

struct Queue {
  std::mutex mutex;
  std::vector<Item> waiting;  // guarded by mutex
  size_t dropped = 0;         // guarded by mutex
  std::vector<Item> running;  // main thread only; swapped with `waiting`, so both keep their capacity
};

Queue& Q() {
  static Queue q;
  return q;
}

void Push(Item item) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  if (q.waiting.size() >= MainThread::kCapacity) {
    ++q.dropped;
    return;  // `item` (and what its work captured) dies here, outside the queue
  }
  q.waiting.push_back(std::move(item));
}

}  // namespace

namespace MainThread {

void Post(Handle owner, std::function<void()> work) {
  if (work) Push({owner, true, std::move(work)});
}

void Post(std::function<void()> work) {
  if (work) Push({{}, false, std::move(work)});
}

size_t Drain() {
  Queue& q = Q();
  size_t dropped = 0;
  {
    std::lock_guard lock(q.mutex);
    q.running.swap(q.waiting);
    dropped = q.dropped;
    q.dropped = 0;
  }
  if (dropped) Log::Write("Main-thread queue full: dropped " + std::to_string(dropped) + " posted callbacks");
  size_t ran = 0;
  for (Item& item : q.running) {
    if (!item.owned || Object::Resolve(item.owner)) {
      item.work();
      ++ran;
    }
  }
  q.running.clear();
  return ran;
}

size_t Pending() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

void Clear() {
  Queue& q = Q();
  std::vector<Item> gone;
  {
    std::lock_guard lock(q.mutex);
    gone.swap(q.waiting);
    q.dropped = 0;
  }
}

}  // namespace MainThread
