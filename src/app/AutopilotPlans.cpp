#include "app/AutopilotPlans.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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
/// Added to a number, a vector of it: -0 + x is x for every x, -0 and +0 included.
constexpr Floats kZero = {-0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f, -0.f};
}  // namespace

CourseAcross::CourseAcross(const RoadThing& t)
    : x_(t.position.x), look_(t.position.x + t.lookAhead),
      // A car whose look point moves is swerving or drifting, toward a line at most 1.5 from the centre: it
      // is taken to go all the way to the line on that side, as a swerve does.
      headed_(t.lookStep > 1e-4f ? std::max(look_, 1.5f) : t.lookStep < -1e-4f ? std::min(look_, -1.5f) : look_) {}

float CourseAcross::At(int k) {
  for (; frame_ < k; ++frame_) {
    look_ += (headed_ - look_) * 0.06f;
    x_ += (look_ - x_) * 0.3f;
  }
  return x_;
}

AutopilotPlans::AutopilotPlans() {
  for (int k = 0; k <= kHorizon; ++k) {
    hitScale_[k] = std::exp(-float(k) / 30.f);
    pickupGain_[k] = 150.f * std::exp(-float(k) / 60.f);
  }
  hitScale_[kHorizon + 1] = 0;  // no collision within the horizon
}

void AutopilotPlans::SetLanes(float left, float right) {
  if (std::bit_cast<uint32_t>(left) == std::bit_cast<uint32_t>(left_) &&
      std::bit_cast<uint32_t>(right) == std::bit_cast<uint32_t>(right_))
    return;
  left_ = left;
  right_ = right;
  for (int l = 0; l < kLaneSlots; ++l)
    lanes_[l] = left + (right - left) * float(std::min(l, kLanes - 1)) / float(kLanes - 1);
}

TH_WIDE_VECTORS void AutopilotPlans::Plan(float heroX, float lookX, float maxStep, int horizon) {
  static_assert(kDelays[0] == 0, "the first plans steer at once");
  const Floats upper = kZero + maxStep, lower = kZero + -maxStep;
  Floats look[kLaneVectors], lane[kLaneVectors], x[kPlanVectors];
  for (int v = 0; v < kLaneVectors; ++v) {
    look[v] = looks_[0][v] = kZero + lookX;
    for (int i = 0; i < kWidth; ++i) lane[v][i] = lanes_[v * kWidth + i];
  }
  for (int v = 0; v < kPlanVectors; ++v) x[v] = paths_[0][v] = kZero + heroX;
  for (int k = 1; k <= horizon; ++k) {
    Floats* out = paths_[k];
    for (int v = 0; v < kLaneVectors; ++v) {
      // The command of the autopilot's steering: 30 % of the gap to the lane, at most `maxStep`.
      Floats step = (lane[v] - look[v]) * 0.3f;
      step = lower < step ? step : lower;
      step = step < upper ? step : upper;
      look[v] += step;
      looks_[k][v] = look[v];
      // The controller closes 30 % of the gap to its look target each frame.
      x[v] += (look[v] - x[v]) * 0.3f;
      out[v] = x[v];
    }
    // After a delay the look target moves as it would have from the start.
    for (int d = 1; d < kDelayCount; ++d) {
      const Floats* to = looks_[std::max(0, k - kDelays[d])];
      for (int v = 0; v < kLaneVectors; ++v) {
        Floats& at = x[d * kLaneVectors + v];
        at += (to[v] - at) * 0.3f;
        out[d * kLaneVectors + v] = at;
      }
    }
  }
}

