#pragma once
/// The server's counters, read by GET /metrics in Prometheus's text format.
#include <atomic>
#include <cstdint>
#include <string>

struct Metrics {
  std::atomic<uint64_t> requests{0};
  std::atomic<uint64_t> responses2xx{0}, responses4xx{0}, responses5xx{0};
  std::atomic<uint64_t> runsAccepted{0}, runsRefusedQueueFull{0}, rateLimited{0};
  std::atomic<uint64_t> runsVerified{0}, runsRejected{0}, runsBot{0};
  std::atomic<uint64_t> workerFailures{0};
  std::atomic<uint64_t> verifyMicroseconds{0};
  std::atomic<uint64_t> storageUnavailable{0};
  std::atomic<int64_t> workersBusy{0};

  void CountResponse(int status);
  /// The text of /metrics; `pendingRuns` is read from the database (-1 when it cannot be).
  std::string Text(int64_t pendingRuns, int workers) const;
};
