#pragma once
/// The autopilot: drives by reading the road (keeps clear of what is fatal, takes what fills the meter)
/// through the same tilt input as the player, and works the menus and end panels by tapping their buttons.
/// It looks ahead: for each lane it could steer for (at once or after a short wait) it follows the car's path
/// and what is on the road, each going on as it moved in the last frame, and takes the plan whose first
/// collision is furthest off and that passes the most wanted pickups before it, and keeps to it for a
/// couple of frames.
/// It reads the run through the game's own components, as they are, and writes nothing but the tilt and taps.
#include <iterator>
#include <vector>

#include "app/AutopilotPlans.h"
#include "engine/Engine.h"
#include "platform/Math.h"

class GameObject;
class GeneratorBase;
class HeroBase;
class HighScoreEntry;
class HUD;
class PoliceChaseScript;
class World;

class Autopilot : public System {
public:
  const char* name() const override { return "autopilot"; }
  void WriteInput(Scene& scene) override;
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
  void Steer(Scene& scene, World& world);
  /// Puts an object of the road on this frame's list, with its motion since the last frame.
  /// `steers`: traffic, which swerves and drifts; `pickup`: taken by passing over it.
  void Add(const GameObject& object, float weight, bool steers = false, bool pickup = false);
  void WorkMenus(Scene& scene, bool driving);
  bool TapButtonFor(const char* method);
  /// The top ten's name box (drawn by the GUI pass, not a button): the autopilot leaves no name.
  bool SkipNameBox();
  void Tap(Vector2 screen);

  /// Works out when each thing comes alongside; keeps those that do, soonest first.
  void Prepare(float heroZ);
  /// The run's components, looked up once per scene (none outside the game scenes).
  Ref<World> world_;
  Ref<HUD> hud_;
  Ref<PoliceChaseScript> chase_;
  Ref<HighScoreEntry> nameBox_;
  std::vector<Ref<GeneratorBase>> generators_;  ///< coins, votes or fuel
  Ref<GameObject> controlled_;                 ///< the hero whose controller this is
  Ref<HeroBase> controller_;
  std::vector<RoadThing> things_, seen_;  ///< this frame's road and the last one's
  size_t seenNext_ = 0;                   ///< where in `seen_` to look first
  std::vector<RoadThing> ahead_;          ///< what comes alongside within the horizon, soonest first
  std::vector<Component*> buttons_;
  AutopilotPlans plans_;
  Vector2 heroHalf_{0.5f, 1};
  static constexpr int kFramesPerPlan = 2;  ///< frames the autopilot keeps to a plan
  float target_ = 0;                         ///< the lane of the plan it keeps to
  bool hold_ = false;                        ///< the plan holds the present course a while first
  int framesToPlan_ = 0;
  int cooldown_ = 0;
  int lastScene_ = -1;
};
