#include "app/AutopilotPlans.h"

#include <algorithm>
#include <cmath>

// The planning loops run once more with the wider vectors of processors that have them; the arithmetic is
// the same, so the plans are too.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TH_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TH_WIDE_VECTORS
#endif

using Floats = float __attribute__((vector_size(32)));
using Ints = int __attribute__((vector_size(32)));

namespace {
// Internal helpers, always inlined: how a vector would pass between translation units does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"
/// Every element `f`, its bits unchanged (a sum with zero would turn -0 into +0).
Floats Splat(float f) { return Floats{f, f, f, f, f, f, f, f}; }
Ints Splat(int i) { return Ints{i, i, i, i, i, i, i, i}; }
}  // namespace

float RoadThing::XAt(int k) const {
  // Traffic swerves and drifts toward lines at most 1.5 from the centre, and stops there.
  return math::Clamp(position.x + velocity.x * float(k), std::min(position.x, -1.5f), std::max(position.x, 1.5f));
}

AutopilotPlans::AutopilotPlans() {
  for (int k = 0; k <= kHorizon; ++k) {
    hitScale_[k] = std::exp(-float(k) / 12.f);
    pickupGain_[k] = 150.f * std::exp(-float(k) / 60.f);
  }
  hitScale_[kHorizon + 1] = 0;  // no collision within the horizon
}

void AutopilotPlans::SetLanes(float left, float right) {
  for (int l = 0; l < kLaneSlots; ++l)
    lanes_[l] = left + (right - left) * float(std::min(l, kLanes - 1)) / float(kLanes - 1);
}

TH_WIDE_VECTORS void AutopilotPlans::Plan(float heroX, float lookX, float maxStep, int horizon) {
  const Floats upper = Splat(maxStep), lower = Splat(-maxStep);
  Floats look[kLaneVectors], lane[kLaneVectors], x[kPlanVectors];
  for (int v = 0; v < kLaneVectors; ++v) {
    look[v] = looks_[0][v] = Splat(lookX);
    for (int i = 0; i < kWidth; ++i) lane[v][i] = lanes_[v * kWidth + i];
  }
  for (int v = 0; v < kPlanVectors; ++v) x[v] = paths_[0][v] = Splat(heroX);
  for (int k = 1; k <= horizon; ++k) {
    // The command of the autopilot's steering: 30 % of the gap to the lane, at most `maxStep`.
    for (int v = 0; v < kLaneVectors; ++v) {
      Floats step = (lane[v] - look[v]) * 0.3f;
      step = lower < step ? step : lower;
      step = step < upper ? step : upper;
      look[v] += step;
      looks_[k][v] = look[v];
    }
    // After a delay the look target moves as it would have from the start; the controller closes 30 % of
    // the gap to it each frame.
    for (int d = 0; d < kDelayCount; ++d) {
      const Floats* to = looks_[std::max(0, k - kDelays[d])];
      for (int v = 0; v < kLaneVectors; ++v) {
        Floats& at = x[d * kLaneVectors + v];
        at += (to[v] - at) * 0.3f;
        paths_[k][d * kLaneVectors + v] = at;
      }
    }
  }
}

TH_WIDE_VECTORS void AutopilotPlans::ScoreHits(const std::vector<RoadThing>& ahead, Ints* firstHit,
                                               Floats* hitWeight) const {
  for (int v = 0; v < kPlanVectors; ++v) {
    firstHit[v] = Splat(kHorizon + 1);
    hitWeight[v] = Floats{};
  }
  for (const RoadThing& t : ahead) {
    if (t.weight <= 0) continue;
    const int stride = std::max(1, (t.last - t.first) / 8);
    for (int k = t.first; k <= t.last; k = k == t.last ? t.last + 1 : std::min(t.last, k + stride)) {
      // Where traffic will be grows less certain the further ahead.
      const Floats x = Splat(t.XAt(k)), reach = Splat(t.reach + std::min(0.3f, 0.005f * float(k)));
      const Ints frame = Splat(k);
      for (int v = 0; v < kPlanVectors; ++v) {
        const Floats off = Floats(Ints(paths_[k][v] - x) & 0x7fffffff);
        const Ints hit = (frame < firstHit[v]) & (off < reach);
        firstHit[v] = hit ? frame : firstHit[v];
        hitWeight[v] = hit ? t.weight : hitWeight[v];
      }
    }
  }
}

