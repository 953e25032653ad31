// Bar maths: experience levels, scene maxima and clamping, the gradient bar's repaint steps and mask
// handling, and bars whose maximum was never set.
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "bars/GUIBar.h"
#include "bars/ScrollBarEssential.h"
#include "bars/ScrollBarEssentials.h"
#include "engine/DrawList.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace {

template <class T, class V>
V Field(T& obj, const char* name) {
  V out{};
  FieldTraits<V>::From(TypeOf<T>()->FindField(name)->get(&obj), out);
  return out;
}
template <class T, class V>
void SetField(T& obj, const char* name, V v) {
  ASSERT_TRUE(TypeOf<T>()->FindField(name)->set(&obj, FieldTraits<V>::To(v)));
}

/// Runs a drawing callback in every GUI pass, so that tests can draw plain bars.
class BarDrawer : public Component {
public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

/// Every quad recorded this frame, with finite corners.
bool AllCornersFinite() {
  const DrawList& list = DrawList::Get();
  for (size_t i = 0; i < list.size(); ++i)
    for (const Vector2& c : list[i].corners)
      if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
  return true;
}
size_t CountQuadsOf(const Texture* t) {
  size_t n = 0;
  const DrawList& list = DrawList::Get();
  for (size_t i = 0; i < list.size(); ++i) n += list[i].type == DrawCommand::Quad && list[i].texture == t;
  return n;
}

}  // namespace

class BarsTest : public EngineTest {
protected:
  void SetUp() override {
    if (!TypeOf<BarDrawer>()) {
      RegisterClass<BarDrawer>("BarsTestDrawer");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    scene().index = 3;  // the bars' maxima follow the loaded scene: stand in for the auto-rickshaw level
    Screen::SetSize(768, 1024);
  }
  BarDrawer& Drawer(std::function<void()> draw) {
    auto* d = scene().Create("Drawer")->AddComponent<BarDrawer>();
    d->draw = std::move(draw);
    engine->AwakeAndStart(*d);
    return *d;
  }
  template <class C>
  C& Add() {
    C* c = scene().Create("Bar")->AddComponent<C>();
    engine->AwakeAndStart(*c);
    return *c;
  }
};

TEST_F(BarsTest, ExperienceMaximumPerLevel) {
  ExperienceSystem bar;
  const std::pair<int, int> table[] = {{1, 100}, {2, 201}, {3, 304}, {5, 514}, {10, 1066}};
  for (auto [level, max] : table) EXPECT_EQ(bar.DetermineMaxVal(level), max) << "level " << level;
}

TEST_F(BarsTest, ExperienceLevelsUpAndDown) {
  struct Case {
    int level, value, max;
    int wantLevel, wantValue, wantMax;
  };
  const Case cases[] = {
      {1, 150, 100, 2, 50, 201},  // over the top: the old maximum is carried off
      {1, 100, 100, 2, 0, 201},   // exactly at it
      {1, 99, 100, 1, 99, 100},   // below: nothing
      {2, -10, 201, 1, 90, 100},  // below zero: one level down, the lower level's maximum added
      {1, -10, 100, 1, 0, 100},   // level 1 never drops
  };
  for (const Case& c : cases) {
    ExperienceSystem bar;
    SetField(bar, "level", c.level);
    SetField(bar, "current_value", c.value);
    SetField(bar, "max_value", c.max);
    bar.Update();
    EXPECT_EQ(bar.getLevel(), c.wantLevel) << c.level << "/" << c.value;
    EXPECT_EQ(bar.getCurrentValue(), c.wantValue) << c.level << "/" << c.value;
    EXPECT_EQ((Field<ExperienceSystem, int>(bar, "max_value")), c.wantMax) << c.level << "/" << c.value;
  }
}

TEST_F(BarsTest, SceneBarsClampOnTheTick) {
  // Scene 3: mana maximum 120, vote maximum 200; both hold values inside 0 … maximum.
  ManaSystems& mana = Add<ManaSystems>();
  VoteManaSystems& vote = Add<VoteManaSystems>();
  mana.Initialize();
  vote.Initialize();
  ASSERT_EQ(mana.max_value, 120);
  ASSERT_EQ(vote.max_value, 200);
  const std::pair<int, int> manaCases[] = {{130, 120}, {120, 120}, {60, 60}, {0, 0}, {-5, 0}};
  for (auto [in, out] : manaCases) {
    mana.current_value = in;
    Frames(1);
    EXPECT_EQ(mana.current_value, out) << in;
  }
  const std::pair<int, int> voteCases[] = {{250, 200}, {-1, 0}, {5, 5}};
  for (auto [in, out] : voteCases) {
    vote.current_value = in;
    Frames(1);
    EXPECT_EQ(vote.current_value, out) << in;
  }
}

TEST_F(BarsTest, UnsetMaximumDrawsNoGarbage) {
  // A bar whose maximum was never set (0) draws an empty fill, not an infinite or undefined rectangle.
  const Texture* frame = Assets::Get().Find<Texture>("ui_meter_frame");
  const Texture* fill = Assets::Get().Find<Texture>("ui_meter_fill_coin");
  ASSERT_TRUE(frame && fill);
  ScrollBarEssential& component = Add<ScrollBarEssential>();  // starts at 100 of 0
  SetField(component, "ScrollBarDimens", Rect(20, 40, 500, 64));
  SetField(component, "ScrollTexture", fill);
  SetField(component, "ScrollBarBubbleTexture", frame);
  for (bool vertical : {false, true}) {
    ManaSystem plain(Rect(20, 200, 500, 64), vertical, frame, fill, 30);
    GlobeBarSystem globe(Rect(20, 400, 500, 64), vertical, frame, fill, 0);
    SetField(component, "VerticleBar", vertical);
    Drawer([&] {
      plain.DrawBar();
      globe.DrawBar();
      component.DrawBar();
    });
    Frames(1);
    EXPECT_TRUE(AllCornersFinite()) << "vertical " << vertical;
    EXPECT_GT(CountQuadsOf(frame), 0u);
  }
}

TEST_F(BarsTest, MissingFrameTextureTilesNothing) {
  // The frame is tiled while width ÷ texture width > i: without a texture that would never end.
  const Texture* fill = Assets::Get().Find<Texture>("ui_meter_fill_coin");
  ManaSystem bar(Rect(0, 0, 300, 40), Rect(4, 4, 292, 32), false, nullptr, fill, 0);
  SetField(bar, "max_value", 400);
  SetField(bar, "current_value", 200);
  Drawer([&] { bar.DrawBar(); });
  Frames(1);
  EXPECT_EQ(CountQuadsOf(fill), 1u);
  EXPECT_TRUE(AllCornersFinite());
}

TEST_F(BarsTest, GlobeRevealsItsFillUnstretched) {
  // Half full: the fill is drawn at the bar's full size, clipped to its left half.
  const Texture* frame = Assets::Get().Find<Texture>("ui_meter_frame");
  const Texture* fill = Assets::Get().Find<Texture>("ui_meter_fill_vote");
  GlobeBarSystem globe(Rect(100, 300, 400, 64), false, frame, fill, 0);
  globe.Initialize();  // 100 of 200
  Drawer([&] { globe.DrawBar(); });
  Frames(1);
  const DrawList& list = DrawList::Get();
  const DrawCommand* drawn = nullptr;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].texture == fill) drawn = &list[i];
  ASSERT_NE(drawn, nullptr);
  // The left half of the bar shows the left half of the picture: cut, not squeezed into it.
  EXPECT_FLOAT_EQ(drawn->corners[0].x, 100);
  EXPECT_FLOAT_EQ(drawn->corners[1].x, 300);
  EXPECT_FLOAT_EQ(drawn->uv.x, 0);
  EXPECT_FLOAT_EQ(drawn->uv.width, 0.5f);
}

