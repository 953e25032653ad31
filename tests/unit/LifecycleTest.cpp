// One lifecycle rule: every component wakes (Awake) once, on its object's first activation — the scene
// load, SetActive(true) of an object loaded inactive, Instantiate — or when added to an active object of a
// running scene; it starts before its first tick; a destroyed component is never found.
#include <filesystem>
#include <fstream>
#include <functional>

#include "EngineFixture.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Describe.h"

namespace {

namespace fs = std::filesystem;

class LifeProbe : public Component {
public:
  std::string label;
  std::string labelAtAwake;  // what the scene data had set when Awake ran
  int awakes = 0, starts = 0, updates = 0;
  void Awake() override {
    ++awakes;
    labelAtAwake = label;
  }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  static void Reflect(TypeBuilder<LifeProbe>& t) { t.field("label", &LifeProbe::label); }
};

constexpr const char* kScene = R"({
  "name": "Lifecycle",
  "prefabs": {
    "Clone": { "name": "Clone", "components": [{ "type": "LifeProbe", "label": "clone" }],
               "children": [{ "name": "CloneHidden", "active": false,
                              "components": [{ "type": "LifeProbe", "label": "clone hidden" }] }] }
  },
  "objects": [
    { "name": "Shown", "components": [{ "type": "LifeProbe", "label": "shown" }] },
    { "name": "Hidden", "active": false, "components": [{ "type": "LifeProbe", "label": "hidden" }],
      "children": [{ "name": "HiddenChild", "components": [{ "type": "LifeProbe", "label": "hidden child" }] }] },
    { "name": "Host" }
  ]
})";

class LifecycleTest : public EngineTest {
public:
  void SetUp() override {
    if (!TypeOf<LifeProbe>()) {
      RegisterClass<LifeProbe>("LifeProbe");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    Load();
  }
  /// Loads the scene afresh.
  void Load() {
    // One file per test: CTest runs the tests of this file side by side.
    const fs::path path = fs::path(::testing::TempDir()) /
                          ("th-lifecycle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::ofstream(path) << kScene;
    std::string error;
    auto file = ParseSceneFile(path.string(), error);
    ASSERT_TRUE(file) << error;
    auto built = BuildScene(*file, 0, error);
    ASSERT_TRUE(built) << error;
    ASSERT_TRUE(engine->Replace(std::move(built)));
  }
  static LifeProbe* Probe(GameObject* go) { return go ? go->GetComponent<LifeProbe>() : nullptr; }
  const Template& Clone() { return *scene().FindTemplate("Clone"); }
  GameObject* Named(const char* name) {
    for (const auto& o : scene().objects())
      if (o->alive() && o->name == name) return o.get();
    return nullptr;
  }
};

TEST_F(LifecycleTest, EveryComponentWakesOnceOnFirstActivationAndStartsBeforeItsFirstTick) {
  struct Case {
    const char* what;
    std::function<LifeProbe*(LifecycleTest&)> act;  // returns the probe to look at
    int awakesAtOnce;       // right after the act, before any frame
    const char* labelAtAwake;
    int startsAfterFrames;  // after two frames
  };
  const Case cases[] = {
      {"loaded active", [](LifecycleTest& t) { return Probe(t.Named("Shown")); }, 1, "shown", 1},
      {"loaded inactive", [](LifecycleTest& t) { return Probe(t.Named("Hidden")); }, 0, "", 0},
      {"child of an object loaded inactive", [](LifecycleTest& t) { return Probe(t.Named("HiddenChild")); }, 0, "", 0},
      {"activated",
       [](LifecycleTest& t) {
         t.Named("Hidden")->SetActive(true);
         return Probe(t.Named("Hidden"));
       },
       1, "hidden", 1},
      {"child woken with its parent",
       [](LifecycleTest& t) {
         t.Named("Hidden")->SetActive(true);
         return Probe(t.Named("HiddenChild"));
       },
       1, "hidden child", 1},
      {"activated, deactivated and activated again",
       [](LifecycleTest& t) {
         GameObject* h = t.Named("Hidden");
         h->SetActive(true);
         h->SetActive(false);
         h->SetActive(true);
         return Probe(h);
       },
       1, "hidden", 1},
      {"added in a running scene", [](LifecycleTest& t) { return t.Named("Host")->AddComponent<LifeProbe>(); }, 1, "", 1},
      {"added to an inactive object",
       [](LifecycleTest& t) {
         t.Named("Host")->SetActive(false);
         return t.Named("Host")->AddComponent<LifeProbe>();
       },
       0, "", 0},
      {"added to an inactive object, then activated",
       [](LifecycleTest& t) {
         GameObject* host = t.Named("Host");
         host->SetActive(false);
         LifeProbe* p = host->AddComponent<LifeProbe>();
         host->SetActive(true);
         return p;
       },
       1, "", 1},
      {"instantiated",
       [](LifecycleTest& t) { return Probe(Scenes::Instantiate(t.Clone())); }, 1, "clone", 1},
      {"inactive part of a clone",
       [](LifecycleTest& t) {
         GameObject* clone = Scenes::Instantiate(t.Clone());
         return Probe(&clone->transform().GetChild(0)->gameObject());
       },
       0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    LifeProbe* p = c.act(*this);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->awakes, c.awakesAtOnce);
    EXPECT_EQ(p->labelAtAwake, c.labelAtAwake);
    // Only the load itself runs start steps before a frame (the scene-start step).
    EXPECT_EQ(p->starts, std::string_view(c.what) == "loaded active" ? 1 : 0);
    Frames(2);
    EXPECT_EQ(p->awakes, c.awakesAtOnce);  // never a second time
    EXPECT_EQ(p->starts, c.startsAfterFrames);
    EXPECT_EQ(p->updates, c.startsAfterFrames ? 2 : 0);  // started before its first tick
  }
}

TEST_F(LifecycleTest, ADestroyedComponentIsNeverFound) {
  GameObject* shown = Named("Shown");
  LifeProbe* p = Probe(shown);
  ASSERT_TRUE(p);
  Frames(1);
  Destroy(shown);
  // Gone at once, though its memory stays until the end of the frame.
  EXPECT_EQ(shown->GetComponent<LifeProbe>(), nullptr);
  EXPECT_EQ(shown->GetComponent(TypeOf<LifeProbe>()), nullptr);
  std::vector<LifeProbe*> all;
  shown->GetComponents(all);
  EXPECT_TRUE(all.empty());
  // A destroyed object's components neither wake nor start again on activation.
  GameObject* hidden = Named("Hidden");
  LifeProbe* h = Probe(hidden);
  Destroy(hidden);
  hidden->SetActive(true);
  EXPECT_EQ(h->awakes, 0);
}

class Unregistered : public Component {};
class DerivedOfUnregistered : public Unregistered {
public:
  static void Reflect(TypeBuilder<DerivedOfUnregistered>& t) { t.base<Unregistered>(); }
};

TEST(ReflectionOrder, RegisteringADerivedClassBeforeItsBaseFailsLoudly) {
  EXPECT_DEATH(RegisterClass<DerivedOfUnregistered>("DerivedOfUnregistered"), "registered before its base");
}

}  // namespace
