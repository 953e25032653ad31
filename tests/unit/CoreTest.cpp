/*
 * Exercises the engine's core services through small fixtures: message dispatch, object handles,
 * field reflection, scene file parsing and the preferences store. The engine tests run on a loaded
 * scene with two small components whose registered names are what dispatch and reflection look up.
 * The scene file tests need no engine: they write JSON to the temporary folder, parse it and check
 * the result or the error text. The preferences tests follow a cycle of open, set, flush and
 * reopen, and tamper with the files on disk in between, so each clears its own path first.
 */
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "StoreFiles.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Describe.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Prefs.h"

namespace {

/// Two receivers of the same message on one object, and a plain listener of another.
class Counter : public Component {
public:
  int hits = 0;
  float last = 0;
  Ref<GameObject> friendRef;
  void Hit() { ++hits; }
  void Add(float v) { last = v; ++hits; }
  // Only the names listed here can be reached through reflection or messages; "last" is left out,
  // so tests read it directly.
  static void Reflect(TypeBuilder<Counter>& t) {
    t.field("hits", &Counter::hits).field("friendRef", &Counter::friendRef).op("Hit", &Counter::Hit).op("Add", &Counter::Add);
  }
};
class Other : public Component {
public:
  int hits = 0;
  // Adds ten where the other receiver adds one, so a message delivered to the wrong component
  // shows up in the count.
  void Hit() { hits += 10; }
  static void Reflect(TypeBuilder<Other>& t) { t.op("Hit", &Other::Hit); }
};

// The fixture calls this before each test, while the registry outlives a test, so the lookup makes
// repeat calls return early. Both classes must be registered before Finalize.
void RegisterTestClasses() {
  if (TypeOf<Counter>()) return;
  RegisterClass<Counter>("Counter");
  RegisterClass<Other>("Other");
  Registry::Get().Finalize();
}

}  // namespace

class CoreTest : public EngineTest {
protected:
  // The test classes are registered before the base fixture builds the engine and loads its scene.
  void SetUp() override {
    RegisterTestClasses();
    EngineTest::SetUp();
  }
};

TEST_F(CoreTest, MessageRunsEveryReceiverOnTheObjectAndNothingElse) {
  GameObject* go = scene().Create("Target");
  auto* a = go->AddComponent<Counter>();
  auto* b = go->AddComponent<Other>();
  auto* elsewhere = scene().Create("Elsewhere")->AddComponent<Counter>();
  // The result counts the receivers that ran: one on each of the two components of this object,
  // and none for the same class on another object.
  EXPECT_EQ(SendMessage(go, "Hit"), 2);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 10);
  EXPECT_EQ(elsewhere->hits, 0);
  EXPECT_EQ(SendMessage(go, "NoSuchOperation"), 0);  // no receiver: nothing happens
  EXPECT_EQ(SendMessage(go, "Add", Value(2)), 1);      // an integer converts to the float argument
  EXPECT_FLOAT_EQ(a->last, 2.f);
  EXPECT_EQ(SendMessage(go, "Add", Value("text")), 0); // a value of the wrong kind reaches nobody
}

TEST_F(CoreTest, ReferencesReadNullOnceTheirObjectIsDestroyed) {
  GameObject* target = scene().Create("Target");
  GameObject* child = scene().Create("Child");
  child->transform().SetParent(&target->transform());
  auto* holder = scene().Create("Holder")->AddComponent<Counter>();
  holder->friendRef = child;
  Ref<Counter> comp = target->AddComponent<Counter>();
  // No frame runs between this call and the next two checks, so the handles must read null from
  // the destruction itself, not from the later release of memory.
  Destroy(target);
  EXPECT_FALSE(holder->friendRef);  // the child went with its parent, at once
  EXPECT_FALSE(comp);
  Frames(1);                        // memory goes at the end of the frame
  EXPECT_EQ(holder->friendRef.get(), nullptr);
  GameObject* reused = scene().Create("New");  // a reused slot must not revive old handles
  EXPECT_FALSE(holder->friendRef);
  EXPECT_NE(reused, nullptr);
}

