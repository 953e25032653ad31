#include "app/App.h"

#include <SDL.h>

#include <cstdio>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "engine/AssetDir.h"
#include "engine/DevHooks.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Screenshot.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Log.h"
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

}  // namespace

int RunApp(const AppOptions& o) {
  Log::SetEcho(o.verbose);
  Settings::LoadFile(AssetDir() + "/settings.json");
  for (const std::string& kv : o.settings) {
    const size_t eq = kv.find('=');
    if (eq != std::string::npos) Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  RegisterAllTypes();
  Prefs::Open(o.prefs.empty() ? DefaultPrefsPath() : o.prefs);
  if (o.seed >= 0) Random::Seed(uint64_t(o.seed));

  Engine engine;
  InstallSystems(engine);
  auto headless = std::make_unique<HeadlessBackend>();
  HeadlessBackend* backend = headless.get();
  engine.SetBackend(std::move(headless));

  InstallScreenshotHook();
  if (!o.script.empty()) return RunScenario(engine, *backend, o.script);

  // The window, unless asked to run headless; without a video device the game runs headless.
  if (!o.headless) {
    SdlBackend::Options wo;
    wo.fullscreen = o.fullscreen && !o.windowed;
    wo.width = int(Settings::GetNumber("video.width", wo.width));
    wo.height = int(Settings::GetNumber("video.height", wo.height));
    std::string why;
    if (auto window = SdlBackend::Create(wo, why)) engine.SetBackend(std::move(window));
    else std::fprintf(stderr, "tilt-highway: %s; running without a window\n", why.c_str());
  }

  if (!LoadStartScene(engine, o.scene)) {
    std::fprintf(stderr, "tilt-highway: %s\n", engine.lastError().c_str());
    return 2;
  }
  for (long f = 0; (o.frames < 0 || f < o.frames) && !engine.quitRequested; ++f) {
    if (!engine.backend().PollInput()) break;
    engine.Frame(engine.backend().FrameTime());
  }
  if (!o.screenshot.empty() && !DevHooks::Get().screenshot(o.screenshot)) {
    std::fprintf(stderr, "tilt-highway: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}