TH_WIDE_VECTORS void AutopilotPlans::ScorePickups(const std::vector<RoadThing>& ahead, const Ints* firstHit) {
  int lastFirstHit = 0;
  for (int v = 0; v < kPlanVectors; ++v)
    for (int i = 0; i < kWidth; ++i) lastFirstHit = std::max(lastFirstHit, firstHit[v][i]);
  Ints taken[kPlanVectors], last[kPlanVectors];
  Floats gained[kPlanVectors], miss[kPlanVectors];
  for (const RoadThing& t : ahead) {
    // Only what some plan reaches before its first collision counts.
    if (t.weight >= 0 || t.first >= lastFirstHit) continue;
    for (int v = 0; v < kPlanVectors; ++v) {
      taken[v] = Splat(kHorizon + 1);
      last[v] = firstHit[v] - 1;
      last[v] = last[v] < t.last ? last[v] : t.last;
      gained[v] = miss[v] = Floats{};
    }
    const Floats reach = Splat(t.reach);
    for (int k = t.first, end = std::min(t.last, lastFirstHit - 1); k <= end; ++k) {
      const Floats x = Splat(t.XAt(k)), gain = Splat(pickupGain_[k]);
      const Ints frame = Splat(k);
      for (int v = 0; v < kPlanVectors; ++v) {
        const Floats off = Floats(Ints(paths_[k][v] - x) & 0x7fffffff);
        // Taken in the first frame it comes within reach, if that is before the plan's first collision.
        const Ints takes = (frame < taken[v]) & (off < reach) & (frame <= last[v]);
        taken[v] = takes ? frame : taken[v];
        gained[v] = takes ? gain : gained[v];
        miss[v] = frame == last[v] ? off : miss[v];  // how far off it passes in the plan's last frame before a hit
      }
    }
    for (int v = 0; v < kPlanVectors; ++v) {
      // Out of reach in this lane: still draw toward its line, for those behind it.
      Floats near = 1.f - miss[v] / 1.5f;
      near = 0.f < near ? near : 0.f;
      const Floats gain = gained[v] > 0.f ? gained[v] : 8.f * near;
      Floats cost;
      for (int i = 0; i < kWidth; ++i) cost[i] = costs_[v * kWidth + i];
      cost = last[v] >= t.first ? cost + t.weight * gain : cost;
      for (int i = 0; i < kWidth; ++i) costs_[v * kWidth + i] = cost[i];
    }
  }
}

int AutopilotPlans::Cheapest(const std::vector<RoadThing>& ahead, float target) {
  Ints firstHit[kPlanVectors];
  Floats hitWeight[kPlanVectors];
  ScoreHits(ahead, firstHit, hitWeight);
  for (int p = 0; p < kLaneSlots * kDelayCount; ++p) {
    // No collision leaves the weight at 0, and so the cost.
    const float hit = hitWeight[p / kWidth][p % kWidth] * 400.f * hitScale_[firstHit[p / kWidth][p % kWidth]];
    const float lane = lanes_[p % kLaneSlots];
    costs_[p] = hit + 0.3f * std::fabs(lane - target) + 0.05f * std::fabs(lane);
  }
  ScorePickups(ahead, firstHit);
  int best = 0;  // the first of the cheapest
  for (int d = 0; d < kDelayCount; ++d)
    for (int l = 0; l < kLanes; ++l)
      if (costs_[d * kLaneSlots + l] < costs_[best]) best = d * kLaneSlots + l;
  return best;
}
