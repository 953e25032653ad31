#pragma once
/// The engine: owns the loaded scene, its subsystems and the backend, and runs one frame in the fixed order
///   1 input · 2 physics steps (FixedUpdate, step, reports) · 3 Start, Update · 4 routines, tweens ·
///   5 drawing · 6 GUI passes · 7 end-of-frame routines · 8 destroyed objects go, scene load, prefs save.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Scene.h"

class Texture;

/// A subsystem plugs into the frame at fixed points; the engine calls every system in registration order.
class System {
public:
  virtual ~System() = default;
  virtual const char* name() const = 0;
  /// Start of the frame, before the input is taken: a system that plays for the player (the autopilot)
  /// writes this frame's input here.
  virtual void WriteInput(Scene&) {}
  /// Start of the frame, after input: hand over what other threads delivered. `frameSeconds` is the frame's
  /// length before the time scale (a paused game's adverts and services still run on it).
  virtual void BeginFrame(Scene&, float frameSeconds) {}
  /// One physics step of Time::fixedDeltaTime (after every FixedUpdate of that step).
  virtual void FixedStep(Scene&, float dt) {}
  /// After Update and the routines: advance clocks and animations by the frame's scaled time.
  virtual void AfterUpdate(Scene&, float dt) {}
  /// GUI passes and retained-UI input.
  virtual void Gui(Scene&) {}
  /// A new scene is in place and none of its objects is created yet (a run starts here).
  virtual void SceneStarting(Scene&) {}
  /// The scene is about to be destroyed / was just created and started.
  virtual void SceneUnloading(Scene&) {}
  virtual void SceneLoaded(Scene&) {}
  /// End of the frame, after the end-of-frame routines.
  virtual void EndFrame(Scene&) {}
};

/// What differs between the desktop window and the headless runner.
class Backend {
public:
  virtual ~Backend() = default;
  /// Reads the player's input into Input::state(); false when the player closed the game.
  virtual bool PollInput() = 0;
  /// Seconds of real time the frame begun by the last PollInput stands for: the same value however often it
  /// is asked. The frame loop reads it once and hands it to the engine, which passes it on.
  virtual float FrameTime() = 0;
  /// The frame time of the following frames (the console's `dt`).
  virtual void SetFrameTime(float seconds) = 0;
  /// From now on each frame stands for the real time it took, as in play (the console's `clock real`); a
  /// backend with no clock of its own keeps its frame time.
  virtual void UseRealFrameTime() {}
  /// The screen's size in pixels (the console's `screen`): a window is resized to it.
  virtual void SetScreenSize(int width, int height);
  /// Draws the 3D scene and the retained UI (step 5).
  virtual void Draw(Scene&) {}
  /// Draws what the GUI passes recorded (end of step 6), so that a capture at the end of the frame sees it.
  virtual void DrawGui(Scene&) {}
  /// Shows the finished frame (after step 8).
  virtual void Present() {}
  /// Copies the last drawn screen into `into` (resized to the screen); the headless backend fills it blank.
  virtual void CaptureScreen(Texture& into);
  /// Whether anything draws or reads the frame's 2D draw list (when not, the frame records none).
  virtual bool RecordsDrawList() const { return true; }
};

/// Where the input enters the frame: the one place a recorder reads what the frame is given (its time and
/// the player's input), and where a replay gives it the recorded ones instead.
class InputSeam {
public:
  virtual ~InputSeam() = default;
  /// The frame's input is complete: returns the frame time of `dt` seconds to run the frame with.
  virtual float TakeInput(float dt) = 0;
};

class Engine {
public:
  /// Physics steps one frame may catch up (0.2 s of play); the time beyond them is dropped.
  static constexpr int kMaxPhysicsSteps = 10;

  Engine();
  ~Engine();
  static Engine& Get();

  void SetBackend(std::unique_ptr<Backend> backend);
  Backend& backend() { return *backend_; }
  void AddSystem(std::unique_ptr<System> system);
  /// The recorder or the replay at the input seam (not owned; null: none).
  void SetInputSeam(InputSeam* seam) { seam_ = seam; }
  template <class S>
  S* FindSystem() const {
    for (auto& s : systems_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }

  /// Loads a scene now, by build index or name: the old one is destroyed, the new one created and started.
  /// Returns false (and keeps the current scene) when there is no such scene file or it is malformed.
  bool LoadNow(int buildIndex);
  bool LoadNow(const std::string& name);
  /// Requests a load at the end of the current frame (what game code does).
  void RequestLoad(int buildIndex) { pendingIndex_ = buildIndex; pendingName_.reset(); }
  void RequestLoad(const std::string& name) { pendingName_ = name; pendingIndex_.reset(); }
  bool loadPending() const { return pendingIndex_ || pendingName_; }

  /// Puts a built scene in place of the loaded one at once, then runs its creation and scene-start steps.
  bool Replace(std::unique_ptr<Scene> next);

  /// Runs one whole frame of `dt` seconds of real time.
  void Frame(float dt);
  /// Runs the creation step of a component added at run time (unless it has had it) and its start step at
  /// once, on an inactive object too (the console's `add`).
  void AwakeAndStart(Component& c);

  Scene& scene() { return *scene_; }
  /// Quitting was requested (by the game or the window).
  bool quitRequested = false;
  /// The last error of a failed load (file and line).
  const std::string& lastError() const { return lastError_; }

private:
  void StartPending();
  std::unique_ptr<Backend> backend_;
  InputSeam* seam_ = nullptr;
  std::vector<std::unique_ptr<System>> systems_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingIndex_;
  std::optional<std::string> pendingName_;
  double physicsAccumulator_ = 0;
  std::string lastError_;
};
