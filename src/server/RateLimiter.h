#pragma once
/// Token buckets by key (a player, an address): `perMinute` requests a minute on average, up to `burst` at
/// once. Keys idle long enough to have refilled are forgotten, so the table stays small.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(burst) {}

  /// Takes one request from the key's bucket; false (and the seconds until one is free) when it is empty.
  bool Take(const std::string& key, int& retryAfterSeconds, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  void Forget(Clock::time_point now);

  double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};
