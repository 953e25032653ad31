#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>

#include "app/Autopilot.h"
#include "app/ConsolePath.h"
#include "app/DataFolder.h"
#include "app/Game.h"
#include "app/QuitSignals.h"
#include "app/ReplayBuild.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayRun.h"
#include "app/RunInvariants.h"
#include "app/ScreenChecks.h"
#include "app/ScenarioRunner.h"
#include "app/SceneStrings.h"
#include "art/MadeAhead.h"
#include "engine/AssetDir.h"
#include "engine/DevHooks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/replay/FileDrop.h"
#include "engine/render/Screenshot.h"
#include "engine/sdl/SdlBackend.h"
#include "hud/HUD.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/ScreenCapture.h"
#include "platform/Texture.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

/// Loads the scene of --scene: a build index (the first scene when empty) or a name. An index too long for an
/// int names no scene, so "4294967299" is an error rather than scene 3.
bool LoadStartScene(Engine& engine, const std::string& scene, std::string& error) {
  const bool index = scene.find_first_not_of("0123456789") == std::string::npos;
  if (index && scene.size() > 9) {
    error = "no scene with build index " + scene;
    return false;
  }
  const bool ok = index ? engine.LoadNow(scene.empty() ? 0 : std::stoi(scene)) : engine.LoadNow(scene);
  if (!ok) error = engine.lastError();
  return ok;
}

/// Reads assets/settings.json, then the --set overrides, each of a key the file names; false with `error`.
bool LoadSettings(const std::vector<std::string>& overrides, std::string& error) {
  if (!Settings::LoadFile(AssetDir() + "/settings.json", error)) return false;
  for (const std::string& kv : overrides) {
    const size_t eq = kv.find('=');
    if (eq == std::string::npos) {
      error = "--set " + kv + ": expected key=value";
      return false;
    }
    if (!Settings::Known(kv.substr(0, eq))) {
      error = "--set " + kv + ": unknown setting \"" + kv.substr(0, eq) + "\" (the settings are those of " +
              AssetDir() + "/settings.json)";
      return false;
    }
    Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return true;
}

/// True when SDL, finding no display, fell back to a driver that shows nothing although nobody asked for it
/// (SDL_VIDEODRIVER=offscreen asks, for tests and recordings).
bool InvisibleByAccident() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  return invisible && !(asked && std::strstr(asked, driver));
}

/// The file of the scene the game starts in, or empty when there is no such scene.
std::string StartSceneFile(const std::string& scene) {
  const SceneList& list = BuildSceneList();
  const bool number = scene.find_first_not_of("0123456789") == std::string::npos;
  if (number && scene.size() > 9) return {};
  const long index = number ? (scene.empty() ? 0 : std::stol(scene)) : list.IndexOf(scene);
  return index >= 0 && index < long(list.files.size()) ? list.files[size_t(index)] : std::string();
}

/// The wall-clock time of the first frame drawn, for start-up timings (bench/startup-time.sh).
void LogFirstFrame() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  char line[96];
  std::snprintf(line, sizeof line, "First frame drawn at %.6f s",
                std::chrono::duration<double>(since).count());
  Log::Write(line);
}

/// A run that loses the window's focus pauses as the pause button would (the menus have nothing to pause).
void PauseRunOnFocusLoss() {
  auto* hud = static_cast<HUD*>(FindFirstComponent(TypeOf<HUD>()));
  if (!hud || hud->Paused || hud->GameOver || hud->gameOverTriggered) return;
  hud->PauseGame();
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
  ~SaveOnExit() {
    Prefs::Flush();
    filedrop::Flush();
  }
};

