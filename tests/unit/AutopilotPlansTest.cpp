// The autopilot's choice of plan against a road laid out by hand: keeps clear of what is fatal, takes what
// is wanted, waits for what passes, and keeps its lane when nothing calls for a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/AutopilotPlans.h"

namespace {
constexpr float kMaxStep = 5.f / 60.f;  // the controller's look target moves this much a frame at most

/// Something at `x` across the road, alongside the car in frames [first, last], standing still across it.
RoadThing At(float x, int first, int last, float weight, float reach) {
  return {nullptr, Vector3(x, 0, 0), Vector2(0), Vector2(0.5f), weight, first, last, reach};
}
RoadThing Car(float x, int first, int last) { return At(x, first, last, 3, 1.1f); }
RoadThing Fuel(float x, int first, int last) {
  RoadThing t = At(x, first, last, -1, 0.42f);
  t.pickup = true;
  return t;
}
/// A coin where coins fill the danger meter: passing over it costs, but ends nothing.
RoadThing UnwantedCoin(float x, int first, int last) {
  RoadThing t = At(x, first, last, 0.5f, 0.8f);
  t.pickup = true;
  return t;
}
/// A car of the first level, where hitting one starts a chase.
RoadThing ChaseCar(float x, int first, int last) { return At(x, first, last, 1.5f, 0.97f); }
/// A car that has begun to swerve toward the right: its look point is ahead of it and moving on.
RoadThing SwervingRight(float x, int first, int last) {
  RoadThing t = Car(x, first, last);
  t.steers = true;
  t.lookAhead = 0.1f;
  t.lookStep = 0.02f;
  return t;
}
}  // namespace

TEST(AutopilotPlans, ChoosesAPlanThatKeepsClearOfCarsAndTakesWhatIsWanted) {
  struct Case {
    const char* what;
    float heroX, target;
    std::vector<RoadThing> ahead;
    float laneFrom, laneTo;  ///< where the chosen lane must lie
    bool holds;
  } cases[] = {
      {"an empty road: the lane kept so far", 0.4f, 0.4f, {}, 0.3f, 0.5f, false},
      {"a car ahead in the lane, a little to the right: away to the left", 0, 0, {Car(0.3f, 30, 40)}, -1.6f, -0.8f,
       false},
      {"a car on the right: away to the left", 0.5f, 0.5f, {Car(0.8f, 25, 35)}, -1.6f, -0.5f, false},
      {"fuel on the right: over to it", 0, 0, {Fuel(1.2f, 40, 44)}, 0.8f, 1.6f, false},
      {"a car ahead, fuel beside it: to the fuel's side", 0, 0, {Car(0, 30, 40), Fuel(-1.2f, 30, 34)}, -1.6f, -0.8f,
       false},
      {"a car passing on the right, fuel beyond it: wait, then go for the fuel", 0, 0,
       {Car(1.3f, 0, 10), Fuel(1.3f, 40, 44)}, 0.9f, 1.6f, true},
      {"fuel just before a car in its lane: the car counts, not the fuel", 0, 0,
       {Fuel(-1.f, 20, 24), ChaseCar(-1.5f, 24, 60)}, -0.5f, 1.6f, false},
      {"a coin not wanted, then a road block: the block counts", 0, 0,
       {UnwantedCoin(0, 4, 8), Car(0.5f, 30, 34)}, -1.6f, -0.65f, false},
      {"a car swerving across toward the car: away to the side it leaves", 0.8f, 0.8f, {SwervingRight(-1.2f, 25, 60)},
       -1.6f, -0.4f, false},
  };
  auto plans = std::make_unique<AutopilotPlans>();
  plans->SetLanes(-1.6f, 1.6f);
  for (const Case& c : cases) {
    int horizon = 0;
    for (const RoadThing& t : c.ahead) horizon = std::max(horizon, t.last);
    plans->Plan(c.heroX, c.heroX, kMaxStep, horizon);
    const int best = plans->Cheapest(c.ahead, c.target);
    const float lane = plans->Lane(best);
    EXPECT_GE(lane, c.laneFrom) << c.what;
    EXPECT_LE(lane, c.laneTo) << c.what;
    EXPECT_EQ(plans->Holds(best), c.holds) << c.what;
  }
}

TEST(AutopilotPlans, TrafficKeepsItsLineOrGoesOnToTheLineItSwervesFor) {
  CourseAcross holding(Car(-1.2f, 0, 90));
  EXPECT_FLOAT_EQ(holding.At(60), -1.2f);
  CourseAcross swerving(SwervingRight(-1.2f, 0, 90));
  const float soon = swerving.At(10), later = swerving.At(60);
  EXPECT_GT(soon, -1.2f);
  EXPECT_GT(later, 1.f);
  EXPECT_LE(later, 1.5f);
}
