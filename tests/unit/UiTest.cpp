/*
 * These tests drive the retained UI, and the immediate GUI beside it, as a player would: they
 * build elements under a test canvas, queue pointer events, run frames and compare what comes out.
 * Results are read from counters on a receiving component, from the colours and corners in the
 * draw list, and from transform positions. Input events, the screen size, the type registry and
 * the draw list are shared state outside the fixture, which is why it resets some of them around
 * each test. Pointer and draw list coordinates count y down from the top, while anchored and
 * transform positions count y up.
 */
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "EngineFixture.h"
#include "engine/DrawList.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

namespace {

/// Receives bound calls and pointer presses.
class UiProbe : public Component {
public:
  // Each field records a different kind of call, so a test can tell which of several bindings or
  // handlers ran.
  std::vector<float> changes;
  int checks = 0, clicks = 0, presses = 0;
  std::string named;
  void Changed(float v) { changes.push_back(v); }
  void Check() { ++checks; }
  void Clicked() { ++clicks; }
  void Named(std::string s) { named = std::move(s); }
  void OnPointerDown() override { ++presses; }
  // The strings are the operation names that bindings look up, alone or as "UiProbe.Clicked".
  // OnPointerDown is absent because it is reached as a virtual call, not by name.
  static void Reflect(TypeBuilder<UiProbe>& t) {
    t.op("Changed", &UiProbe::Changed).op("Check", &UiProbe::Check).op("Clicked", &UiProbe::Clicked).op("Named", &UiProbe::Named);
  }
};

/// Draws whatever the test gives it in every GUI pass.
class GuiLayer : public Component {
public:
  std::function<void()> onGui;
  void OnGUI() override {
    // Calling an empty std::function is an error, so a layer without a body has to be skipped
    // here.
    if (onGui) onGui();
  }
};

// `method` may name a class and operation ("UiProbe.Clicked") or an operation alone ("Named"). The
// caller fills in a string argument afterwards where the operation takes one.
UiCall Call(GameObject* target, const char* method) {
  UiCall c;
  c.target = target;
  c.method = method;
  return c;
}

// Colours stand in for identities: the match is exact, so elements a test wants to tell apart need
// different colours, and a tinted button no longer matches its image's own colour.
size_t CountQuadsOfColour(Color c) {
  size_t n = 0;
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i) n += d[i].type == DrawCommand::Quad && d[i].color == c;
  return n;
}

// Compares within a thousandth of a unit on each axis, since laid-out positions are float results.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Position of the first command with this colour, which is also its place in the drawing order.
// Text commands count too, unlike in the quad counter above.
long IndexOfColour(Color c) {
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].color == c) return long(i);
  // Callers must rule out -1 before they cast the result to size_t, where it would become a huge
  // index.
  return -1;
}

}  // namespace

// Fixture with one canvas and one receiver outside it. The screen is 768 × 1024, where the canvas
// scale is 1, so an element at anchored (0, 0) is centred on pixel (384, 512) and one unit is one
// pixel.
class UiTest : public EngineTest {
protected:
  GameObject* canvas = nullptr;
  UiProbe* probe = nullptr;