TEST_F(BarsTest, GradientRepaintsOnVisibleStepsWithHalvesToEven) {
  GUIBar& bar = Add<GUIBar>();
  struct Case {
    float from, to;
    bool repaint;
  };
  const Case cases[] = {
      {0.5f, 0.504f, false},  // 50 and 50
      {0.5f, 0.51f, true},    // 50 and 51
      {0.12f, 0.125f, false}, // 12.5 rounds to the even 12
      {0.13f, 0.125f, true},
      {0.38f, 0.375f, false}, // 37.5 rounds to the even 38
  };
  for (const Case& c : cases) {
    bar.Value = c.from;
    Frames(1);
    const int before = bar.repaints();
    bar.Value = c.to;
    Frames(2);
    EXPECT_EQ(bar.repaints() - before, c.repaint ? 1 : 0) << c.from << " -> " << c.to;
  }
}

TEST_F(BarsTest, GradientPaintsOnlyUnderTheMaskAndOnlyItsOwnCopy) {
  // The mask is smaller than the bar on both axes: only the common part may be read and painted.
  Texture mask(4, 2), art(8, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) mask.SetPixel(x, y, Color(1, 1, 1, x == 3 ? 0.05f : 1));
  const Color paper(0.2f, 0.2f, 0.2f, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) art.SetPixel(x, y, paper);
  GUIBar& bar = Add<GUIBar>();
  bar.GradientColors = {Color(1, 0, 0, 1)};  // a single colour covers the bar
  bar.Mask = &mask;
  bar.ValueBar = &art;
  bar.Value = 1;
  Frames(1);
  ASSERT_NE(bar.ValueBar, &art);
  const Texture& painted = *bar.ValueBar;
  ASSERT_EQ(painted.width(), 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool underMask = x < 3 && y < 2;
      const Color c = painted.GetPixel(x, y);
      EXPECT_EQ(c.r == 1.f && c.g == 0.f, underMask) << x << "," << y;
    }
  EXPECT_EQ(art.GetPixel(0, 0).r, paper.r);  // the shared picture is untouched

  // A mask larger than the bar paints the whole bar and nothing beyond it.
  Texture bigMask(16, 8), small(2, 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) bigMask.SetPixel(x, y, Color(1, 1, 1, 1));
  bar.Mask = &bigMask;
  bar.ValueBar = &small;
  bar.Value = 0.3f;
  Frames(1);
  EXPECT_EQ(bar.ValueBar->width(), 2);
  EXPECT_EQ(bar.ValueBar->GetPixel(1, 1).r, 1.f);
}

TEST_F(BarsTest, GradientFadesBeyondTheValue) {
  GUIBar& bar = Add<GUIBar>();
  bar.GradientColors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  Texture mask(100, 1), art(100, 1);
  for (int x = 0; x < 100; ++x) mask.SetPixel(x, 0, Color(1, 1, 1, 1));
  bar.Mask = &mask;
  bar.ValueBar = &art;
  bar.Value = 0.5f;
  Frames(1);
  const Texture& t = *bar.ValueBar;
  EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 1);                 // opaque from the start
  EXPECT_NEAR(t.GetPixel(20, 0).a, 1, 1e-2);
  EXPECT_NEAR(t.GetPixel(95, 0).a, 0, 1e-2);              // transparent well past the value
  EXPECT_GT(t.GetPixel(0, 0).r, t.GetPixel(80, 0).r);     // red fades toward blue along the bar
  EXPECT_LT(t.GetPixel(0, 0).b, t.GetPixel(80, 0).b);
}
