#pragma once
/// The autopilot: drives by reading the road (keeps clear of what is fatal, takes what fills the meter)
/// through the same tilt input as the player, and works the menus and end panels by tapping their buttons.
/// It looks ahead: for each lane it could steer for (at once or after a short wait) it follows the car's path
/// and what is on the road, each going on as it moved in the last frame, and takes the plan whose first
/// collision is furthest off and that passes the most wanted pickups before it.
/// It knows the game only through the reflection table, so it reads the run as the console does.
#include <iterator>
#include <vector>

#include "engine/Engine.h"
#include "platform/Math.h"

class Component;
class GameObject;
struct FieldInfo;
struct TypeInfo;

class Autopilot : public System {
public:
  Autopilot();
  const char* name() const override { return "autopilot"; }
  void BeginFrame(Scene& scene) override;
  void SceneLoaded(Scene& scene) override;

  bool enabled = false;
  /// What happened, for the demo report.
  struct Stats {
    long framesDriven = 0;
    long taps = 0;
    int scenesVisited = 0;
    int levelsWon = 0;
  } stats;

private:
  static constexpr int kLanes = 23;    ///< look targets tried across the road
  /// The lanes rounded up to whole vectors, so that every loop over plans runs without a remainder; the
  /// spare lane repeats the last one and is never chosen.
  static constexpr int kLaneSlots = 24;
  static constexpr int kHorizon = 90;  ///< frames looked ahead: an item from where it appears to the car
  /// Frames of holding the present course before steering for the lane: to wait until something passes.
  static constexpr int kDelays[] = {0, 8};
  static constexpr int kSlots = kLaneSlots * int(std::size(kDelays));  ///< plans: a delay, then a lane

  /// A field read through the reflection table, found again only when the component's type changes.
  struct CachedField {
    const char* name;
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    Value Read(Component* c);
  };

  void Steer(Scene& scene, Component& world);
  /// Puts an object of the road on this frame's list, with its motion since the last frame.
  void Add(const GameObject& object, float weight);
  /// The path of every plan through the first `horizon` frames.
  void PlanPaths(float heroX, float lookX, float maxStep, int horizon);
  /// The cost of every plan: soon fatal, dear; passing wanted pickups, cheap.
  void ScorePlans();
  /// What each plan picks up before its first collision, added to its cost.
  void ScorePickups(const int* firstHit, int lastFirstHit);
  void WorkMenus(Scene& scene, bool driving);
  bool TapButtonFor(const char* method);
  void Tap(Vector2 screen);

  struct Thing {
    const GameObject* object;
    Vector3 position;
    Vector2 velocity;  ///< change of x and z per frame, from where it was the frame before
    Vector2 half;      ///< half width and half length of its box on the road
    float weight;      ///< > 0 to avoid, < 0 to collect
    int first, last;   ///< the frames of the horizon in which it is alongside the car
    float reach;       ///< closer than this across the road, it touches the car
    /// Where it will be across the road in `k` frames.
    float XAt(int k) const;
  };

  /// Works out when each thing comes alongside; keeps those that do, soonest first.
  void Prepare(float heroZ);
  /// The run's components, looked up once per scene.
  Ref<Component> world_, hud_, chase_, coins_, votes_;
  const TypeInfo* controllerTypes_[2] = {};
  CachedField gameOver_{"GameOver"}, paused_{"Paused"}, started_{"isStarted"}, levelWin_{"GameLevelWin"};
  CachedField hero_{"Hero"}, items_{"ItemsOnRoad"}, vehicles_{"VehiclesOnRoad"}, convoys_{"ConvoysOnRoad"};
  CachedField lifes_{"LifesOnRoad"}, obstacles_{"ObstaclesOnRoad"}, coinsOnRoad_{"CoinsOnRoad"};
  CachedField lookTarget_{"HeroLookTarget"}, leftLimit_{"LeftLimit"}, rightLimit_{"RightLimit"};
  CachedField tiltResponse_{"tiltResponse"};
  std::vector<Thing> things_, seen_;  ///< this frame's road and the last one's
  std::vector<Thing> ahead_;          ///< what comes alongside within the horizon, soonest first
  std::vector<Component*> buttons_;
  // Each plan side by side, so that a frame of all of them is worked out at once.
  /// The look target of each lane's plan after steering for it `k` frames: the same for every delay.
  float looks_[kHorizon + 1][kLaneSlots] = {};
  /// Where the car would be in each of the coming frames under each plan.
  float paths_[kHorizon + 1][kSlots] = {};
  float lanes_[kLaneSlots] = {};
  float costs_[kSlots] = {};
  /// By the frame of a first collision, what it adds to a plan's cost for each unit of weight.
  float hitScale_[kHorizon + 2] = {};
  /// By the frame a wanted pickup is taken in, what it takes off the cost for each unit of weight.
  float pickupGain_[kHorizon + 1] = {};
  Vector2 heroHalf_{0.5f, 1};
  float target_ = 0;
  int cooldown_ = 0;
  int lastScene_ = -1;
};