/// The autopilot, the object census when asked for, the whole-run and screen checks, and the console's hooks
/// to them.
Autopilot& InstallDevSystems(Engine& engine, const AppOptions& o) {
  auto pilot = std::make_unique<Autopilot>();
  Autopilot* autopilot = pilot.get();
  autopilot->enabled = o.autopilot;
  engine.AddSystem(std::move(pilot));
  if (o.reportObjects) engine.AddSystem(std::make_unique<ObjectCensus>());
  auto invariants = std::make_unique<RunInvariants>();
  RunInvariants* checks = invariants.get();
  engine.AddSystem(std::move(invariants));
  DevHooks::Get().runChecks = [checks](bool on, std::string& summary) {
    if (on) checks->Start();
    return on ? std::string() : checks->Stop(summary);
  };
  DevHooks::Get().runBreach = [checks] { return checks->breach(); };
  auto screens = std::make_unique<ScreenChecks>();
  ScreenChecks* screenChecks = screens.get();
  engine.AddSystem(std::move(screens));
  DevHooks::Get().screenChecks = [screenChecks](bool on, std::string& summary) {
    if (on) screenChecks->Start();
    else screenChecks->Stop(summary);
  };
  DevHooks::Get().screenBreach = [screenChecks] { return screenChecks->breach(); };
  DevHooks::Get().autopilot = [autopilot](bool on) { autopilot->enabled = on; };
  return *autopilot;
}

