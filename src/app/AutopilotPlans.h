#pragma once
/// The autopilot's plans: for each lane it could steer for (at once or after a short wait) where the car
/// would be in each of the coming frames, and what each plan costs against what comes alongside it.
/// Eight plans sit side by side in a vector, so that a frame of all of them is worked out at once.
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/Math.h"

class GameObject;

/// Something on the road as the autopilot sees it.
struct RoadThing {
  const GameObject* object;
  Vector3 position;
  Vector2 velocity;  ///< change of x and z per frame, from where it was the frame before
  Vector2 half;      ///< half width and half length of its box on the road
  float weight;      ///< > 0 to avoid, < 0 to collect
  int first, last;   ///< the frames of the horizon in which it is alongside the car
  float reach;       ///< closer than this across the road, it touches the car
  /// Traffic eases 30 % a frame toward a look point across the road, which eases toward where the car is
  /// headed: how far that point is ahead of the car across the road, and how far it moved in the last frame
  /// (both 0 for what keeps its line).
  float lookAhead = 0, lookStep = 0;
  bool followed = false;  ///< seen in the last frame too, so its motion is known
  bool steers = false;    ///< traffic, which swerves and drifts across the road
  bool pickup = false;    ///< taken by passing over it (not a collision): one not wanted costs, but ends nothing
};

/// Follows a road thing across the road frame by frame, as traffic steers.
class CourseAcross {
public:
  explicit CourseAcross(const RoadThing& t);
  /// Where it is across the road `k` frames on; `k` never goes back.
  float At(int k);

private:
  int frame_ = 0;
  float x_, look_, headed_;
};

class AutopilotPlans {
public:
  static constexpr int kLanes = 23;    ///< look targets tried across the road
  static constexpr int kHorizon = 90;  ///< frames looked ahead: an item from where it appears to the car
  /// Frames of holding the present course before steering for the lane: to wait until something passes.
  static constexpr int kDelays[] = {0, 8};
  /// How far beyond its reach passing something still counts as close.
  static constexpr float kCloseMargin = 0.5f;

  AutopilotPlans();
  /// Spreads the lanes evenly from `left` to `right`.
  void SetLanes(float left, float right);
  /// The path of every plan through the first `horizon` frames, from the car at `heroX` with the
  /// controller's look target at `lookX`, which moves at most `maxStep` a frame.
  void Plan(float heroX, float lookX, float maxStep, int horizon);
  /// The cheapest plan against `ahead` (soonest first, each alongside within the planned horizon):
  /// soon fatal, dear; passing wanted pickups, cheap; far from `target`, the lane kept so far, a little dear.
  int Cheapest(const std::vector<RoadThing>& ahead, float target);
  float Lane(int plan) const { return lanes_[plan % kLaneSlots]; }
  bool Holds(int plan) const { return kDelays[plan / kLaneSlots] > 0; }

private:
  using Floats = float __attribute__((vector_size(32)));
  using Ints = int __attribute__((vector_size(32)));
  static constexpr int kWidth = int(sizeof(Floats) / sizeof(float));
  /// The lanes rounded up to whole vectors; the spare lanes repeat the last one and are never chosen.
  static constexpr int kLaneSlots = (kLanes + kWidth - 1) / kWidth * kWidth;
  static constexpr int kLaneVectors = kLaneSlots / kWidth;
  static constexpr int kDelayCount = int(std::size(kDelays));
  static constexpr int kPlanVectors = kLaneVectors * kDelayCount;  ///< plan p: delay p / kLaneSlots, lane p % kLaneSlots

  /// Each plan's first collision (the frame, past the horizon for none) and the weight of what it hits.
  /// `close`: how near each plan passes what it does not hit (up to 1 a unit of weight, soonest counting most);
  /// `unwanted`: the weight of the pickups not wanted that it passes over.
  void ScoreHits(const std::vector<RoadThing>& ahead, Ints* firstHit, Floats* hitWeight, Floats* close,
                 Floats* unwanted) const;
  /// Each plan's cost of its first collision and of the lane it keeps.
  void ScoreCourse(const Ints* firstHit, const Floats* hitWeight, const Floats* close, const Floats* unwanted,
                   float target);
  /// The first of the cheapest plans.
  int CheapestPlan() const;
  /// Takes off each plan's cost what it picks up before its first collision.
  void ScorePickups(const std::vector<RoadThing>& ahead, const Ints* firstHit);

  /// The look target of each lane's plan after steering for it `k` frames: the same for every delay.
  Floats looks_[kHorizon + 1][kLaneVectors] = {};
  /// Where the car would be in each of the coming frames under each plan.
  Floats paths_[kHorizon + 1][kPlanVectors] = {};
  float lanes_[kLaneSlots] = {};
  float left_ = NAN, right_ = NAN;  ///< the road the lanes were spread over
  Floats costs_[kPlanVectors] = {};
  /// By the frame of a first collision, what it adds to a plan's cost for each unit of weight.
  float hitScale_[kHorizon + 2] = {};
  /// By the frame a wanted pickup is taken in, what it takes off the cost for each unit of weight.
  float pickupGain_[kHorizon + 1] = {};
};
