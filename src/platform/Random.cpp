#include "platform/Random.h"

#include <utility>

namespace {
constexpr uint64_t kBuiltInSeed = 20261222;
uint64_t lastSeed = kBuiltInSeed;
uint64_t runsSinceSeed = 0;
/// The cosmetic stream's seed differs from the gameplay one's, so that the two never draw the same numbers.
constexpr uint64_t CosmeticSeed(uint64_t seed) { return seed ^ 0x9e3779b97f4a7c15ull; }
}  // namespace

namespace Random {
void Stream::Seed(uint64_t seed) {
  engine_.seed(seed);
  draws_ = 0;
}

uint64_t Stream::Next() {
  ++draws_;
  return engine_();
}

int Stream::Range(int a, int b) {
  if (b < a) std::swap(a, b);
  const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
  return int(int64_t(a) + int64_t(Next() % span));
}

float Stream::value() {
  // 24 random bits over 2^24 − 1 steps, so both 0 and 1 are reachable.
  return float(Next() >> 40) / float((1u << 24) - 1);
}

float Stream::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Stream::insideUnitSphere() {
  for (;;) {
    const float x = Range(-1.f, 1.f);
    const float y = Range(-1.f, 1.f);
    const float z = Range(-1.f, 1.f);
    const Vector3 p(x, y, z);
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Stream& Gameplay() {
  static Stream stream(kBuiltInSeed);
  return stream;
}
Stream& Cosmetic() {
  static Stream stream(CosmeticSeed(kBuiltInSeed));
  return stream;
}

void StartRun(uint64_t runSeed) {
  Gameplay().Seed(runSeed);
  Cosmetic().Seed(CosmeticSeed(runSeed));
}

void Seed(uint64_t seed) {
  lastSeed = seed;
  runsSinceSeed = 0;
  StartRun(seed);
}

uint64_t NextRunSeed() {
  // SplitMix64 of the seed and the run's number: neighbouring runs get unrelated seeds.
  uint64_t z = lastSeed + ++runsSinceSeed * 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t seed() { return lastSeed; }
}  // namespace Random
