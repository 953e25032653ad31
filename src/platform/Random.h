#pragma once
/// Seedable random numbers in two streams: the gameplay stream decides what happens on the road (the free
/// functions), the cosmetic stream only how it looks and sounds (shake, smoke, rain, horns, scenery). A run
/// replays from its seed however many cosmetic draws the frames that drew it made.
#include <cstdint>
#include <random>

#include "platform/Math.h"

namespace Random {

/// One stream of draws. Every draw of a compound value is made in a fixed order (x, then y, then z), never
/// inside one call's argument list, whose order of evaluation the compilers choose differently.
class Stream {
public:
  explicit Stream(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  /// A whole number from a to b, both ends included.
  int Range(int a, int b);
  /// A float uniform over the closed range [a, b].
  float Range(float a, float b);
  /// A float in [0, 1].
  float value();
  /// A point inside the unit sphere.
  Vector3 insideUnitSphere();
  /// Draws made since the last seed (a replay's state hash compares it).
  uint64_t draws() const { return draws_; }

private:
  uint64_t Next();
  std::mt19937_64 engine_;
  uint64_t draws_ = 0;
};

/// Seeds both streams: the gameplay one with `seed`, the cosmetic one with a value made from it.
void Seed(uint64_t seed);
/// The seed given last (or the built-in one), so that a report can name the run it came from.
uint64_t seed();
/// The seed of the next run: made from seed() and the runs begun since it was given, so that a seeded
/// process (or script) plays the same runs, and a replay needs only the run's own seed.
uint64_t NextRunSeed();
/// Seeds both streams as Seed does, for a run that begins; seed() stays the one given.
void StartRun(uint64_t runSeed);
Stream& Gameplay();
Stream& Cosmetic();

inline int Range(int a, int b) { return Gameplay().Range(a, b); }
inline float Range(float a, float b) { return Gameplay().Range(a, b); }
inline float value() { return Gameplay().value(); }
inline Vector3 insideUnitSphere() { return Gameplay().insideUnitSphere(); }
}  // namespace Random