TEST_F(CoreTest, ReflectionSeesPrivateNamesAndConvertsOnWrite) {
  GameObject* go = scene().Create("Target");
  auto* c = go->AddComponent<Counter>();
  const FieldInfo* f = TypeOf<Counter>()->FindField("hits");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->set(static_cast<Component*>(c), Value(7)));
  EXPECT_EQ(c->hits, 7);
  // A refused conversion reports false and leaves the field as it was, hence the 7 read back
  // below.
  EXPECT_FALSE(f->set(static_cast<Component*>(c), Value("seven")));
  EXPECT_EQ(f->get(static_cast<Component*>(c)).asInt(), 7);
}

TEST(SceneFileTest, MalformedFilesNameFileAndLine) {
  RegisterAllTypes();
  const std::string path = testing::TempDir() + "/bad_scene.json";
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"{\n \"objects\": [\n  { \"name\": \"A\",\n    \"components\": [ { \"type\": \"NoSuchClass\" } ] }\n ]\n}", ":4: unknown component class"},
      {"{\n \"objects\": [\n  { \"name\": \"A\", \n\n  ]\n}", ":5:"},
      {"{ \"objects\": 3 }", ":1: \"objects\" must be a list"},
      {"{ \"name\": \"x\" }", ":1: a scene file needs"},
      {"{\n \"objects\": [ { \"name\": \"A\", \"position\": [1, 2] } ] }", "three numbers"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // parser opens the file.
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(ParseSceneFile(path, error)) << c.text;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST(SceneFileTest, APrefabInstanceAmongChildrenStartsFromThePrefab) {
  RegisterAllTypes();
  const std::string path = testing::TempDir() + "/prefab_children.json";
  std::ofstream(path) << R"({
    "prefabs": { "Block": { "euler": [270, 0, 0], "components": [ { "type": "Rigidbody", "mass": 5 } ] } },
    "objects": [
      { "prefab": "Block", "name": "Root" },
      { "name": "Holder", "children": [ { "prefab": "Block", "name": "Child", "position": [1, 2, 3] } ] }
    ]
  })";
  std::string error;
  const auto file = ParseSceneFile(path, error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->objects.size(), 2u);
  ASSERT_EQ(file->objects[1].children.size(), 1u);
  // The same prefab is checked as a top-level object and as a nested child, since both places must
  // expand it.
  for (const ObjectDesc* d : {&file->objects[0], &file->objects[1].children[0]}) {
    EXPECT_EQ(d->euler, Vector3(270, 0, 0)) << d->name;  // the prefab's pose and components …
    ASSERT_EQ(d->components.size(), 1u) << d->name;
    // The fallback of 0 makes a lost "mass" field fail the comparison instead of throwing.
    EXPECT_EQ(d->components[0].fields.value().value("mass", 0), 5) << d->name;
  }
  EXPECT_EQ(file->objects[1].children[0].position, Vector3(1, 2, 3));  // … under the instance's own fields
  std::ofstream(path) << R"({ "objects": [ { "name": "Holder", "children": [ { "prefab": "Nothing" } ] } ] })";
  EXPECT_FALSE(ParseSceneFile(path, error));
  EXPECT_NE(error.find("unknown prefab \"Nothing\""), std::string::npos) << error;
  // Prefabs made of many copies of the one before multiply: the copies are bounded like the objects.
  std::string chain = R"({ "prefabs": { "P0": { "name": "Leaf" })";
  std::string children;
  // PREV is a placeholder that the loop below replaces with the name of the level before.
  for (int i = 0; i < 200; ++i) children += std::string(i ? ", " : "") + R"({ "prefab": "PREV" })";
  // With 200 children per level, P1 is 201 objects, P2 is 1 + 200 × 201 = 40,201, and P3 would
  // pass eight million, all from a short file.
  for (int level = 1; level <= 3; ++level) {
    std::string kids = children;
    // The search ends because the inserted names, such as "P0", never contain the placeholder.
    for (size_t at; (at = kids.find("PREV")) != std::string::npos;) kids.replace(at, 4, "P" + std::to_string(level - 1));
    chain += ", \"P" + std::to_string(level) + "\": { \"children\": [" + kids + "] }";
  }
  std::ofstream(path) << chain + R"( }, "objects": [ { "prefab": "P3" } ] })";
  EXPECT_FALSE(ParseSceneFile(path, error));
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST(PrefsTest, ADamagedFileIsSetAsideAndTheBackupKeepsTheLastSave) {
  const std::string path = testing::TempDir() + "/prefs_damaged.json";
  RemoveStoreFiles(path);
  Prefs::Open(path);
  Prefs::SetInt("Score", 42);
  Prefs::SetString("GameOverBy", "LevelUp");
  // This single flush has to leave the values in the backup too, because the main file is
  // destroyed next and 42 must still come back.
  Prefs::Flush();
  // Truncate the main file as a crash of the disk would.
  { std::ofstream(path, std::ios::trunc) << "{\"format\": \"tilt-highway-prefs\", \"bo"; }
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("Score"), 42);  // nothing saved before the damage is lost
  EXPECT_EQ(Prefs::GetString("GameOverBy"), "LevelUp");
  EXPECT_TRUE(std::ifstream(path + ".damaged.1").good());
  // Both copies garbled: defaults, and the game goes on.
  Prefs::Flush();  // (the main file restored from the backup)
  { std::ofstream(path, std::ios::trunc) << "garbage"; }
  { std::ofstream(path + ".bak", std::ios::trunc) << "more garbage"; }
  Prefs::Open(path);
  // Checked apart from the value, because GetInt gives 0 for an absent key as well as for a stored
  // 0.
  EXPECT_FALSE(Prefs::HasKey("Score"));
  EXPECT_EQ(Prefs::GetInt("Score"), 0);
}

