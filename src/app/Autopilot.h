#pragma once
/// The autopilot: drives by reading the road (keeps clear of what is fatal, takes what fills the meter)
/// through the same tilt input as the player, and works the menus and end panels by tapping their buttons.
/// It knows the game only through the reflection table, so it reads the run as the console does.
#include <vector>

#include "engine/Engine.h"
#include "platform/Math.h"

class Component;
class GameObject;

class Autopilot : public System {
public:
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
  void Steer(Scene& scene, Component& world);
  void WorkMenus(Scene& scene);
  bool TapButtonFor(const char* method);
  void Tap(Vector2 screen);
  float ScoreLane(float x, float heroX, float heroZ) const;

  struct Thing {
    Vector3 position;
    float halfWidth;
    float weight;  ///< > 0 to avoid, < 0 to collect
  };
  /// The run's components, looked up once per scene.
  Ref<Component> world_, hud_, chase_, coins_, votes_;
  std::vector<Thing> things_;
  std::vector<Component*> buttons_;
  float target_ = 0;
  int cooldown_ = 0;
  int lastScene_ = -1;
};
