#pragma once
/// One blocking HTTP request through libcurl, with connect and total timeouts; for the online board's thread.
#include <atomic>
#include <string>
#include <vector>

struct HttpAnswer {
  long status = 0;  ///< 0: no answer (offline, timed out, stopped)
  std::string body;
  int retryAfterSeconds = 0;  ///< from a Retry-After header
  std::string error;
};

/// `stop` ends a transfer early when it turns true (the game is closing).
HttpAnswer HttpSend(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                    const std::string& body, const std::atomic<bool>& stop);
