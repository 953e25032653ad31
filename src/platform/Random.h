#pragma once
/// The engine's one seedable generator: a seed makes a whole run reproducible.
#include <cstdint>

#include "platform/Math.h"

namespace Random {
void Seed(uint64_t seed);
/// The seed given last (or the built-in one), so that a report can name the run it came from.
uint64_t seed();
/// A whole number from a to b, both ends included.
int Range(int a, int b);
/// A float uniform over the closed range [a, b].
float Range(float a, float b);
/// A float in [0, 1].
float value();
/// A point inside the unit sphere.
Vector3 insideUnitSphere();
}  // namespace Random
