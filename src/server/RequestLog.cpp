#include "server/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "server/Periods.h"

void LogEvent(const std::string& event, nlohmann::json fields) {
  static std::mutex mutex;
  auto now = std::chrono::system_clock::now();
  int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  fields["t"] = IsoDate(seconds);
  fields["event"] = event;
  // Text from outside (a path, a reason) may hold anything: replace what is not UTF-8 rather than throw.
  std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
}
