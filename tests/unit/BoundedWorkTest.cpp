// Work stays bounded whatever the input says: the physics catch-up of one frame, and what a scene file may
// ask the loader to build; a settings file that cannot be used says where.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "app/App.h"
#include "engine/AssetDir.h"
#include "engine/SceneFile.h"
#include "platform/Describe.h"
#include "platform/Settings.h"

namespace {

namespace fs = std::filesystem;

class StepCounter : public Component {
public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class BoundedWorkTest : public EngineTest {
protected:
  void SetUp() override {
    if (!TypeOf<StepCounter>()) {
      RegisterClass<StepCounter>("StepCounter");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    counter = scene().Create("Counter")->AddComponent<StepCounter>();
    engine->AwakeAndStart(*counter);
  }
  StepCounter* counter = nullptr;
};

TEST_F(BoundedWorkTest, PhysicsCatchUpIsCappedPerFrameAndDropsTheRest) {
  struct Case {
    float dt;
    int steps;  // in this frame, then one frame of 1/60 s after it
  };
  for (const Case& c : {Case{0.1f, 5}, Case{1.f, Engine::kMaxPhysicsSteps}, Case{1e30f, Engine::kMaxPhysicsSteps},
                        Case{3e38f, Engine::kMaxPhysicsSteps}}) {
    SCOPED_TRACE(c.dt);
    Frames(1, 0);
    counter->steps = 0;
    Frames(1, c.dt);
    EXPECT_EQ(counter->steps, c.steps);
    counter->steps = 0;
    Frames(3, 1.f / 60.f);  // the dropped time is not made up later
    EXPECT_LE(counter->steps, 3);
  }
}

/// Writes a scene file into the test's folder; returns its path.
std::string WriteScene(const std::string& name, const std::string& text) {
  const fs::path dir = fs::path(::testing::TempDir()) / "th-bounded";
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  std::ofstream(path) << text;
  return path;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(SceneFileBudget, HostileFilesFailQuicklyWithTheirReason) {
  RegisterAllTypes();
  const int deep = 20000;
  // Seven levels of files that each include the next ten times: ten million parses without a budget.
  WriteScene("Fan7.json", "{\"objects\": [{\"name\": \"Leaf\"}]}");
  for (int level = 6; level >= 0; --level) {
    std::string text = "{\"include\": [";
    for (int i = 0; i < 10; ++i) text += std::string(i ? ", " : "") + "\"Fan" + std::to_string(level + 1) + ".json\"";
    WriteScene("Fan" + std::to_string(level) + ".json", text + "], \"objects\": []}");
  }
  struct Case {
    const char* file;
    std::string text;
    std::string error;  // after "PATH:"
  };
  const Case cases[] = {
      {"Deep.json", "{\"objects\":[" + Repeat("{\"children\":[", deep) + Repeat("]}", deep) + "]}",
       "1: nested more than 100 levels deep"},
      {"Counts.json",
       "{\"objects\": [\n  {\"name\": \"Row\", \"count\": 10000, \"children\": [\n    {\"name\": \"Cell\", \"count\": "
       "10000}\n  ]}\n]}",
       "2: a scene builds more than 20000 objects"},
      {"Many.json",
       "{\"objects\": [\n" + Repeat("{\"name\": \"A\", \"count\": 5000},\n", 4) + "{\"name\": \"Last\"}\n]}",
       "6: a scene builds more than 20000 objects"},
      {"Prefab.json",
       "{\"prefabs\": {\"Big\": {\"count\": 200, \"children\": [{\"count\": 200}]}},\n \"objects\": []}",
       "1: a scene builds more than 20000 objects"},
      {"Fan0.json", "", "1: a scene includes more than 64 files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = c.text.empty() ? (fs::path(::testing::TempDir()) / "th-bounded" / c.file).string()
                                            : WriteScene(c.file, c.text);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ParseSceneFile(path, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(error.substr(error.find(".json:") + 6), c.error) << error;
  }
  // Just inside the limits, a file parses.
  std::string error;
  EXPECT_TRUE(ParseSceneFile(WriteScene("Edge.json", "{\"objects\": [{\"count\": 100, \"children\": [{\"count\": 198}]}," +
                                                         Repeat("{\"children\":[", 49) + Repeat("]}", 49) + "]}"),
                             error))
      << error;
}

TEST(SettingsFile, MissingOrBrokenFilesNameTheirFileAndLine) {
  const fs::path dir = fs::path(::testing::TempDir()) / "th-settings";
  fs::create_directories(dir);
  struct Case {
    const char* name;
    const char* text;  // null: no file
    std::string error;
  };
  const Case cases[] = {
      {"missing", nullptr, ":1: cannot read the settings file"},
      {"broken", "{\n  \"a\": \"1\",\n  \"b\": \n}\n", ":4: [json.exception.parse_error.101]"},
      {"list", "[\"a\", 1]", ":1: the settings file must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string() + ".json";
    fs::remove(path);
    if (c.text) std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(Settings::LoadFile(path, error));
    EXPECT_EQ(error.rfind(path + c.error, 0), 0u) << error;
  }
}

// The game does not start on a settings file it cannot use: it says which file and line, and exits 2.
TEST(SettingsFile, TheGameStopsAtStartOnABrokenFile) {
  const fs::path dir = fs::path(::testing::TempDir()) / "th-assets";
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json") << "{\n  \"store.url\": \"x\"\n  \"ads.fill\": \"fill\"\n}\n";
  const std::string assets = AssetDir();
  SetAssetDir(dir.string());
  AppOptions o;
  o.headless = true;
  o.frames = 1;
  ::testing::internal::CaptureStderr();
  const int status = RunApp(o);
  const std::string err = ::testing::internal::GetCapturedStderr();
  SetAssetDir(assets);
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find((dir / "settings.json").string() + ":3: "), std::string::npos) << err;
}

}  // namespace