TH_WIDE_VECTORS void AutopilotPlans::ScoreHits(const std::vector<RoadThing>& ahead, Ints* firstHit,
                                               Floats* hitWeight, Floats* close, Floats* unwanted) const {
  for (int v = 0; v < kPlanVectors; ++v) {
    firstHit[v] = Ints{} + (kHorizon + 1);
    hitWeight[v] = close[v] = unwanted[v] = Floats{};
  }
  for (const RoadThing& t : ahead) {
    if (t.weight <= 0) continue;
    const int stride = std::max(1, (t.last - t.first) / 8);
    if (t.pickup) {
      const Floats reach = kZero + t.reach, x = kZero + t.position.x;
      Ints over[kPlanVectors] = {};
      for (int k = t.first; k <= t.last; k = k == t.last ? t.last + 1 : std::min(t.last, k + stride))
        for (int v = 0; v < kPlanVectors; ++v) over[v] |= Floats(Ints(paths_[k][v] - x) & 0x7fffffff) < reach;
      for (int v = 0; v < kPlanVectors; ++v) unwanted[v] = over[v] ? unwanted[v] + t.weight : unwanted[v];
      continue;
    }
    CourseAcross course(t);
    for (int k = t.first; k <= t.last; k = k == t.last ? t.last + 1 : std::min(t.last, k + stride)) {
      // Where traffic will be grows less certain the further ahead.
      const float reach = t.reach + (t.steers ? std::min(0.45f, 0.01f * float(k)) : 0.f);
      const Floats x = kZero + course.At(k), within = kZero + reach;
      // Passing closer than a margin beyond its reach counts against a plan, the more the sooner.
      const Floats nearer = kZero + reach + kCloseMargin, closeness = kZero + t.weight * hitScale_[k] / kCloseMargin;
      const Ints frame = Ints{} + k;
      for (int v = 0; v < kPlanVectors; ++v) {
        const Floats off = Floats(Ints(paths_[k][v] - x) & 0x7fffffff);
        const Ints hit = (frame < firstHit[v]) & (off < within);
        firstHit[v] = hit ? frame : firstHit[v];
        hitWeight[v] = hit ? t.weight : hitWeight[v];
        Floats shave = (nearer - off) * closeness;
        shave = shave < closeness * kCloseMargin ? shave : closeness * kCloseMargin;
        close[v] = close[v] < shave ? shave : close[v];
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
      taken[v] = Ints{} + (kHorizon + 1);
      last[v] = firstHit[v] - 11;
      last[v] = last[v] < t.last ? last[v] : t.last;
      gained[v] = miss[v] = Floats{};
    }
    const Floats reach = kZero + t.reach;
    // Backwards, so that the frame left in `taken` is the first it comes within reach in; taken only if that
    // is before the plan's first collision.
    for (int k = std::min(t.last, lastFirstHit - 1); k >= t.first; --k) {
      const Floats x = kZero + t.position.x, gain = kZero + pickupGain_[k];
      const Ints frame = Ints{} + k;
      for (int v = 0; v < kPlanVectors; ++v) {
        const Floats off = Floats(Ints(paths_[k][v] - x) & 0x7fffffff);
        const Ints within = off < reach;
        taken[v] = within ? frame : taken[v];
        gained[v] = within ? gain : gained[v];
        miss[v] = frame == last[v] ? off : miss[v];  // how far off it passes in the plan's last frame before a hit
      }
    }
    for (int v = 0; v < kPlanVectors; ++v) {
      // Out of reach in this lane: still draw toward its line, for those behind it.
      Floats near = 1.f - miss[v] / 1.5f;
      near = 0.f < near ? near : 0.f;
      const Floats gain = taken[v] <= last[v] ? gained[v] : 8.f * near;
      costs_[v] = last[v] >= t.first ? costs_[v] + t.weight * gain : costs_[v];
    }
  }
}

TH_WIDE_VECTORS void AutopilotPlans::ScoreCourse(const Ints* firstHit, const Floats* hitWeight, const Floats* close,
                                                 const Floats* unwanted, float target) {
  Floats near[kLaneVectors], central[kLaneVectors];
  for (int v = 0; v < kLaneVectors; ++v) {
    Floats lane;
    for (int i = 0; i < kWidth; ++i) lane[i] = lanes_[v * kWidth + i];
    near[v] = 0.3f * Floats(Ints(lane - target) & 0x7fffffff);
    central[v] = 0.05f * Floats(Ints(lane) & 0x7fffffff);
  }
  for (int v = 0; v < kPlanVectors; ++v) {
    // No collision leaves the weight at 0, and so the cost.
    Floats scale;
    for (int i = 0; i < kWidth; ++i) scale[i] = hitScale_[firstHit[v][i]];
    costs_[v] = hitWeight[v] * 2000.f * scale + close[v] * 40.f + unwanted[v] * 600.f + near[v % kLaneVectors] + central[v % kLaneVectors];
  }
}

TH_WIDE_VECTORS int AutopilotPlans::CheapestPlan() const {
  // A spare lane costs as much as the last one, which comes before it: it is never the first of the cheapest.
  Floats cheapest = costs_[0];
  for (int v = 1; v < kPlanVectors; ++v) cheapest = costs_[v] < cheapest ? costs_[v] : cheapest;
  float least = cheapest[0];
  for (int i = 1; i < kWidth; ++i) least = std::min(least, cheapest[i]);
  for (int p = 0;; ++p)
    if (!(costs_[p / kWidth][p % kWidth] > least)) return p;
}

int AutopilotPlans::Cheapest(const std::vector<RoadThing>& ahead, float target) {
  Ints firstHit[kPlanVectors];
  Floats hitWeight[kPlanVectors], close[kPlanVectors], unwanted[kPlanVectors];
  ScoreHits(ahead, firstHit, hitWeight, close, unwanted);
  ScoreCourse(firstHit, hitWeight, close, unwanted, target);
  ScorePickups(ahead, firstHit);
  return CheapestPlan();
}
