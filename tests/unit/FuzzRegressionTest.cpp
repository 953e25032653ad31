// Every input the fuzzers once broke the game with, fed again through the fuzz targets' own harness: each
// must run to the end (a crash, sanitizer report or broken property aborts the test process).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/Harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* target) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(TH_TEST_DIR) / ".." / "fuzz" / "regressions" / target;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Target {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzRegression : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegression, EveryKeptInputRunsThrough) {
  const auto files = Inputs(GetParam().name);
  // The seeds must pass too: a harness that rejects valid files would make the regressions prove nothing.
  const fs::path seeds = fs::path(TH_TEST_DIR) / ".." / "fuzz" / "corpus" / GetParam().name;
  std::vector<fs::path> all = files;
  for (const auto& e : fs::directory_iterator(seeds)) all.push_back(e.path());
  ASSERT_GT(all.size(), files.size()) << "no seed inputs in " << seeds;
  for (const fs::path& f : all) {
    SCOPED_TRACE(f.string());
    const std::vector<uint8_t> bytes = Bytes(f);
    GetParam().run(bytes.data(), bytes.size());
  }
}

// What the kept inputs once broke, checked as the game sees it: a damaged file is reported, not thrown.
TEST(FuzzFindings, WrongTypedHeaderFieldsAreDamageNotExceptions) {
  const std::string dir = fuzz::TempDir();
  const std::string prefs = dir + "/typed.json";
  fuzz::RemoveStore(prefs);
  std::ofstream(prefs) << R"({"format": 1, "body": {}, "check": 0})";
  Prefs::Open(prefs);
  EXPECT_TRUE(fs::exists(prefs + ".damaged.1"));
  EXPECT_FALSE(Prefs::HasKey("Score"));

  fuzz::SetUpGame();
  struct Case {
    const char* text;
    std::string error;  // after "FILE:"
  };
  for (const Case& c : {Case{"{\n  \"name\": 5,\n  \"objects\": []\n}\n", "2: \"name\" must be a string"},
                        Case{"{\"name\": \"Big\",\n \"objects\": [ { \"position\": [1e999, 0, 0] } ]}",
                             "2: [json.exception.out_of_range.406] number overflow parsing '1e999'"}}) {
    const std::string scene = dir + "/Typed.json";
    std::ofstream(scene) << c.text;
    std::string error;
    EXPECT_FALSE(ParseSceneFile(scene, error)) << c.text;
    EXPECT_EQ(error, scene + ":" + c.error);
  }
}

// The seed preference file is one the store accepts, so that fuzzing starts from the reading path.
TEST(FuzzFindings, SeedPreferenceFileIsAccepted) {
  const std::string path = fuzz::TempDir() + "/seed.json";
  fs::copy_file(fs::path(TH_TEST_DIR) / ".." / "fuzz" / "corpus" / "prefs" / "prefs.json", path,
                fs::copy_options::overwrite_existing);
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("Score"), 1450);
  EXPECT_EQ(Prefs::GetString("GameOverBy"), "Crash");
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression,
                         ::testing::Values(Target{"prefs", fuzz::FuzzPrefs}, Target{"scene", fuzz::FuzzScene},
                                           Target{"scenario", fuzz::FuzzScenario}, Target{"font", fuzz::FuzzFont},
                                           Target{"replay", fuzz::FuzzReplay}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A key that is not UTF-8 (a console `prefs set` can write any bytes) is refused when it is set, so that
// the file never holds a key its reader would refuse; a value that is not UTF-8 is kept with U+FFFD, in
// memory as on disk.
TEST(FuzzFindings, BytesThatAreNotUtf8AreRefusedInKeysAndReplacedInValues) {
  const std::string path = fuzz::TempDir() + "/bytes.json";
  fuzz::RemoveStore(path);
  Prefs::Open(path);
  Prefs::SetString("Name", "A\xff");
  Prefs::SetInt("K\xc3", 7);
  Prefs::SetInt("K\xed\xa0\x80", 7);  // an encoded surrogate
  Prefs::SetInt("K\xc0\xaf", 7);       // an overlong "/"
  std::string shown;
  ASSERT_TRUE(Prefs::Describe("Name", shown));
  EXPECT_EQ(shown, "\"A\xef\xbf\xbd\"");
  EXPECT_EQ(Prefs::GetString("Name"), "A\xef\xbf\xbd");
  EXPECT_FALSE(Prefs::HasKey("K\xc3"));
  EXPECT_FALSE(Prefs::HasKey("K\xed\xa0\x80"));
  EXPECT_FALSE(Prefs::HasKey("K\xc0\xaf"));
  Prefs::SetInt("Kë", 8);  // UTF-8 is welcome
  Prefs::Flush();
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetString("Name"), "A\xef\xbf\xbd");
  EXPECT_EQ(Prefs::GetInt("Kë"), 8);
  EXPECT_FALSE(Prefs::HasKey("K\xef\xbf\xbd"));
  EXPECT_FALSE(fs::exists(path + ".damaged.1"));
}

// The fuzz bound on console scripts counts every frame of the script, whichever command runs it.
TEST(FuzzFindings, FrameLimitEndsTheScriptAsMalformed) {
  fuzz::SetUpGame();
  ::setenv("TH_FUZZ_MAX_FRAMES", "5", 1);
  struct Case {
    const char* script;
    int status;
  };
  for (const Case& c : {Case{"load EngineTest\nframes 5\n", 0}, Case{"load EngineTest\nframes 3\nframes 3\n", 2},
                        Case{"load EngineTest\nframes 2\nuntil scene 99 max 10\n", 2},
                        Case{"load EngineTest\nuntil scene 99 max 4\n", 1}}) {
    const std::string path = fuzz::TempDir() + "/limit.scn";
    std::ofstream(path) << c.script;
    Engine engine;
    InstallSystems(engine);
    auto headless = std::make_unique<HeadlessBackend>();
    HeadlessBackend* backend = headless.get();
    engine.SetBackend(std::move(headless));
    EXPECT_EQ(RunScenario(engine, *backend, path), c.status) << c.script;
  }
  ::unsetenv("TH_FUZZ_MAX_FRAMES");
}
