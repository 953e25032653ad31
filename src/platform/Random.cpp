#include "platform/Random.h"

#include <random>

namespace {
constexpr uint64_t kBuiltInSeed = 20261222;
uint64_t lastSeed = kBuiltInSeed;
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(kBuiltInSeed);
  return engine;
}
}  // namespace

namespace Random {
void Seed(uint64_t seed) {
  lastSeed = seed;
  Engine().seed(seed);
}
uint64_t seed() { return lastSeed; }

int Range(int a, int b) {
  if (b < a) std::swap(a, b);
  const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
  return int(int64_t(a) + int64_t(Engine()() % span));
}

float value() {
  // 24 random bits over 2^24 − 1 steps, so both 0 and 1 are reachable.
  return float(Engine()() >> 40) / float((1u << 24) - 1);
}

float Range(float a, float b) { return a + (b - a) * value(); }

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}
}  // namespace Random
