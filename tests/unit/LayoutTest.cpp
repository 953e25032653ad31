// Layout helpers: the virtual-screen scaling, the background scaler, the world-point placer, web
// addresses and quitting.
#include "EngineFixture.h"
#include "menus/Layout.h"
#include "menus/SavedGame.h"
#include "game/ScaledRect.h"
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"

class LayoutTest : public EngineTest {
protected:
  void TearDown() override {
    // The screen size is shared by all tests, so the virtual 768 by 1024 is put back for the next
    // one.
    Screen::SetSize(768, 1024);
    EngineTest::TearDown();
  }
  // Reuses a camera object of this name if the scene has one, so no second main camera appears.
  // The size is half the view's height in world units: 5 gives a view 10 units high.
  Camera& OrthographicCamera(float size) {
    GameObject* go = FindObject("MainCamera");
    if (!go) go = scene().Create("MainCamera");
    Camera* cam = go->GetComponent<Camera>();
    if (!cam) cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    return *cam;
  }
};

TEST_F(LayoutTest, ScaledRectFitsTheReferenceWholeAndUnstretched) {
  struct Case {
    int w, h;
    Rect in, out;
  };
  const Case cases[] = {
      // A tall phone: the width sets the scale and the layout sits in the middle of the height.
      {1080, 1920, {384, 850, 10, 20}, {540, 1435.3125f, 14.0625f, 28.125f}},
      {768, 1024, {10, 20, 30, 40}, {10, 20, 30, 40}},
      // A landscape window: the safe area is 3:4 and holds the layout exactly.
      {1920, 1080, {100, 100, 200, 200}, {105.46875f, 105.46875f, 210.9375f, 210.9375f}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    const Rect r = ScaledRect::scaledRect(c.in.x, c.in.y, c.in.width, c.in.height);
    EXPECT_FLOAT_EQ(r.x, c.out.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.y, c.out.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.width, c.out.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.height, c.out.height) << c.w << "x" << c.h;
  }
}

TEST_F(LayoutTest, ScaleCoversTheViewOnlyForBackgroundNames) {
  // With a camera size of 5 the view is 10 units high and 10 × 1080 / 1920 = 5.625 wide.
  Screen::SetSize(1080, 1920);
  OrthographicCamera(5);
  Texture pixels(20, 10);
  Sprite sprite;
  sprite.texture = &pixels;
  sprite.pixelsPerUnit = 1;  // 20 × 10 world units
  for (const char* name : {"BG", "MenuBG", "Panel"}) {
    GameObject* go = scene().Create(name);
    go->transform().setLocalScale(Vector3(3, 3, 7));
    go->AddComponent<SpriteRenderer>()->sprite = &sprite;
    Scale* s = go->AddComponent<Scale>();
    // Filling the height takes 10 / 10 = 1 and filling the width 5.625 / 20, about 0.28. The
    // larger factor goes to both axes, so the view is covered without distortion.
    s->ReScale();
    EXPECT_FLOAT_EQ(s->sy, 1) << name;
    EXPECT_FLOAT_EQ(s->scalex, 1) << name;
    EXPECT_FLOAT_EQ(s->scaley, 1) << name;
    const bool background = std::string(name) != "Panel";
    // For a background name the factor replaces x and y, and z keeps its 7. The panel gets the
    // same computed fields, but its transform stays untouched.
    EXPECT_EQ(go->transform().localScale(), background ? Vector3(1, 1, 7) : Vector3(3, 3, 7)) << name;
  }
  // A narrow sprite is widened to the view: width 5.625 ÷ 2 beats height 10 ÷ 10.
  sprite.pixelsPerUnit = 10;  // 2 × 1 units
  GameObject* go = scene().Create("GameBG");
  go->AddComponent<SpriteRenderer>()->sprite = &sprite;
  Scale* s = go->AddComponent<Scale>();
  // The height now needs 10 / 1 = 10 and the width 5.625 / 2 = 2.8125, so the factor is 10.
  s->ReScale();
  EXPECT_FLOAT_EQ(s->sy, 10);
  EXPECT_FLOAT_EQ(s->scalex, 10);
  // Without a picture nothing is measured (and nothing becomes infinite).
  GameObject* empty = scene().Create("BG");
  empty->AddComponent<SpriteRenderer>();
  Scale* none = empty->AddComponent<Scale>();
  // The name is a background name, so it is the absent sprite alone that keeps the scale at 1.
  none->ReScale();
  EXPECT_EQ(none->scalex, 0);
  EXPECT_EQ(empty->transform().localScale(), Vector3(1));
}

TEST_F(LayoutTest, WebAddressesOnly) {
  // Accepted addresses need an http or https scheme in either case and a host that is not empty.
  // Spaces and line ends are refused anywhere, as in the entry that tries to add a second line.
  const std::pair<const char*, bool> cases[] = {
      {"https://tilthighway.example/store", true},
      {"HTTP://example.com", true},
      {"http://example.com/a?b=c#d", true},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
      {"--help", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(Application::IsWebUrl(url), ok) << url;
  // Opening applies the same rule and reports the refusal through its result.
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

TEST_F(LayoutTest, QuitAsksTheEngineToStop) {
  ASSERT_FALSE(engine->quitRequested);
  // Quitting sets a request on the engine instead of ending the process, so the test can go on and
  // read it.
  Application::Quit();
  EXPECT_TRUE(engine->quitRequested);
}

TEST_F(LayoutTest, OfferRuleTable) {
  struct Case {
    int level;
    const char* by;
    bool offered;
  };
  // A level-up is offered from level 3 on: 2 is refused and 3 accepted. A crash or bust at level 3
  // is refused, while 5 and 9 are accepted. Other reasons are refused even at high levels.
  const Case cases[] = {
      {0, "New", false},      {3, "LevelUp", true},   {2, "LevelUp", false}, {3, "Crash", false},
      {3, "Busted", false},   {5, "Crash", true},     {9, "Busted", true},   {7, "LevelDown", false},
      {9, "Pause", false},    {5, "LevelUp", true},
  };
  for (const Case& c : cases) EXPECT_EQ(saved::Offered(c.level, c.by), c.offered) << c.level << " " << c.by;
}

TEST_F(LayoutTest, PlacerCentresOverTheWorldPoint) {
  Camera& cam = OrthographicCamera(5);
  // Moved back along z, so the points at z 0 lie in front of the camera.
  cam.transform().setPosition(Vector3(0, 0, -10));
  GameObject* canvasGo = scene().Create("Canvas");
  auto* canvasRect = canvasGo->AddComponent<RectTransform>();
  canvasRect->sizeDelta = Vector2(800, 600);
  GameObject* marker = scene().Create("Marker");
  // The marker hangs under the canvas, so its anchored position is measured in canvas units.
  marker->transform().SetParent(&canvasGo->transform());
  auto* rect = marker->AddComponent<RectTransform>();
  auto* placer = marker->AddComponent<PlaceUIElementAtWorldPosition>();
  placer->canvas = canvasRect;
  // The camera's centre maps to the canvas centre.
  placer->MoveToClickPoint(Vector3(0, 0, 0));
  EXPECT_NEAR(rect->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-3);
  // The top edge of the view maps to half the canvas height above the centre.
  placer->MoveToClickPoint(Vector3(0, 5, 0));
  // World y 5 is the full half height of the view, so it maps to half of the canvas height: 5 / 5
  // × 300 = 300.
  EXPECT_NEAR(rect->anchoredPosition().y, 300, 1e-2);
}

TEST_F(LayoutTest, StartupTimerRunsEvenWhenTheLastSceneStoppedTime) {
  // A scene left with time stopped must not freeze the start-up screen's timer.
  Time::setTimeScale(0);
  ASSERT_TRUE(engine->LoadNow(0)) << engine->lastError();
  // The two frame counts bracket the timer: the first scene is still active after 170 frames and
  // the next one after 190. The time scale must be back at 1 by the first check.
  Frames(170);
  EXPECT_EQ(Scenes::activeIndex(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
  Frames(20);
  EXPECT_EQ(Scenes::activeIndex(), 1);
}
