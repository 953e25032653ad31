/*
 * Puts files on disk through one background thread that drains a queue, or directly inside the
 * call on Emscripten. Callers hand a path and its bytes to a single process-wide writer, whose
 * thread starts with the first file and writes them in queue order. One mutex guards the queue and
 * the busy and stop flags, and is released during disk work.
 */
#include "engine/replay/FileDrop.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Log.h"

namespace filedrop {

bool WriteNow(const std::string& path, const std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // A failure here is not checked: the open below then fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
  }
  // The block above has closed the stream, so the complete file is renamed.
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot put " + path + " in place: " + ec.message();
    // This reuses `ec`, so the message must be built first.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

#if defined(__EMSCRIPTEN__)
// The browser's files live in memory until the storage flush: writing them costs the frame nothing.
void Write(std::string path, std::string bytes) {
  std::string error;
  if (!WriteNow(path, bytes, error)) Log::Write("Replay not kept: " + error);
}
void Flush() {}
#else
namespace {
class Writer {
public:
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Put(std::string path, std::string bytes) {
    {
      std::lock_guard lock(mutex_);
      for (auto& q : queue_)
        if (q.first == path) {
          // A file already being written has left the queue, so newer bytes for its path queue
          // behind it.
          q.second = std::move(bytes);
          return;
        }
      queue_.emplace_back(std::move(path), std::move(bytes));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }
  void Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last file is popped before it is written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Stopping counts only once the queue is empty, so files queued before exit are still
      // written.
      if (queue_.empty()) return;
      auto [path, bytes] = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      std::string error;
      if (!WriteNow(path, bytes, error)) std::fprintf(stderr, "tilt-highway: replay not kept: %s\n", error.c_str());
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;
};
Writer& TheWriter() {
  static Writer writer;
  return writer;
}
}  // namespace

void Write(std::string path, std::string bytes) { TheWriter().Put(std::move(path), std::move(bytes)); }
void Flush() { TheWriter().Flush(); }
#endif

}  // namespace filedrop
