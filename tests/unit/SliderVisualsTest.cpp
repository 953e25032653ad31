#include <algorithm>

#include "EngineFixture.h"
#include "engine/DrawList.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

namespace {

/// A screen box (pixels from the top-left) around an element and everything under it.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const GameObject& go) {
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
      Vector2 c[4];
      rt->GetScreenCorners(c);
      for (Vector2 p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
    }
    for (const Transform* t : go.transform().children()) Add(t->gameObject());
  }
  bool Contains(Vector2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};

/// Draw commands whose centre lies in the box.
size_t CommandsIn(const Box& box) {
  size_t n = 0;
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i) {
    const Vector2* c = d[i].corners;
    n += box.Contains((c[0] + c[1] + c[2] + c[3]) * 0.25f);
  }
  return n;
}

GameObject* Element(Scene& scene, const char* name, GameObject* parent, Vector2 size) {
  GameObject* go = scene.Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<RectTransform>()->sizeDelta = size;
  return go;
}

/// A stretched child: it covers its parent.
GameObject* Cover(Scene& scene, const char* name, GameObject* parent, Color color) {
  GameObject* go = Element(scene, name, parent, {0, 0});
  auto* rt = go->GetComponent<RectTransform>();
  rt->anchorMin = Vector2(0);
  rt->anchorMax = Vector2(1);
  go->AddComponent<Image>()->color = color;
  return go;
}

const DrawCommand* QuadOfColour(Color c) {
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].type == DrawCommand::Quad && d[i].color == c) return &d[i];
  return nullptr;
}

}  // namespace

class SliderVisualsTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
  }
};

// The run hides a meter by deactivating the first two children of its slider: every picture of the meter
// (frame, fill, icon, cap) must go with them, in every game scene as its file builds the meters.
TEST_F(SliderVisualsTest, HidingTheFirstTwoChildrenOfEachMeterHidesAllOfIt) {
  for (int index : {3, 5, 7, 9}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    ASSERT_TRUE(engine->LoadNow(index)) << engine->lastError();
    Frames(90);  // the meters have slid onto the screen
    std::vector<GameObject*> meters;
    for (const char* name : {"CoinMeter", "VoteMeter", "FuelMeter", "DistanceMeter"})
      if (GameObject* m = FindObject(name); m && m->GetComponent<Slider>()) meters.push_back(m);
    ASSERT_FALSE(meters.empty());
    for (GameObject* m : meters) {
      Box box;
      box.Add(*m);
      EXPECT_GT(CommandsIn(box), 0u) << m->name << " shows nothing while shown";
      for (int i = 0; i < 2; ++i) m->transform().GetChild(i)->gameObject().SetActive(false);
    }
    Frames(1);
    for (GameObject* m : meters) {
      Box box;
      box.Add(*m);
      EXPECT_EQ(CommandsIn(box), 0u) << m->name << " still shows while hidden";
    }
  }
}

// The fill follows the value: a filled image is cut to the value's share (its picture with it), any other
// element is stretched over that share of its parent along the slider's direction.
TEST_F(SliderVisualsTest, TheFillFollowsTheValueAsAFilledImageOrByItsAnchors) {
  GameObject* canvas = scene().Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* meter = Element(scene(), "Meter", canvas, {200, 20});
  meter->GetComponent<RectTransform>()->setAnchoredPosition({0, -300});
  Slider* s = meter->AddComponent<Slider>();
  Cover(scene(), "Background", meter, Color(0, 0, 0, 0.5f));
  GameObject* fill = Cover(scene(), "Fill", meter, Color(0, 1, 0, 1));
  s->fillRect = fill->GetComponent<RectTransform>();
  s->setMaxValue(100);
  s->setValue(25);
  Frames(1);
  // Stretched from the left over a quarter of the bar at (384, 512 + 300) on the reference screen.
  const DrawCommand* back = QuadOfColour(Color(0, 0, 0, 0.5f));
  const DrawCommand* f = QuadOfColour(Color(0, 1, 0, 1));
  ASSERT_TRUE(back && f);
  EXPECT_LT(back, f);  // the fill draws over the background
  EXPECT_NEAR(f->corners[0].x, 284, 1e-3f);
  EXPECT_NEAR(f->corners[1].x, 284 + 50, 1e-3f);
  EXPECT_NEAR(f->corners[0].y, 512 + 300 - 10, 1e-3f);
  EXPECT_NEAR(f->uv.width, 1, 1e-6f);  // a stretched element keeps its whole picture

  s->direction = Slider::RightToLeft;
  Frames(1);
  f = QuadOfColour(Color(0, 1, 0, 1));
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->corners[0].x, 484 - 50, 1e-3f);
  EXPECT_NEAR(f->corners[1].x, 484, 1e-3f);

  // A filled image, from the bottom: a quarter of the rectangle and of the picture, both from below.
  s->direction = Slider::BottomToTop;
  Image* img = fill->GetComponent<Image>();
  img->filled = true;
  img->fillMethod = Image::Vertical;
  auto* frt = fill->GetComponent<RectTransform>();
  frt->anchorMin = Vector2(0);
  frt->anchorMax = Vector2(1);
  s->setValue(50);
  Frames(1);
  EXPECT_NEAR(img->fillAmount, 0.5f, 1e-6f);
  f = QuadOfColour(Color(0, 1, 0, 1));
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->corners[0].x, 284, 1e-3f);
  EXPECT_NEAR(f->corners[1].x, 484, 1e-3f);
  EXPECT_NEAR(f->corners[0].y, 512 + 300, 1e-3f);
  EXPECT_NEAR(f->corners[3].y, 512 + 300 + 10, 1e-3f);
  EXPECT_NEAR(f->uv.y, 0.5f, 1e-6f);
  EXPECT_NEAR(f->uv.height, 0.5f, 1e-6f);

  // An empty meter draws no fill; the slider itself never draws.
  s->setValue(0);
  Frames(1);
  EXPECT_EQ(QuadOfColour(Color(0, 1, 0, 1)), nullptr);
  fill->SetActive(false);
  meter->transform().GetChild(0)->gameObject().SetActive(false);
  s->setValue(80);
  Frames(1);
  Box box;
  box.Add(*meter);
  EXPECT_EQ(CommandsIn(box), 0u);
}
