#include "app/App.h"

#include <SDL.h>

#include <cstdio>

#include "app/Autopilot.h"
#include "app/ConsolePath.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "engine/AssetDir.h"
#include "engine/DevHooks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Screenshot.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/ScreenCapture.h"
#include "platform/Texture.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

std::string DefaultPrefsPath() {
  char* dir = SDL_GetPrefPath("TiltHighway", "TiltHighway");
  std::string path = dir ? std::string(dir) + "prefs.json" : "tilt-highway-prefs.json";
  SDL_free(dir);
  return path;
}

bool LoadStartScene(Engine& engine, const std::string& scene) {
  if (scene.empty()) return engine.LoadNow(0);
  char* end = nullptr;
  const long index = std::strtol(scene.c_str(), &end, 10);
  return *end == '\0' ? engine.LoadNow(int(index)) : engine.LoadNow(scene);
}

/// A run that loses the window's focus pauses as the pause button would (the menus have nothing to pause).
void PauseRunOnFocusLoss() {
  const TypeInfo* hudType = Registry::Get().Find("HUD");
  Component* hud = hudType ? FindFirstComponent(hudType) : nullptr;
  if (!hud) return;
  auto flag = [hud](const char* name) {
    const FieldInfo* f = hud->type()->FindField(name);
    return f && f->get(static_cast<void*>(hud)).asBool();
  };
  if (flag("Paused") || flag("GameOver") || flag("gameOverTriggered")) return;
  Invoke(InstanceRef{static_cast<void*>(hud), hud->type(), hud->handle()}, "PauseGame");
}

/// Live objects right after each scene is built: a scene visited again should come back to the same count.
class ObjectCensus : public System {
public:
  const char* name() const override { return "object-census"; }
  void SceneLoaded(Scene& scene) override {
    std::printf("objects: scene %d \"%s\" live %zu\n", scene.index, scene.name.c_str(), Object::LiveCount());
  }
};

/// What an unattended run did, for `./play` on a machine without a display.
void PrintDemoReport(Engine& engine, const Autopilot& pilot, long frames) {
  std::printf("Tilt Highway demo: %ld frames (%.1f s of play)\n", frames, frames / 60.0);
  std::printf("  autopilot: %ld frames driven, %ld taps on buttons, %d scene changes, %d levels won\n",
              pilot.stats.framesDriven, pilot.stats.taps, pilot.stats.scenesVisited, pilot.stats.levelsWon);
  std::printf("  ended in scene %d \"%s\"\n", engine.scene().index, engine.scene().name.c_str());
  std::string v;
  for (const char* key : {"GameOverBy", "CurrentGameLevel", "Score", "AutoModeScore", "TaxiModeScore"})
    if (Prefs::Describe(key, v)) std::printf("  saved %s = %s\n", key, v.c_str());
  Prefs::Flush();  // the report tells whether the last save reached the disk
  if (!Prefs::SaveProblem().empty()) std::printf("  progress NOT saved: %s\n", Prefs::SaveProblem().c_str());
}

/// Exit waits for the last save, whichever way the run ends.
struct SaveOnExit {
  SaveOnExit() = default;
  SaveOnExit(const SaveOnExit&) = delete;
  SaveOnExit& operator=(const SaveOnExit&) = delete;
  ~SaveOnExit() { Prefs::Flush(); }
};

}  // namespace

int RunApp(const AppOptions& o) {
  Log::SetEcho(o.verbose);
  Settings::LoadFile(AssetDir() + "/settings.json");
  for (const std::string& kv : o.settings) {
    const size_t eq = kv.find('=');
    if (eq != std::string::npos) Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  RegisterAllTypes();
  const std::string prefsPath = o.prefs.empty() ? DefaultPrefsPath() : o.prefs;
  Prefs::Open(prefsPath);
  const SaveOnExit saveOnExit;  // declared before the engine, so it runs after the scene is gone
  // The local leaderboard lives beside the preference file unless a setting says otherwise.
  if (Settings::Get("services.db_path").empty()) {
    const size_t slash = prefsPath.find_last_of('/');
    Settings::Set("services.db_path", (slash == std::string::npos ? std::string() : prefsPath.substr(0, slash + 1)) + "scores.db");
  }
  if (o.seed >= 0) Random::Seed(uint64_t(o.seed));

  Engine engine;
  InstallSystems(engine);
  auto pilot = std::make_unique<Autopilot>();
  Autopilot* autopilot = pilot.get();
  autopilot->enabled = o.autopilot;
  engine.AddSystem(std::move(pilot));
  if (o.reportObjects) engine.AddSystem(std::make_unique<ObjectCensus>());
  DevHooks::Get().autopilot = [autopilot](bool on) { autopilot->enabled = on; };
  auto headless = std::make_unique<HeadlessBackend>();
  HeadlessBackend* backend = headless.get();
  engine.SetBackend(std::move(headless));

  InstallScreenshotHook();
  ScreenCapture::SetSource([&engine](Texture& into) { engine.backend().CaptureScreen(into); });
  if (!o.script.empty()) return RunScenario(engine, *backend, o.script);

  // The window, unless asked to run headless; without a video device the game runs headless.
  if (!o.headless) {
    SdlBackend::Options wo;
    wo.fullscreen = o.fullscreen && !o.windowed;
    wo.width = SdlBackend::SettingInt("video.width", wo.width, 64, 8192);
    wo.height = SdlBackend::SettingInt("video.height", wo.height, 64, 8192);
    std::string why;
    if (auto window = SdlBackend::Create(wo, why)) {
      window->onFocusLost = [] {
        Prefs::SaveSoon();
        PauseRunOnFocusLoss();
      };
      engine.SetBackend(std::move(window));
      audio::EnableDevice(true);  // silent but running when there is no device
      Clipboard::SetSink([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    }
    else std::fprintf(stderr, "tilt-highway: %s; running without a window\n", why.c_str());
  }

  if (!LoadStartScene(engine, o.scene)) {
    std::fprintf(stderr, "tilt-highway: %s\n", engine.lastError().c_str());
    return 2;
  }
  long frames = 0;
  for (; (o.frames < 0 || frames < o.frames) && !engine.quitRequested; ++frames) {
    if (!engine.backend().PollInput()) break;
    engine.Frame(engine.backend().FrameTime());
  }
  if (o.demoReport) PrintDemoReport(engine, *autopilot, frames);
  if (o.reportObjects) std::printf("objects: end live %zu\n", Object::LiveCount());
  if (!o.screenshot.empty() && !DevHooks::Get().screenshot(o.screenshot)) {
    std::fprintf(stderr, "tilt-highway: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}