TEST(PrefsTest, WritingTheSameValueIsNoChange) {
  const std::string path = testing::TempDir() + "/prefs_same.json";
  RemoveStoreFiles(path);
  Prefs::Open(path);
  Prefs::SetInt("Movement Count", 1);
  Prefs::Flush();
  // With the file deleted, its reappearance is the sign that a flush wrote something.
  std::remove(path.c_str());
  Prefs::SetInt("Movement Count", 1);  // unchanged: no file is written
  Prefs::Flush();
  EXPECT_FALSE(std::ifstream(path).good());
  // The counterpart: a changed value does bring the file back, so its absence above came from the
  // unchanged value.
  Prefs::SetInt("Movement Count", 2);
  Prefs::Flush();
  EXPECT_TRUE(std::ifstream(path).good());
}

TEST(PrefsTest, AWronglyTypedKeyIsLeftOutAlone) {
  RegisterAllTypes();  // declares "Score" as an integer key
  const std::string path = testing::TempDir() + "/prefs_typed.json";
  RemoveStoreFiles(path);
  Prefs::Open(path);
  Prefs::SetString("Score", "high");  // the wrong type, as a hand-edited file would hold it
  Prefs::SetInt("CurrentGameLevel", 5);
  Prefs::Flush();
  // Without the backup, the reopened values can come only from the main file.
  std::remove((path + ".bak").c_str());
  // Empties the log, so the lines searched below date from the reopening.
  Log::TakeNew();
  Prefs::Open(path);
  EXPECT_FALSE(Prefs::HasKey("Score"));
  EXPECT_EQ(Prefs::GetInt("CurrentGameLevel"), 5);  // the rest of the file stands
  bool logged = false;
  for (const std::string& l : Log::TakeNew()) logged |= l.find("\"Score\" holds a string") != std::string::npos;
  EXPECT_TRUE(logged);
}
