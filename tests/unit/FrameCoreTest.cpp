#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/DrawList.h"
#include "platform/Describe.h"
#include "platform/Ui.h"

namespace {

/// Appends its name to a shared trace on each hook.
class Tracer : public Component {
public:
  std::string label;
  std::vector<std::string>* trace = nullptr;
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void FixedUpdate() override { Note("fixed"); }
  void Note(const char* what) {
    if (trace) trace->push_back(label + " " + what);
  }
};

/// Makes another traced object the first time it starts, and one more on its first tick.
class Spawner : public Tracer {
public:
  void Start() override {
    Note("start");
    Make("child of start");
  }
  void Update() override {
    Note("update");
    if (!madeInUpdate) Make("child of update");
    madeInUpdate = true;
  }
  void Make(const char* name) {
    auto* t = gameObject().scene()->Create(name)->AddComponent<Tracer>();
    t->label = name;
    t->trace = trace;
  }
  bool madeInUpdate = false;
};

/// The world matrix worked out from scratch, up the parent chain.
Matrix4 FreshMatrix(const Transform& t) {
  const Matrix4 m = glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(Matrix4(1), t.localScale());
  return t.parent() ? FreshMatrix(*t.parent()) * m : m;
}

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0, 1e-4f) << what;
}

}  // namespace

class FrameCoreTest : public EngineTest {
protected:
  void SetUp() override {
    if (!TypeOf<Tracer>()) {
      RegisterClass<Tracer>("Tracer");
      RegisterClass<Spawner>("Spawner");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
  }
  template <class T = Tracer>
  T* Traced(GameObject* go, const std::string& label) {
    T* t = go->AddComponent<T>();
    t->label = label;
    t->trace = &trace;
    return t;
  }
  std::vector<std::string> trace;
};

// Components tick in the order of a walk over the scene: objects in creation order, each object's
// components in their order; what a pass creates joins the next pass, and starts before its first tick.
TEST_F(FrameCoreTest, ComponentsTickInSceneOrderAndNewOnesJoinTheNextPass) {
  GameObject* a = scene().Create("A");
  GameObject* b = scene().Create("B");
  Traced(b, "b1");
  Traced<Spawner>(a, "a1");
  Frames(1);
  // A component added to the older object later still ticks in the object's place.
  Traced(a, "a2");
  Frames(1);
  const std::vector<std::string> want = {
      // frame 1: too early for a physics step; the start steps, a start's new object among them, then ticks
      "a1 start", "b1 start", "child of start start", "a1 update", "b1 update", "child of start update",
      // frame 2: the physics step ticks only what has started; then the new ones start, and all tick
      "a1 fixed", "b1 fixed", "child of start fixed", "a2 start", "child of update start", "a1 update",
      "a2 update", "b1 update", "child of start update", "child of update update"};
  EXPECT_EQ(trace, want);

  // Inactive objects do not tick, and an object made active again ticks in its old place.
  trace.clear();
  a->SetActive(false);
  Frames(1);
  for (const std::string& s : trace) EXPECT_EQ(s.rfind("a", 0), std::string::npos) << s;
  trace.clear();
  a->SetActive(true);
  Destroy(b);
  Frames(1);
  std::vector<std::string> updates;
  for (const std::string& s : trace)
    if (s.ends_with(" update")) updates.push_back(s);
  EXPECT_EQ(updates, (std::vector<std::string>{"a1 update", "a2 update", "child of start update", "child of update update"}));
}

// activeInHierarchy is kept, not recomputed: it must follow every change of a flag or of a parent.
TEST_F(FrameCoreTest, ActiveInHierarchyFollowsFlagsAndParents) {
  GameObject* root = scene().Create("Root");
  GameObject* mid = scene().Create("Mid");
  GameObject* leaf = scene().Create("Leaf");
  GameObject* other = scene().Create("Other");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  EXPECT_TRUE(leaf->activeInHierarchy());
  root->SetActive(false);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());  // its own flag still holds it
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  other->SetActive(false);
  leaf->transform().SetParent(&other->transform());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform().SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  mid->transform().SetParent(&other->transform());
  Destroy(other);
  Frames(1);  // the parent's memory goes; its surviving child stands alone
  EXPECT_TRUE(root->activeInHierarchy());
}

// World poses are kept until a write to the transform or one above it: every write must show at once.
TEST_F(FrameCoreTest, WorldPosesFollowEveryWriteUpTheChain) {
  GameObject* a = scene().Create("A");
  GameObject* b = scene().Create("B");
  GameObject* c = scene().Create("C");
  b->transform().SetParent(&a->transform());
  c->transform().SetParent(&b->transform());
  c->transform().setLocalPosition({1, 2, 3});
  auto check = [&](const char* after) {
    const Transform& t = c->transform();
    const Matrix4 m = FreshMatrix(t);
    ExpectNear(t.position(), Vector3(m[3]), after);
    ExpectNear(Vector3(t.localToWorld()[3]), Vector3(m[3]), after);
    ExpectNear(t.forward(), glm::normalize(Vector3(m[2])), after);
    ExpectNear(t.TransformPoint({1, 0, 0}), Vector3(m * Vector4(1, 0, 0, 1)), after);
  };
  check("start");
  const uint32_t v = c->transform().version();
  a->transform().setPosition({5, 0, 0});
  check("moving the root");
  EXPECT_NE(c->transform().version(), v);
  b->transform().setLocalEulerAngles({0, 90, 0});
  check("turning the middle");
  a->transform().setLocalScale({2, 2, 2});
  check("scaling the root");
  EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-6f);
  c->transform().SetParent(&a->transform());
  check("re-parenting, keeping the world pose");
  c->transform().SetParent(&b->transform(), false);
  check("re-parenting, keeping the local pose");
  c->transform().setPosition({0, 0, 0});
  check("setting the world position");
  ExpectNear(c->transform().position(), Vector3(0), "set and read back");
}

// Headless, nothing draws the frame: unless a test asks to read it, the 2D draw list stays empty.
TEST_F(FrameCoreTest, HeadlessFramesRecordNoDrawListUnlessAsked) {
  GameObject* canvas = scene().Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* img = scene().Create("Image");
  img->transform().SetParent(&canvas->transform(), false);
  img->AddComponent<RectTransform>();
  img->AddComponent<Image>();
  Frames(1);
  EXPECT_GT(DrawList::Get().size(), 0u);  // the fixture reads it
  auto quiet = std::make_unique<HeadlessBackend>();
  engine->SetBackend(std::move(quiet));
  Frames(1);
  EXPECT_EQ(DrawList::Get().size(), 0u);
}
