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
RoadThing Fuel(float x, int first, int last) { return At(x, first, last, -1, 0.42f); }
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
