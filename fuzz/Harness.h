#pragma once
/// What the fuzz targets do with one input, shared with the unit test that replays fuzz/regressions/.
/// Each function writes the bytes to a file in a private temporary folder and feeds it to the same entry
/// point the game uses for that kind of file. A broken property aborts, so that the fuzzer keeps the input.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ReplayPlayer.h"
#include "app/ScenarioRunner.h"
#include "engine/AssetDir.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/replay/ReplayFile.h"
#include "engine/text/FreeTypeFace.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"

namespace fuzz {

/// Frames one scenario input may run before the console reports an error, so that `frames 99999999` costs
/// no more than a short script.
inline constexpr const char* kMaxFrames = "120";

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
  }
}

/// A folder of this process only, made once and reused by every input.
inline const std::string& TempDir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string t = std::string(base && *base ? base : "/tmp") + "/th-fuzz-XXXXXX";
    Require(::mkdtemp(t.data()) != nullptr, "a temporary folder can be made");
    return t;
  }();
  return dir;
}

/// Removes a store and every file made beside it (backup, lock, temporary file, damaged copies), so that
/// each input starts from a clean folder.
inline void RemoveStore(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = path.substr(0, slash), stem = path.substr(slash + 1);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove_all(e.path(), ec);
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Require(bool(out), "the input can be written to the temporary folder");
}

/// Settings and classes as the game has them at start, once per process.
inline void SetUpGame() {
  static const bool done = [] {
    std::string error;
    Require(Settings::LoadFile(AssetDir() + "/settings.json", error), "the settings file loads");
    Settings::Set("services.db_path", ":memory:");
    RegisterAllTypes();
    return true;
  }();
  (void)done;
}

/// The keys an input names in its body, so that a file the store accepts can be checked key by key.
inline std::vector<std::string> KeysOf(const uint8_t* data, size_t size) {
  std::vector<std::string> keys;
  const auto j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!j.is_object() || !j.contains("body") || !j["body"].is_object()) return keys;
  for (const char* part : {"ints", "strings"})
    if (j["body"].contains(part) && j["body"][part].is_object())
      for (auto& [k, v] : j["body"][part].items()) keys.push_back(k);
  return keys;
}

/// The preference store: whatever it accepts from a file, it saves and reads back unchanged.
inline int FuzzPrefs(const uint8_t* data, size_t size) {
  static const bool declared = [] {
    Prefs::Declare(IntKey{"Score"});
    Prefs::Declare(StringKey{"GameOverBy"});
    return true;
  }();
  (void)declared;
  const std::string path = TempDir() + "/prefs.json";
  RemoveStore(path);
  WriteFile(path, data, size);
  // An odd-sized input also stands as the backup copy, so that the fallback path gets the same bytes.
  if (size % 2) WriteFile(path + ".bak", data, size);
  Prefs::Open(path);

  std::vector<std::string> keys = KeysOf(data, size);
  keys.push_back("Score");
  keys.push_back("GameOverBy");
  std::vector<std::pair<bool, std::string>> before;
  for (const std::string& k : keys) {
    std::string v;
    const bool has = Prefs::Describe(k, v);
    Require(has == Prefs::HasKey(k), "Describe and HasKey agree");
    before.emplace_back(has, v);
    Prefs::GetInt(k, -1);
    Prefs::GetString(k, "-");
  }
  {  // another copy of the game saves one key of its own meanwhile: ours must not undo it
    PrefStore other;
    other.Open(path);
    other.Set("OtherCopy", 1);
  }
  Prefs::Set(IntKey{"Score"}, Prefs::Get(IntKey{"Score"}) + 1);
  Prefs::Flush();
  Require(Prefs::SaveProblem().empty(), "a store in a plain folder saves");
  std::remove((path + ".bak").c_str());  // the main file alone must hold the save
  Prefs::Open(path);
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string v;
    const bool has = Prefs::Describe(keys[i], v);
    if (keys[i] == "Score" || keys[i] == "OtherCopy") continue;
    Require(has == before[i].first && v == before[i].second, "a saved store reads back unchanged");
  }
  Require(Prefs::GetInt("OtherCopy") == 1, "a save keeps what another copy saved");
  Prefs::DeleteAll();
  Log::TakeNew();
  return 0;
}

