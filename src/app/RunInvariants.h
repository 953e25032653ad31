#pragma once
/// Whole-run checks for a game scene played for minutes: at the end of every frame the run must hold its
/// invariants (road states that move on in time, convoys that pass, road objects upright on the road, a
/// world that stands still while paused, a score that grows only while live, meters that move only by
/// their rules). The first breach is kept with its frame, seed and object; the console fails the script on it.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"

class World;
class HUD;
class GameObject;
class GeneratorBase;
class PoliceChaseScript;
class Slider;

class RunInvariants : public System {
public:
  const char* name() const override { return "run-invariants"; }
  void SceneLoaded(Scene& scene) override;
  void EndFrame(Scene& scene) override;

  /// Starts checking with a fresh record.
  void Start();
  /// Stops checking. Returns what the whole run should have shown and did not (empty when it did), and
  /// writes one line per game scene checked to `summary`.
  std::string Stop(std::string& summary);
  bool checking() const { return checking_; }
  /// The first breach since Start, or empty.
  const std::string& breach() const { return breach_; }

  /// Road-state values, as `World` numbers them.
  enum RoadState { kEmpty = 0, kCars, kBlocks, kConvoy, kChase, kStateCount };

private:
  /// What was checked in one game scene, over every visit since Start.
  struct SceneRecord {
    long frames = 0;
    double liveSeconds = 0;
    std::array<int, kStateCount> visits{};
    int picks = 0;  ///< times a cars or blocks state was followed by cars or blocks
    int convoysIn = 0, convoysOut = 0;
    int pauses = 0;
    bool hasConvoy = false;
  };
  /// A road object and where the message finds it (`World.VehiclesOnRoad[2]`).
  struct Tracked {
    Ref<GameObject> object;
    const char* list;
    int index;
    Vector3 localUp;  ///< the object's own axis that points up at rest; zero: pose not checked
    Vector3 position;
    Quaternion rotation;
  };
  /// One meter slider and the value it had at the end of the previous frame.
  struct Meter {
    Ref<Slider> slider;
    const char* name = "";
    float last = 0;
  };

  // Per-frame checks; each returns false after recording a breach.
  bool CheckRoadState(World& world, bool live, float dt);
  bool CheckConvoy(World& world, bool live, float dt);
  bool CheckPoses(const World& world, const HUD& hud);
  bool CheckPaused(const World& world, const HUD& hud);
  bool CheckScore(World& world, HUD& hud);
  bool CheckMeters(World& world, HUD& hud);
  void Gather(World& world);
  void Add(GameObject* g, const char* list, int index, Vector3 localUp);
  int CountPickups(const char* tag);
  int MeterSteps(const World& world, const HUD& hud) const;
  void RememberPickups();
  void Struck(const GameObject* g);
  bool RecentlyStruck(const GameObject* g) const;
  bool Breach(const std::string& what);

  float StateBound(const World& world, int state) const;
  SceneRecord* Record();

  bool checking_ = false;
  std::string breach_;
  std::array<SceneRecord, 4> records_{};  // scenes 3, 5, 7, 9

  // The loaded game scene, looked up once per scene; `world_` is empty outside the game scenes.
  int scene_ = -1;
  Ref<World> world_;
  Ref<HUD> hud_;
  Ref<PoliceChaseScript> chase_;
  std::vector<Ref<GeneratorBase>> generators_;
  Meter coinMeter_, voteMeter_;
  Vector3 heroUp_{0, 1, 0};

  // What the previous frame ended with.
  int state_ = -1;
  float stateTime_ = 0;
  double periodSeconds_ = 0;
  bool wasLive_ = false, wasGameOver_ = false;
  int stepsBefore_ = 0;  // scene-9 meter steps that the previous frame's gates allowed
  float ctime_ = 0;
  int score_ = 0;
  bool convoyOut_ = false, convoyCrashed_ = false;
  double convoySeconds_ = 0;
  std::array<bool, 3> convoyPassed_{};
  int pausedFrames_ = 0;
  std::vector<Tracked> tracked_, frozen_;
  std::vector<std::pair<const GameObject*, long>> struck_;  // what touched the player, and the frame it last did
  std::vector<const GameObject*> unpicked_;  // collectibles on the road that can still be picked up
};