  void SetUp() override {
    // The registry outlives a single test, so the types are registered only once. UiProbe answers
    // for GuiLayer as well because both are registered in this same branch; a further type belongs
    // inside it, before Finalize.
    if (!TypeOf<UiProbe>()) {
      RegisterClass<UiProbe>("UiProbe");
      RegisterClass<GuiLayer>("GuiLayer");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    // The queue is shared between tests; an event left over from an earlier one would be taken for
    // a press in this one.
    Input::state().events.clear();
    canvas = scene().Create("Test Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* p = scene().Create("Receiver");
    probe = p->AddComponent<UiProbe>();
    engine->AwakeAndStart(*probe);
  }
  void TearDown() override {
    // Several tests shrink the screen, and the size would otherwise carry over to whatever runs
    // next.
    Screen::SetSize(768, 1024);
    EngineTest::TearDown();
  }

  // `pos` is measured from the anchor with y up, so on the default screen {0, -300} is centred on
  // pixel row 812. Anchors and pivot stay at their defaults, the centre, until the caller changes
  // them.
  GameObject* Element(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = scene().Create(name);
    go->transform().SetParent(&parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return go;
  }
  // The image gives the button its picture; the binding goes to the fixture's receiver. Passing
  // another method lets a test with two buttons see which one was hit.
  Button* AddButton(GameObject* go, const char* method = "UiProbe.Clicked") {
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.push_back(Call(&probe->gameObject(), method));
    return b;
  }
  // Press and release reach the same frame, so no frame shows the button held down. Tests that
  // need the state in between push the two events themselves.
  void Tap(Vector2 p) {
    Input::state().events.push_back({Input::PointerEvent::Down, p});
    Input::state().events.push_back({Input::PointerEvent::Up, p});
    Frames(1);
  }
};

TEST_F(UiTest, SliderNotifiesOnlyRealChangesClampedAndRounded) {
  GameObject* meter = Element("CoinMeter", canvas, {0, 0}, {300, 40});
  auto* s = meter->AddComponent<Slider>();
  s->setMaxValue(100);
  s->setWholeNumbers(true);
  s->onValueChanged.push_back(Call(&probe->gameObject(), "UiProbe.Changed"));
  s->onValueChanged.push_back(Call(&probe->gameObject(), "UiProbe.Check"));
  engine->AwakeAndStart(*s);

  struct Step {
    float set, value;
    bool notifies;
  };
  // The rows form a sequence, each starting from the value the row before left. From 50, 150 is
  // clamped to 100 and notifies; 120 clamps to 100 again and 99.6 rounds to it, so neither is a
  // change; 99.4 rounds to 99 and is one. NAN leaves the 0 of the row before in place, silently.
  const Step steps[] = {
      {50, 50, true},   {50, 50, false},  {150, 100, true}, {120, 100, false},
      {99.6f, 100, false}, {99.4f, 99, true}, {-5, 0, true}, {NAN, 0, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.set);
    const size_t before = probe->changes.size();
    s->setValue(st.set);
    EXPECT_EQ(s->value(), st.value);
    // An assertion that stops the test, because the next line reads the last entry and may do so
    // only if the count is right.
    ASSERT_EQ(probe->changes.size(), before + (st.notifies ? 1 : 0));
    if (st.notifies) EXPECT_EQ(probe->changes.back(), st.value);  // the new value reaches a float argument
  }
  EXPECT_EQ(probe->checks, int(probe->changes.size()));  // an operation without argument runs too

  // Narrowing the bounds moves the value and says so; a silent set says nothing.
  s->setValue(80);
  // Only the recorded values are cleared; `checks` keeps counting, so the two totals no longer
  // agree from here on.
  probe->changes.clear();
  s->setMaxValue(60);
  EXPECT_EQ(s->value(), 60);
  EXPECT_EQ(probe->changes, std::vector<float>{60});
  s->SetValueWithoutNotify(10);
  EXPECT_EQ(s->value(), 10);
  EXPECT_EQ(probe->changes.size(), 1u);

  // Steps of 3 land exactly on the goal at the bound, once.
  s->setMaxValue(100);
  // Raising the bound left the value at 10. Going back to 0 and clearing the record afterwards
  // keeps this reset out of the count below.
  s->setValue(0);
  probe->changes.clear();
  // 33 steps reach 99, the 34th asks for 102 and is clamped to 100, and the last six ask for 103
  // and change nothing: 34 notifications, with 99 at index 32.
  for (int i = 0; i < 40; ++i) s->setValue(s->value() + 3);
  ASSERT_EQ(probe->changes.size(), 34u);
  EXPECT_EQ(probe->changes.back(), 100.f);
  EXPECT_EQ(probe->changes[32], 99.f);
}

// Values written through the reflected fields must arrive without running the slider's bindings,
// whereas setValue after waking runs them as usual.
TEST_F(UiTest, SliderValueReadFromSceneDataNotifiesNobody) {
  // Held in an optional so that the hold can be released partway through the test, by the reset
  // below.
  std::optional<Scene::WakeHold> loading(scene());  // read as a scene file is, before anything wakes
  GameObject* meter = Element("FuelMeter", canvas, {0, 0}, {300, 40});
  auto* s = meter->AddComponent<Slider>();
  s->onValueChanged.push_back(Call(&probe->gameObject(), "UiProbe.Changed"));
  const FieldInfo* max = s->type()->FindField("maxValue");
  const FieldInfo* value = s->type()->FindField("value");
  ASSERT_TRUE(max && value);
  ASSERT_TRUE(max->set(static_cast<Component*>(s), Value(1000.0)));
  ASSERT_TRUE(value->set(static_cast<Component*>(s), Value(1000.0)));
  EXPECT_EQ(s->value(), 1000);
  EXPECT_TRUE(probe->changes.empty());
  loading.reset();
  engine->AwakeAndStart(*s);
  for (int i = 0; i < 3; ++i) s->setValue(s->value() - 1);
  EXPECT_EQ(probe->changes, (std::vector<float>{999, 998, 997}));
  // The reflected field reads the live value, including changes made through the setter and not
  // only what was loaded.
  EXPECT_EQ(value->get(static_cast<Component*>(s)).asFloat(), 997);
}

TEST_F(UiTest, ButtonRunsItsBindingsByNameOnAClick) {
  GameObject* go = Element("PlayButton", canvas, {0, 0}, {200, 100});  // screen x 284 … 484, y 462 … 562
  Button* b = AddButton(go);
  UiCall named = Call(&probe->gameObject(), "Named");  // every component that has it
  named.stringArgument = "hello";
  b->onClick.push_back(named);
  // The receiver does have a Clicked operation, but under another class name. The count of one
  // click below shows that the lookup does not fall back to the bare name.
  b->onClick.push_back(Call(&probe->gameObject(), "NoSuchClass.Clicked"));
  // Empties the log of earlier messages, so that the warnings counted after the tap come from this
  // click alone.
  Log::TakeNew();

  Tap({300, 500});
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(probe->named, "hello");
  int warnings = 0;
  for (const std::string& l : Log::TakeNew()) warnings += l.find("NoSuchClass.Clicked") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  struct Case {
    const char* what;
    Vector2 down, up;
    int clicks;
  };
  // A click needs both ends inside the button, though not at the same point: (290, 470) and (480,
  // 555) lie near opposite corners of the rectangle.
  const Case cases[] = {
      {"press inside, release outside", {300, 500}, {100, 100}, 0},
      {"press outside, release inside", {100, 100}, {300, 500}, 0},
      {"press and release inside at different points", {290, 470}, {480, 555}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = probe->clicks;
    // Press and release go into separate frames here, so the pressed button has to be remembered
    // from one frame to the next.
    Input::state().events.push_back({Input::PointerEvent::Down, c.down});
    Frames(1);
    Input::state().events.push_back({Input::PointerEvent::Up, c.up});
    Frames(1);
    EXPECT_EQ(probe->clicks - before, c.clicks);
  }

  // The console's click goes through the same operation; a button that is not interactable does nothing.
  const int before = probe->clicks;
  // Runs Click by its registered name on the button itself, without any pointer event; its
  // bindings run as they do for a tap.
  EXPECT_TRUE(Invoke(InstanceRef{static_cast<Component*>(b), b->type(), b->handle()}, "Click"));
  EXPECT_EQ(probe->clicks, before + 1);
  // The switch has to stop both ways in, the pointer and a direct call to Click.
  b->interactable = false;
  Tap({300, 500});
  b->Click();
  EXPECT_EQ(probe->clicks, before + 1);
}

TEST_F(UiTest, PanelScaledToZeroIsNeitherDrawnNorClickable) {
  GameObject* panel = Element("PauseUI", canvas, {0, 0}, {600, 800});
  panel->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  GameObject* resume = Element("Resume", panel, {0, 0}, {200, 100});
  Button* b = AddButton(resume);
  resume->GetComponent<Image>()->color = Color(0, 0, 1, 1);
  (void)b;

  // Only the panel is scaled; the button keeps its own scale of 1 and must vanish through its
  // parent.
  panel->transform().setLocalScale(Vector3(0));
  Tap({384, 512});
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_EQ(CountQuadsOfColour(Color(1, 0, 0, 1)), 0u);
  EXPECT_EQ(CountQuadsOfColour(Color(0, 0, 1, 1)), 0u);

  panel->transform().setLocalScale(Vector3(1));
  Tap({384, 512});
  EXPECT_EQ(probe->clicks, 1);
  // The tap was released within the frame, so the button is already drawn in its own colour and
  // not in the held-down tint.
  EXPECT_EQ(CountQuadsOfColour(Color(1, 0, 0, 1)), 1u);
  EXPECT_EQ(CountQuadsOfColour(Color(0, 0, 1, 1)), 1u);

  // Half scale: the button shrinks about the panel's centre, and a point it no longer covers misses it.
  panel->transform().setLocalScale(Vector3(0.5f));
  // At half scale the 200 wide button reaches 50 pixels either side of x 384. So 454 misses it,
  // though still on the panel's image, while 424 hits.
  Tap({384 + 70, 512});
  EXPECT_EQ(probe->clicks, 1);
  Tap({384 + 40, 512});
  EXPECT_EQ(probe->clicks, 2);

  panel->SetActive(false);
  Tap({384, 512});
  EXPECT_EQ(probe->clicks, 2);
}

// The buttons span x 284 … 484 and 334 … 534, so x 400 lies on both and x 300 on the lower one
// alone. Each is bound to a different counter.
TEST_F(UiTest, TopmostElementTakesThePress) {
  GameObject* under = Element("Under", canvas, {0, 0}, {200, 100});
  AddButton(under, "UiProbe.Check");
  GameObject* over = Element("Over", canvas, {50, 0}, {200, 100});  // later sibling: drawn on top
  AddButton(over, "UiProbe.Clicked");
  Tap({400, 512});  // on both
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(probe->checks, 0);
  Tap({300, 512});  // only on the one below
  EXPECT_EQ(probe->checks, 1);

  // A plain image over a button blocks it, unless it lets the pointer through.
  GameObject* cover = Element("Cover", canvas, {0, 0}, {768, 1024});
  Image* img = cover->AddComponent<Image>();
  Tap({300, 512});
  EXPECT_EQ(probe->checks, 1);
  // The cover is still drawn over everything; only its part in the hit test ends.
  img->raycastTarget = false;
  Tap({300, 512});
  EXPECT_EQ(probe->checks, 2);

  // A button without a picture still takes presses over its rectangle.
  under->GetComponent<Image>()->enabled = false;
  Tap({300, 512});
  EXPECT_EQ(probe->checks, 3);
}

// The retained button and two GUI buttons overlap, and one press may reach only one of them, the
// one drawn last at that point. The layers capture the test's locals by reference, so those must
// stay in scope while frames run.
TEST_F(UiTest, APressGoesToTheOneControlDrawnOnTopGuiOrRetained) {
  AddButton(Element("Under", canvas, {0, 0}, {200, 100}));  // retained: screen x 284 … 484, y 462 … 562
  const auto layer = [&](const char* name) {
    auto* l = scene().Create(name)->AddComponent<GuiLayer>();
    engine->AwakeAndStart(*l);
    return l;
  };
  GuiLayer* first = layer("First");    // its OnGUI runs first: drawn beneath the second's
  GuiLayer* second = layer("Second");
  Texture face{4, 4};
  GUIStyle panel;
  panel.normal.background = &face;
  int firstClicks = 0, secondClicks = 0;
  bool covered = false;
  // The call returns true in the pass that completes a click, so summing it counts clicks, and a
  // click reported in two passes would show as 2.
  first->onGui = [&] { firstClicks += GUI::Button({300, 480, 100, 60}, "A"); };
  second->onGui = [&] {
    secondClicks += GUI::Button({350, 480, 100, 60}, "B");
    // Drawn after B in the same pass, so it lies above it. It covers y 470 … 520 while the GUI
    // buttons reach down to 540, which leaves a strip of B open to the press at y 530.
    if (covered) GUI::Box({280, 470, 220, 50}, "", panel);  // a dialog's card over the tops of all three
  };
  struct Case {
    const char* what;
    Vector2 at;
    bool covered;
    int first, second, retained;
  };
  // A covers x 300 … 400 and B x 350 … 450, both over y 480 … 540. So x 375 is on both and x 320
  // on A only, while y 550 is past both but still on the retained button, which ends at 562.
  const Case cases[] = {
      {"on all three: the GUI button drawn last", {375, 500}, false, 0, 1, 0},
      {"on the first GUI button and the retained one", {320, 500}, false, 1, 0, 0},
      {"on the retained button alone", {300, 550}, false, 0, 0, 1},
      {"on a card over all three: nothing", {375, 500}, true, 0, 0, 0},
      {"below the card", {375, 530}, true, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    firstClicks = secondClicks = probe->clicks = 0;
    covered = c.covered;
    Frames(1);  // the frame that shows the card, before the tap
    Tap(c.at);
    EXPECT_EQ(firstClicks, c.first);
    EXPECT_EQ(secondClicks, c.second);
    EXPECT_EQ(probe->clicks, c.retained);
  }
}

TEST_F(UiTest, PressHandlersRunOnThePressOfTheirElementOrAChildOfIt) {
  GameObject* pad = Element("Pad", canvas, {0, 0}, {400, 400});
  pad->AddComponent<Image>();
  // A second probe, this one on a UI element. The fixture's own probe has no rectangle and serves
  // as the control that must stay at 0.
  auto* handler = pad->AddComponent<UiProbe>();
  engine->AwakeAndStart(*handler);
  GameObject* icon = Element("Icon", pad, {0, 0}, {50, 50});
  icon->AddComponent<Image>();

  // The icon lies on top but has no handler of its own, so the press has to climb to the pad, and
  // must count there once.
  Input::state().events.push_back({Input::PointerEvent::Down, {384, 512}});  // on the child
  Frames(1);
  EXPECT_EQ(handler->presses, 1);
  Input::state().events.push_back({Input::PointerEvent::Up, {384, 512}});
  Frames(1);
  EXPECT_EQ(handler->presses, 1);
  Tap({250, 400});  // on the pad itself
  EXPECT_EQ(handler->presses, 2);
  Tap({20, 20});  // elsewhere
  EXPECT_EQ(handler->presses, 2);
  EXPECT_EQ(probe->presses, 0);  // not a UI element
}

TEST_F(UiTest, AnchorsPivotAndCanvasScaleGiveTheScreenRectangle) {
  GameObject* corner = Element("Corner", canvas, {-10, -20}, {100, 50});
  auto* rt = corner->GetComponent<RectTransform>();
  // With anchors and pivot all in the top-right corner, the position is the gap between that
  // corner of the element and that of the canvas: 10 in from the right and 20 down, hence x 658 …
  // 758 and y 20 … 70.
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(1, 1);
  // Once the anchors are stretched over the canvas, the size is a difference from it: 20 less each
  // way, centred, which leaves a margin of 10 on every side.
  GameObject* fill = Element("Fill", canvas, {0, 0}, {-20, -20});
  auto* ft = fill->GetComponent<RectTransform>();
  ft->anchorMin = Vector2(0, 0);
  ft->anchorMax = Vector2(1, 1);

  struct Case {
    int w, h;
    float s;
  };
  for (const Case& c : {Case{768, 1024, 1}, Case{384, 512, 0.5f}}) {
    SCOPED_TRACE(c.w);
    Screen::SetSize(c.w, c.h);
    Frames(1);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.s, 1e-6f);
    Vector2 k[4];
    // Corner 0 is the top left and corner 2 the bottom right, in pixels with y down.
    rt->GetScreenCorners(k);
    EXPECT_NEAR(k[0].x, (768 - 110) * c.s, 1e-3f);
    EXPECT_NEAR(k[0].y, 20 * c.s, 1e-3f);
    EXPECT_NEAR(k[2].x, (768 - 10) * c.s, 1e-3f);
    EXPECT_NEAR(k[2].y, 70 * c.s, 1e-3f);
    ft->GetScreenCorners(k);
    EXPECT_NEAR(k[0].x, 10 * c.s, 1e-3f);
    EXPECT_NEAR(k[0].y, 10 * c.s, 1e-3f);
    EXPECT_NEAR(k[2].x, 758 * c.s, 1e-3f);
    EXPECT_NEAR(k[2].y, 1014 * c.s, 1e-3f);
    // The anchored position is in canvas units, so a smaller screen must not change it.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -20));
  }
}

// Each frame lays an element out within the size its parent has in that frame: whatever changes up the
// tree (a panel's own size, the screen, a slider stretching its own rectangle) shows in the grandchildren.
TEST_F(UiTest, ElementsFollowEveryChangeOfTheRectanglesAboveThem) {
  GameObject* panel = Element("Panel", canvas, {0, 0}, {400, 300});
  auto* pr = panel->GetComponent<RectTransform>();
  GameObject* inner = Element("Inner", panel, {0, 0}, {-40, -40});  // the panel less a 20 margin
  auto* ir = inner->GetComponent<RectTransform>();
  ir->anchorMin = Vector2(0, 0);
  ir->anchorMax = Vector2(1, 1);
  GameObject* badge = Element("Badge", inner, {0, 0}, {10, 10});  // centred on the inner top-right corner
  auto* br = badge->GetComponent<RectTransform>();
  br->anchorMin = br->anchorMax = Vector2(1, 1);
  auto* bar = panel->AddComponent<Slider>();
  bar->fillRect = pr;  // the panel itself stretches with the value, along x from the canvas' left edge

  struct Case {
    const char* change;
    void (*apply)(RectTransform& panel, Slider& bar);
    Vector2 badge;  // the badge's centre from the panel's pivot, in screen pixels
  };
  // The cases build on one another. A 400 × 300 panel less 40 puts the corner at (180, 130) from
  // the centre; 600 × 500 gives (280, 230); a pivot in the bottom-left corner gives 600 - 20 and
  // 500 - 20; half the screen halves (280, 230). In the last the height still comes from the size,
  // since the slider stretches only x.
  const Case cases[] = {
      {"none", [](RectTransform&, Slider&) {}, {180, 130}},
      {"the panel grows", [](RectTransform& p, Slider&) { p.sizeDelta = {600, 500}; }, {280, 230}},
      {"the panel's pivot moves", [](RectTransform& p, Slider&) { p.pivot = {0, 0}; }, {580, 480}},
      {"the screen halves",
       [](RectTransform& p, Slider&) {
         p.pivot = {0.5f, 0.5f};
         Screen::SetSize(384, 512);
       },
       {140, 115}},
      {"the panel fills half the canvas' width",
       [](RectTransform& p, Slider& s) {
         Screen::SetSize(768, 1024);
         s.enabled = true;
         s.setValue(0.5f);
         p.sizeDelta = {0, 500};
       },
       {172, 230}},  // 384 wide: the inner 344, in the frame the value changes
  };
  // Off until the last case, so that the slider does not stretch the panel while the earlier cases
  // set its size themselves.
  bar->enabled = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply(*pr, *bar);
    Frames(1);
    // A transform's position is that of its pivot; the badge keeps its pivot in the centre, so
    // this is the distance from the panel's pivot to the badge's centre.
    const Vector3 offset = badge->transform().position() - panel->transform().position();
    EXPECT_NEAR(offset.x, c.badge.x, 1e-3f);
    EXPECT_NEAR(offset.y, c.badge.y, 1e-3f);
  }
}

// The walk keeps what it found of the tree between frames: whatever changes the tree's shape is laid out
// too. Each case ends with a badge meant for the top-right corner of a panel that has just grown.
TEST_F(UiTest, TheLayoutSeesEveryChangeOfTheTree) {
  const auto badgeUnder = [this](GameObject* parent) {
    GameObject* b = Element("Badge", parent, {0, 0}, {8, 8});
    auto* rt = b->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vector2(1, 1);
    return b;
  };
  struct Case {
    const char* change;
    std::function<GameObject*(GameObject& panel, GameObject& other)> make;  // the badge, after a frame
  };
  const Case cases[] = {
      {"created", [&](GameObject& panel, GameObject&) { return badgeUnder(&panel); }},
      {"moved over from another panel",
       [&](GameObject& panel, GameObject& other) {
         // The frame under the other panel lets the layout take the badge in there first, so that
         // the move changes a tree it already knows.
         GameObject* b = badgeUnder(&other);
         Frames(1);
         b->transform().SetParent(&panel.transform(), false);
         return b;
       }},
      {"switched off while the panel grew, then on",
       [&](GameObject& panel, GameObject&) {
         GameObject* b = badgeUnder(&panel);
         Frames(1);
         b->SetActive(false);
         // The panel changes while the badge is off, so the badge comes back to a parent size it
         // was never laid out with.
         panel.GetComponent<RectTransform>()->sizeDelta += Vector2(40);
         Frames(1);
         b->SetActive(true);
         return b;
       }},
      {"given its rectangle late",
       [&](GameObject& panel, GameObject&) {
         // For one frame the badge is a plain object without a rectangle; adding one later must
         // bring it into the layout although its parent stays the same.
         GameObject* b = scene().Create("Badge");
         b->transform().SetParent(&panel.transform(), false);
         Frames(1);
         auto* rt = b->AddComponent<RectTransform>();
         rt->sizeDelta = {8, 8};
         rt->anchorMin = rt->anchorMax = Vector2(1, 1);
         return b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    GameObject* panel = Element("Panel", canvas, {0, 0}, {200, 200});
    GameObject* other = Element("Other", canvas, {-300, 0}, {50, 50});
    Frames(1);
    GameObject* badge = c.make(*panel, *other);
    auto* pr = panel->GetComponent<RectTransform>();
    pr->sizeDelta += Vector2(100);
    Frames(1);
    // The expected offset is taken from the panel's current size because one case grew it on the
    // way: 200 + 40 + 100 gives 170, the others 300 / 2 = 150.
    const Vector3 offset = badge->transform().position() - panel->transform().position();
    EXPECT_NEAR(offset.x, pr->sizeDelta.x / 2, 1e-3f);
    EXPECT_NEAR(offset.y, pr->sizeDelta.y / 2, 1e-3f);
    Destroy(panel);
    Destroy(other);
    // Lets the destruction go through before the next case builds panels of the same names, and
    // runs the layout over a tree that has just lost elements.
    Frames(1);
  }
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndLayoutKeepsIt) {
  GameObject* icon = Element("Icon", canvas, {0, 0}, {40, 40});
  auto* rt = icon->GetComponent<RectTransform>();
  Frames(1);
  // A world position of a screen-space element is in screen pixels from the bottom-left corner.
  ExpectNear(icon->transform().position(), Vector3(384, 512, 0));
  icon->transform().setPosition(Vector3(100, 200, 0));
  // Read before any frame runs, so the anchored position has to follow the transform at once: 100
  // - 384 and 200 - 512.
  const Vector2 a = rt->anchoredPosition();
  ExpectNear(Vector3(a, 0), Vector3(100 - 384, 200 - 512, 0));
  // Further layouts must keep the new place and not put the icon back to the centre.
  Frames(2);
  ExpectNear(icon->transform().position(), Vector3(100, 200, 0));
  rt->setAnchoredPosition({75, 261});
  ExpectNear(icon->transform().position(), Vector3(384 + 75, 512 + 261, 0));

  Vector3 world;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, {120, 340}, nullptr, world));
  ExpectNear(world, Vector3(120, 340, 0));
  // Screen points given to these helpers count y up from the bottom, like transform positions and
  // unlike pointer events. The icon is 40 high, so 30 above its centre is outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {384 + 75, 512 + 261}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {384 + 75, 512 + 261 + 30}));
}

TEST_F(UiTest, CanvasDrawsInHierarchyOrderImagesAndTexts) {
  GameObject* back = Element("Back", canvas, {0, 0}, {400, 400});
  back->AddComponent<Image>()->color = Color(0.1f, 0.2f, 0.3f, 1);
  GameObject* label = Element("Label", back, {0, 0}, {300, 60});
  Text* text = label->AddComponent<Text>();
  text->text = "Score: 12";
  text->fontSize = 30;
  text->color = Color(0.9f, 0.8f, 0.7f, 1);
  // The meter has no picture of its own; its child must still be drawn, in the meter's place among
  // its siblings.
  GameObject* meter = Element("Meter", canvas, {0, -300}, {200, 20});
  Element("Fill", meter, {0, 0}, {50, 20})->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  // A second canvas made earlier but sorted above.
  GameObject* top = scene().Create("Top Canvas");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortingOrder = 5;
  Element("Badge", top, {0, 0}, {10, 10})->AddComponent<Image>()->color = Color(1, 1, 0, 1);
  canvas->GetComponent<Canvas>()->sortingOrder = 1;

  Frames(1);
  const long iBack = IndexOfColour(Color(0.1f, 0.2f, 0.3f, 1)), iText = IndexOfColour(Color(0.9f, 0.8f, 0.7f, 1));
  const long iFill = IndexOfColour(Color(0, 1, 0, 1)), iBadge = IndexOfColour(Color(1, 1, 0, 1));
  ASSERT_GE(iBack, 0);
  ASSERT_GE(iText, 0);
  ASSERT_GE(iFill, 0);
  ASSERT_GE(iBadge, 0);
  // Parents come before their children, and a whole subtree before the next sibling: Back, its
  // Label, then the Fill under Meter. The badge comes last because its canvas has the higher
  // sorting order.
  EXPECT_LT(iBack, iText);
  EXPECT_LT(iText, iFill);
  EXPECT_LT(iFill, iBadge);
  const DrawCommand& t = DrawList::Get()[size_t(iText)];
  EXPECT_EQ(t.type, DrawCommand::Text);
  EXPECT_EQ(t.text, "Score: 12");
  EXPECT_NEAR(t.fontSize, 30, 1e-4f);
  // A child sits in its parent's rectangle: 50 × 20 about (384, 512 + 300).
  const DrawCommand& f = DrawList::Get()[size_t(iFill)];
  EXPECT_NEAR(f.corners[0].x, 384 - 25, 1e-3f);
  EXPECT_NEAR(f.corners[1].x, 384 + 25, 1e-3f);
  EXPECT_NEAR(f.corners[0].y, 512 + 300 - 10, 1e-3f);

  // On a half-size screen the text halves with the canvas.
  Screen::SetSize(384, 512);
  Frames(1);
  // The command is looked up again, since the new frame has filled the draw list anew.
  EXPECT_NEAR(DrawList::Get()[size_t(IndexOfColour(Color(0.9f, 0.8f, 0.7f, 1)))].fontSize, 15, 1e-4f);
}

TEST_F(UiTest, CanvasUnderAMovedObjectStillCoversTheScreenAndButtonsShowTheirState) {
  GameObject* cam = scene().Create("Camera Rig");
  cam->transform().setPosition(Vector3(0, 3.3f, -9.7f));
  cam->transform().setLocalEulerAngles(Vector3(20, 0, 0));
  // The position, tilt and scale of the rig must all be without effect: the 100 × 100 button is
  // still expected around (384, 512), 334 … 434 by 462 … 562.
  cam->transform().setLocalScale(Vector3(2));
  canvas->transform().SetParent(&cam->transform(), false);
  GameObject* go = Element("Centre", canvas, {0, 0}, {100, 100});
  Button* b = AddButton(go);
  Image* img = go->GetComponent<Image>();
  img->color = Color(1, 0.5f, 1, 1);
  Frames(1);
  Vector2 k[4];
  go->GetComponent<RectTransform>()->GetScreenCorners(k);
  EXPECT_NEAR(k[0].x, 334, 1e-2f);
  EXPECT_NEAR(k[0].y, 462, 1e-2f);
  EXPECT_NEAR(k[2].x, 434, 1e-2f);
  EXPECT_NEAR(k[2].y, 562, 1e-2f);
  Tap({384, 512});
  EXPECT_EQ(probe->clicks, 1);

  Input::state().events.push_back({Input::PointerEvent::Down, {384, 512}});
  Frames(1);
  // The tint multiplies the image's colour, 1 to 0.78 and 0.5 to 0.39. The colour match is exact,
  // and halving a float loses nothing. The disabled state below uses the same factor and also
  // halves the alpha.
  EXPECT_EQ(CountQuadsOfColour(Color(0.78f, 0.39f, 0.78f, 1)), 1u);  // held down
  Input::state().events.push_back({Input::PointerEvent::Up, {384, 512}});
  Frames(1);
  EXPECT_EQ(CountQuadsOfColour(Color(1, 0.5f, 1, 1)), 1u);
  b->interactable = false;
  Frames(1);
  EXPECT_EQ(CountQuadsOfColour(Color(0.78f, 0.39f, 0.78f, 0.5f)), 1u);
}

TEST_F(UiTest, ElementsHaveTheirScreenPlaceWhenTheSceneStarts) {
  GameObject* rig = scene().Create("Rig");
  rig->SetActive(false);  // built as a scene file is, then woken
  rig->AddComponent<RectTransform>();
  rig->AddComponent<Canvas>();
  GameObject* corner = Element("Corner", rig, {-10, -20}, {100, 50});
  auto* rt = corner->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(1, 1);
  rig->SetActive(true);  // no frame has run
  // The pivot is the top-right corner, and y counts up: 768 - 10 and 1024 - 20. The layout has to
  // happen during activation for this to hold.
  EXPECT_NEAR(corner->transform().position().x, 758, 1e-3f);
  EXPECT_NEAR(corner->transform().position().y, 1004, 1e-3f);
}

// Takes bindings the whole way from scene text through parsing and building to a call on the named
// receiver.
TEST_F(UiTest, SceneDataBindsButtonsAndSlidersByName) {
  const std::string path = ::testing::TempDir() + "/ui_binding_scene.json";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({ "name": "UiBinding", "objects": [
      { "name": "Receiver", "components": [ { "type": "UiProbe" } ] },
      { "name": "HUD Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Meter", "components": [ { "type": "RectTransform", "sizeDelta": [300, 40], "anchoredPosition": [0, -230] },
          { "type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 40,
            "onValueChanged": [ { "target": "Receiver", "method": "UiProbe.Changed" } ] } ] },
        { "name": "Play", "components": [ { "type": "RectTransform" }, { "type": "Image", "color": [1, 0, 0, 1] },
          { "type": "Button", "onClick": [ { "target": "Receiver", "method": "UiProbe.Named", "stringArgument": "go" } ] } ] }
      ] } ] })", f);
    // Closing writes out what is still buffered, so it has to come before the file is parsed.
    std::fclose(f);
  }
  std::string error;
  auto file = ParseSceneFile(path, error);
  ASSERT_TRUE(file) << error;
  auto built = BuildScene(*file, 99, error);
  ASSERT_TRUE(built) << error;
  GameObject* meter = ResolveObjectPath(*built, "HUD Canvas/Meter");
  GameObject* play = ResolveObjectPath(*built, "HUD Canvas/Play");
  GameObject* receiver = ResolveObjectPath(*built, "Receiver");
  ASSERT_TRUE(meter && play && receiver);
  Slider* s = meter->GetComponent<Slider>();
  EXPECT_EQ(s->value(), 40);
  EXPECT_EQ(meter->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, -230));
  ASSERT_EQ(s->onValueChanged.size(), 1u);
  // The fixture's scene also holds an object called Receiver; the name must resolve to the one in
  // the scene just built.
  EXPECT_EQ(s->onValueChanged[0].target.get(), receiver);
  UiProbe* p = receiver->GetComponent<UiProbe>();
  EXPECT_TRUE(p->changes.empty());  // reading the scene notified nobody
  engine->AwakeAndStart(*s);
  // Whole numbers was set in the data too, so 41.2 arrives as 41.
  s->setValue(41.2f);
  EXPECT_EQ(p->changes, std::vector<float>{41});
  Button* b = play->GetComponent<Button>();
  ASSERT_EQ(b->onClick.size(), 1u);
  b->Click();
  EXPECT_EQ(p->named, "go");
}
