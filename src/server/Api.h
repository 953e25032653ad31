#pragma once
/// The HTTP API: handlers that parse and check a request, ask the storage, and answer JSON.
///   POST /v1/players                  {"name"} → {"id", "token"}
///   POST /v1/runs                     a .thr replay, Authorization: Bearer TOKEN → {"id"} at once
///   GET  /v1/runs/ID                  {"status": queued|verified|rejected, "score", "reason", "bot", "level"}
///   GET  /v1/runs/ID/replay           the replay as it was sent
///   GET  /v1/boards/LEVEL?period=all|week|day&limit=N&around=PLAYER → {"rows": [{rank, name, score, date, run}]}
///   GET  /healthz, GET /metrics
/// Every refusal says why in {"error": "…"}. The database unreachable answers 503 with Retry-After.
#include <string>
#include <vector>

#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/Storage.h"

namespace httplib {
class Server;
}
class VerifyPool;

struct ApiOptions {
  size_t maxReplayBytes = 1024 * 1024;
  int64_t queueLimit = 256;
  int queueRetryAfterSeconds = 10;
  std::vector<std::string> corsOrigins;  ///< origins whose pages may call the API ("*": any)
  double runsPerMinute = 10, runsBurst = 5;            ///< per player
  double writesPerMinute = 60, writesBurst = 20;       ///< per address: new players and runs
};

class Api {
 public:
  Api(Storage& storage, VerifyPool& pool, Metrics& metrics, ApiOptions options);
  void Install(httplib::Server& server);

 private:
  Storage& storage_;
  VerifyPool& pool_;
  Metrics& metrics_;
  ApiOptions options_;
  RateLimiter runsPerPlayer_, writesPerAddress_;
};