/// The scene loader: any file parses or fails with a message, and what parses builds or fails likewise.
/// Includes resolve inside the temporary folder, where the input is the only file.
inline int FuzzScene(const uint8_t* data, size_t size) {
  SetUpGame();
  Engine engine;  // components that ask for the engine while they are built find one
  InstallSystems(engine);
  engine.SetBackend(std::make_unique<HeadlessBackend>());
  const std::string dir = TempDir() + "/scenes";
  ::mkdir(dir.c_str(), 0700);
  const std::string path = dir + "/Fuzz.json";
  WriteFile(path, data, size);
  std::string error;
  if (auto file = ParseSceneFile(path, error)) {
    error.clear();
    auto scene = BuildScene(*file, 0, error);
    Require(scene || !error.empty(), "a scene that does not build says why");
  } else {
    Require(!error.empty(), "a file that does not parse says why");
  }
  Log::TakeNew();
  return 0;
}

/// The scenario console on a headless engine set up as the game sets it up for --script.
inline int FuzzScenario(const uint8_t* data, size_t size) {
  SetUpGame();
  ::setenv("TH_FUZZ_MAX_FRAMES", kMaxFrames, 0);
  const std::string dir = TempDir();
  // Each script starts from an empty store, as a test run with a fresh --prefs file does.
  const std::string prefs = dir + "/scenario-prefs.json";
  RemoveStore(prefs);
  Prefs::Open(prefs);
  const std::string path = dir + "/script.scn";
  WriteFile(path, data, size);
  {
    Engine engine;
    InstallSystems(engine);
    auto headless = std::make_unique<HeadlessBackend>();
    HeadlessBackend* backend = headless.get();
    engine.SetBackend(std::move(headless));
    const int code = RunScenario(engine, *backend, path);
    Require(code >= 0 && code <= 2, "the console ends with 0, 1 or 2");
  }
  Prefs::DeleteAll();
  Prefs::Flush();
  Log::TakeNew();
  return 0;
}

/// The font loader: any file loads or is refused with a reason, and a face that loads measures and places
/// glyphs inside its atlas at any size.
inline int FuzzFont(const uint8_t* data, size_t size) {
  FontFace::SetOpener(OpenFreeTypeFace);  // as the game installs it at start-up
  const std::string path = TempDir() + "/font.ttf";
  WriteFile(path, data, size);
  std::string why;
  const std::unique_ptr<Font> font = Font::LoadFile(path.c_str(), "Fuzz", why);
  if (!font) {
    Require(!why.empty(), "a refused font says why");
    return 0;
  }
  Require(font->LineHeight(1) > 0 && std::isfinite(font->LineHeight(1)), "a face has a line height");
  Font::Placed g;
  for (float px : {7.f, 18.f, 40.f, 90.f}) {
    const Vector2 m = font->Measure("Tilt Highway \xe2\x82\xac 1,450\nW\xc3\xa9g", px, 120);
    Require(std::isfinite(m.x) && std::isfinite(m.y), "a text measures to finite sizes");
    for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('B'), uint32_t(0x20AC), uint32_t(0x4E2D)})
      if (font->Place(cp, px, g))
        Require(g.u0 >= 0 && g.u0 <= g.u1 && g.u1 <= 1 && g.v0 >= 0 && g.v0 <= g.v1 && g.v1 <= 1,
                "a glyph lies inside the atlas");
  }
  return 0;
}

/// The replay reader: any bytes are taken apart or refused with a reason; what is taken apart names its run
/// and plays back (a bounded number of frames, its own build's checks skipped) until it ends or goes astray.
inline int FuzzReplay(const uint8_t* data, size_t size) {
  SetUpGame();
  std::string error;
  auto run = replay::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!run) {
    Require(!error.empty(), "a file that is no replay says why");
    return 0;
  }
  run->frameCount = std::min<uint32_t>(run->frameCount, 120);
  {
    Engine engine;
    InstallSystems(engine);
    engine.SetBackend(std::make_unique<HeadlessBackend>());
    auto player = std::make_unique<ReplayPlayer>(std::move(*run), [](const std::string&, const std::string&) { return true; });
    ReplayPlayer& p = *player;
    engine.AddSystem(std::move(player));
    engine.SetInputSeam(&p);
    Require(replay::RunId(p.run()).size() == 64, "a run has a name");
    if (p.Begin(engine, error))
      while (p.playing()) engine.Frame(engine.backend().FrameTime());
    else
      Require(!error.empty(), "a replay that cannot begin says why");
  }
  Prefs::DeleteAll();
  Log::TakeNew();
  return 0;
}

}  // namespace fuzz
