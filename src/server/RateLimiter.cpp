/*
 * Refills a bucket by the time elapsed when its key is next used, so no timer is needed; one mutex
 * guards the table.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

bool RateLimiter::Take(const std::string& key, int& retryAfterSeconds, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (now - lastSweep_ > std::chrono::minutes(1)) Forget(now);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    double elapsed = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.at = now;
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return true;
  }
  // At 30 a minute with 0.25 tokens left, 0.75 / 0.5 = 1.5 rounds up to 2 seconds.
  retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond_)));
  return false;
}

void RateLimiter::Forget(Clock::time_point now) {
  lastSweep_ = now;
  // A bucket idle for longer than this is full again, just like a new one, so erasing it changes
  // no answer.
  double refill = perSecond_ > 0 ? burst_ / perSecond_ : 0;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    if (perSecond_ > 0 && std::chrono::duration<double>(now - it->second.at).count() > refill)
      it = buckets_.erase(it);
    else
      ++it;
  }
}