/// Puts the game in a window with sound and the clipboard; false (said on standard error) when none opens.
/// `onFocusLost` runs when the window loses the focus.
bool OpenWindow(Engine& engine, const AppOptions& o, std::function<void()> onFocusLost) {
  SdlBackend::Options wo;
  wo.fullscreen = o.fullscreen && !o.windowed;
  wo.width = SdlBackend::SettingInt("video.width", wo.width, 64, 8192);
  wo.height = SdlBackend::SettingInt("video.height", wo.height, 64, 8192);
  std::string why;
  auto window = SdlBackend::Create(wo, why);
  if (window && InvisibleByAccident()) {
    why = std::string("there is no display, only SDL's \"") + SDL_GetCurrentVideoDriver() + "\" video driver";
    window.reset();
  }
  if (!window) {
    std::fprintf(stderr, "tilt-highway: no window can be opened: %s (--headless runs without one)\n", why.c_str());
    return false;
  }
  window->onFocusLost = std::move(onFocusLost);
  engine.SetBackend(std::move(window));
  audio::EnableDevice(true);  // silent but running when there is no device
  Clipboard::SetSink([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  return true;
}

/// Records every run at the input seam; the console's service outcomes and the window's focus loss, which
/// change the run from outside its input, go into the recording as events.
ReplayRecorder& InstallRecorder(Engine& engine, const AppOptions& o, const std::string& prefsPath) {
  const size_t dot = prefsPath.rfind(".json");
  auto recorder = std::make_unique<ReplayRecorder>((dot == std::string::npos ? prefsPath : prefsPath.substr(0, dot)) + "-replays/");
  ReplayRecorder* r = recorder.get();
  r->RecordInto(o.record);
  engine.SetInputSeam(r);
  engine.AddSystem(std::move(recorder));
  DevHooks& hooks = DevHooks::Get();
  for (auto [hook, kind] : {std::pair{&hooks.ads, "ads"}, std::pair{&hooks.signin, "signin"}}) {
    if (!*hook) continue;
    *hook = [r, kind, original = *hook](const std::string& arg) {
      if (!original(arg)) return false;
      r->NoteEvent(kind, arg);
      return true;
    };
  }
  hooks.record = [r](const std::string& dir) { r->RecordInto(dir); };
  return *r;
}

/// What every start takes from the command line first: the log's echo, the data folder and the settings
/// (false, with the reason printed, when they cannot be read).
bool StartFromOptions(const AppOptions& o) {
  Log::SetEcho(o.verbose);
  if (!o.assets.empty()) SetAssetDir(o.assets);
  std::string error;
  if (LoadSettings(o.settings, error)) return true;
  std::fprintf(stderr, "tilt-highway: %s\n", error.c_str());
  return false;
}

/// `--replay FILE`: the run's own world (its settings and store, no file of the user's, no name, no score
/// file), played back in the window or verified headless.
int RunReplay(const AppOptions& o) {
  if (!StartFromOptions(o)) return 2;
  std::string error;
  auto run = replay::Load(o.replay, error);
  if (run) error = replay::CheckOrigin(run->header);
  if (run && error.empty()) replay::ApplySettings(run->header.settings, error);
  if (!run || !error.empty()) {
    if (o.verify) replay::PrintRejected(error, run ? &*run : nullptr);
    else std::fprintf(stderr, "tilt-highway: %s: %s\n", o.replay.c_str(), error.c_str());
    return 1;
  }
  Settings::Set("services.db_path", ":memory:");
  Settings::Set("services.player_name", "Player");
  RegisterAllTypes();
  const SaveOnExit saveOnExit;
  Engine engine;
  InstallSystems(engine);
  // The autopilot drives beside the verification only, to tell its runs apart.
  Autopilot& autopilot = InstallDevSystems(engine, o);
  autopilot.enabled = o.verify;
  engine.SetBackend(std::make_unique<HeadlessBackend>());
  ScreenCapture::SetSource([&engine](Texture& into) { engine.backend().CaptureScreen(into); });
  auto events = [](const std::string& kind, const std::string& arg) {
    const DevHooks& hooks = DevHooks::Get();
    if (kind == "focus") return PauseRunOnFocusLoss(), true;
    const auto& hook = kind == "ads" ? hooks.ads : kind == "signin" ? hooks.signin : nullptr;
    return hook && hook(arg);
  };
  auto player = std::make_unique<ReplayPlayer>(std::move(*run), events);
  ReplayPlayer& p = *player;
  engine.AddSystem(std::move(player));
  engine.SetInputSeam(&p);
  if (o.verify) return replay::Verify(engine, p, o.maxFrames < 0 ? replay::kDefaultMaxFrames : o.maxFrames);
  if (!OpenWindow(engine, o, [] {})) return 1;
  return replay::Watch(engine, p, o.frames);
}

}  // namespace

int RunApp(const AppOptions& o) {
  CatchQuitSignals();
  if (!o.replay.empty()) return RunReplay(o);
  if (!StartFromOptions(o)) return 2;
  std::string error;
  RegisterAllTypes();
  const std::string prefsPath = o.prefs.empty() ? GameDataFolder() + "prefs.json" : o.prefs;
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
  Autopilot& autopilot = InstallDevSystems(engine, o);
  ReplayRecorder& recorder = InstallRecorder(engine, o, prefsPath);
  engine.SetBackend(std::make_unique<HeadlessBackend>());

  InstallScreenshotHook();
  ScreenCapture::SetSource([&engine](Texture& into) { engine.backend().CaptureScreen(into); });

  // The window, unless asked to run headless (a script runs headless unless a window is asked for). Without
  // a video device the game stops: a game nobody can see, running until it is killed, helps no one
  // (--headless runs it on purpose).
  const bool wantWindow = !o.headless && (o.script.empty() || o.windowed || o.fullscreen);
  // The start scene's art is made meanwhile on a worker (the window and its GL context take a good part of
  // the start).
  std::unique_ptr<art::MakeAhead> startArt;
  if (wantWindow && o.script.empty())
    if (std::string file = StartSceneFile(o.scene); !file.empty())
      startArt = std::make_unique<art::MakeAhead>([file] { return StringsOfSceneFile(file); });
  const auto onFocusLost = [&recorder] {
    Prefs::SaveSoon();
    recorder.NoteEvent("focus", "lost");
    PauseRunOnFocusLoss();
  };
  if (wantWindow && !OpenWindow(engine, o, onFocusLost)) return 1;
  if (!o.script.empty()) return RunScenario(engine, engine.backend(), o.script);

  const bool loaded = LoadStartScene(engine, o.scene, error);
  startArt.reset();
  if (!loaded) {
    std::fprintf(stderr, "tilt-highway: %s\n", error.c_str());
    return 2;
  }
  long frames = 0;
  for (; (o.frames < 0 || frames < o.frames) && !engine.quitRequested && !QuitSignalled(); ++frames) {
    if (!engine.backend().PollInput()) break;
    engine.Frame(engine.backend().FrameTime());
    if (frames == 0) LogFirstFrame();
  }
  // The store is saved; the process need not wait on the sound device's thread to end.
  Prefs::SaveIfChanged();
  audio::Mixer::LeaveOpenDeviceToExit();
  if (o.demoReport) PrintDemoReport(engine, autopilot, frames);
  if (o.reportObjects) std::printf("objects: end live %zu\n", Object::LiveCount());
  if (!o.screenshot.empty())
    if (const std::string why = DevHooks::Get().screenshot(o.screenshot); !why.empty()) {
      std::fprintf(stderr, "tilt-highway: cannot write %s: %s\n", o.screenshot.c_str(), why.c_str());
      return 1;
    }
  return 0;
}
