// Every window shape: the portrait safe area sits wholly in the window, unstretched, and every button of
// the menus, the intros, the HUD and its panels lies inside it with no text cut, at the window sizes
// players use (portrait, landscape, full screen, a tall phone).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "bars/GUIBar.h"
#include "engine/DrawList.h"
#include "engine/gui/Draw2D.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/SceneText.h"
#include "hud/HighScoreEntry.h"
#include "platform/Controls.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{576, 768}, {768, 1024}, {1280, 720}, {1920, 1080}, {2560, 1440}, {720, 1600}};

/// A screen the player reaches: a scene, the frames until its layout settles, then what the player did.
struct Step {
  const char* what;
  int scene;
  int frames;
  const char* component = nullptr;  // its object receives `message`, then `after` more frames run
  const char* message = nullptr;
  int after = 0;
  bool endPanel = false;  // the run's own buttons are gone under it
};
const Step kSteps[] = {
    {"menu", 1, 240},
    {"menu settings", 1, 240, "NewMenuScript", "ShowSettings", 90},
    {"menu exit", 1, 240, "NewMenuScript", "ExitGame", 90},
    {"level 1 intro", 2, 120},
    {"level 2 intro", 4, 120},
    {"level 3 intro", 6, 120},
    {"level 4 intro", 8, 120},
    {"game complete", 10, 240},
    {"level 1 HUD", 3, 240},
    {"level 1 paused", 3, 125, "HUD", "PauseGame", 10},
    {"level 1 crashed", 3, 125, "World", "EnvCrash", 120, true},
    {"level 1 complete", 3, 125, "World", "Level2up", 300, true},
    {"level 2 busted", 5, 125, "World", "Busted", 120, true},
    {"level 3 HUD", 7, 240},
    {"level 4 paused", 9, 125, "HUD", "PauseGame", 10},
    {"controls", 1, 240, "ControlsScreen", "Show", 30},
};

bool Inside(const Rect& outer, const Rect& r, float slack = 1.f) {
  return r.x >= outer.x - slack && r.y >= outer.y - slack && r.x + r.width <= outer.x + outer.width + slack &&
         r.y + r.height <= outer.y + outer.height + slack;
}

std::string Describe(const Rect& r) {
  char line[64];
  std::snprintf(line, sizeof line, "(%d, %d, %d x %d)", int(r.x), int(r.y), int(r.width), int(r.height));
  return line;
}

Rect Union(const Rect& a, const Rect& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

/// A rectangle two pixels smaller on every side, so that shapes that only touch do not count as meeting.
Rect Inset(const Rect& r) { return {r.x + 2, r.y + 2, r.width - 4, r.height - 4}; }

Rect Bounds(const Vector2 c[4]) {
  Vector2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// `a` reaches over an edge of `b`: neither lies inside the other, yet they meet.
bool Straddles(const Rect& a, const Rect& b) {
  return Overlap(Inset(a), Inset(b)) && !Inside(a, b, 2) && !Inside(b, a, 2);
}

bool Shown(const GameObject& go) {
  const Vector3 s = go.transform().lossyScale();
  return go.activeInHierarchy() && std::fabs(s.x) > 1e-4f && std::fabs(s.y) > 1e-4f;
}

}  // namespace

class ScreenShapesTest : public EngineTest {
protected:
  void TearDown() override {
    Screen::SetSize(768, 1024);
    EngineTest::TearDown();
  }

  GameObject* WithComponent(std::string_view type) {
    for (const auto& o : scene().objects())
      for (const auto& c : o->components())
        if (o->alive() && c->type()->name == type) return o.get();
    return nullptr;
  }

  /// The retained UI's buttons the player can press now, with their screen rectangles.
  std::vector<std::pair<std::string, Rect>> RetainedButtons() {
    std::vector<std::pair<std::string, Rect>> out;
    for (const auto& o : scene().objects()) {
      GameObject& go = *o;
      const Button* b = go.GetComponent<Button>();
      const RectTransform* rt = go.GetComponent<RectTransform>();
      if (!go.alive() || !b || !rt || !b->isActiveAndEnabled() || !b->interactable || !Shown(go)) continue;
      Vector2 c[4];
      rt->GetScreenCorners(c);
      out.emplace_back(go.name, Bounds(c));
    }
    return out;
  }

  /// The HUD's gradient bar sits in the middle of the screen's width, inside it.
  void ExpectGradientBarCentred(const Rect& screen, const std::string& where) {
    const GameObject* go = WithComponent("GUIBar");
    const GUIBar* bar = go ? go->GetComponent<GUIBar>() : nullptr;
    if (!bar || !bar->isActiveAndEnabled() || !bar->Foreground) return;
    const DrawList& list = DrawList::Get();
    for (size_t i = 0; i < list.size(); ++i) {
      const Rect r = Bounds(list[i].corners);
      // The meters share the frame picture, standing upright; the bar lies along the top.
      if (list[i].texture != bar->Foreground || r.width < r.height) continue;
      EXPECT_TRUE(Inside(screen, r)) << where << ": gradient bar at " << Describe(r);
      EXPECT_NEAR(r.x + r.width * 0.5f, screen.width * 0.5f, 2) << where << ": gradient bar at " << Describe(r);
      return;
    }
  }

  /// Every glyph drawn lies on the screen and inside its own clip (no text is cut).
  void ExpectNoTextCut(const Rect& screen, const std::string& where) {
    std::vector<GlyphQuad> glyphs;
    const DrawList& list = DrawList::Get();
    for (size_t i = 0; i < list.size(); ++i) {
      const DrawCommand& c = list[i];
      if (c.type != DrawCommand::Text || !c.font || c.text.empty() || c.color.a < 0.05f) continue;
      LayoutText(c, glyphs);
      for (const GlyphQuad& g : glyphs) {
        const Rect r = Bounds(g.corners);
        if (!Inside(screen, r, 2) || !Inside(c.clip, r, 2)) {
          ADD_FAILURE() << where << ": text \"" << c.text << "\" cut at " << Describe(r);
          break;
        }
      }
    }
  }
};

/// What a screen shows as a reader sees it: each text's block, the panel it sits on, and every opaque shape.
struct Drawn {
  struct Block {
    std::string text;
    Rect bounds;
    int order;     ///< place in the draw list
    Rect panel;    ///< the shape drawn last beneath it that holds it (the screen when none)
  };
  std::vector<Block> texts;
  std::vector<std::pair<int, Rect>> opaque;  ///< shapes that hide what lies beneath, by draw order
};

Drawn Read(const Rect& screen) {
  Drawn out;
  std::vector<GlyphQuad> glyphs;
  const DrawList& list = DrawList::Get();
  for (size_t i = 0; i < list.size(); ++i) {
    const DrawCommand& c = list[i];
    if (c.type == DrawCommand::Quad) {
      if (c.color.a >= 0.5f) out.opaque.emplace_back(int(i), Bounds(c.corners));
      continue;
    }
    if (!c.font || c.color.a < 0.05f) continue;
    LayoutText(c, glyphs);
    if (glyphs.empty()) continue;
    Rect r = Bounds(glyphs[0].corners);
    for (const GlyphQuad& g : glyphs) r = Union(r, Bounds(g.corners));
    Rect panel = screen;
    for (const auto& [order, q] : out.opaque)
      if (Inside(q, r, 0) && q.width * q.height < screen.width * screen.height * 0.6f) panel = q;
    out.texts.push_back({c.text, r, int(i), panel});
  }
  return out;
}

TEST_F(ScreenShapesTest, SafeAreaIsPortraitWhollyInsideAndCentred) {
  const Size sizes[] = {{1, 1}, {2, 1}, {1, 300}, {576, 768}, {1920, 1080}, {720, 1600}, {500, 1600}, {3840, 2160}};
  for (const Size s : sizes) {
    Screen::SetSize(s.w, s.h);
    const Rect safe = Screen::safeRectInWindow();
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_TRUE(Inside(Rect(0, 0, float(s.w), float(s.h)), safe, 0)) << at << " " << Describe(safe);
    EXPECT_GE(safe.width, 1) << at;
    EXPECT_GE(safe.height, 1) << at;
    // One of the two sides fills the window; the bands are equal to a pixel.
    EXPECT_TRUE(safe.width == float(s.w) || safe.height == float(s.h)) << at;
    EXPECT_LE(std::fabs(float(s.w) - safe.width - 2 * safe.x), 1) << at;
    EXPECT_LE(std::fabs(float(s.h) - safe.height - 2 * safe.y), 1) << at;
    EXPECT_EQ(Screen::width(), int(safe.width)) << at;
    if (s.w >= 100 && s.h >= 100) {
      const float aspect = safe.width / safe.height;
      EXPECT_LE(aspect, Screen::kWidestAspect + 0.01f) << at;
      EXPECT_GE(aspect, Screen::kNarrowestAspect - 0.01f) << at;
    }
    // A window point maps into the safe area's own pixels.
    const Vector2 centre = Screen::WindowToScreenPoint({float(s.w) * 0.5f, float(s.h) * 0.5f});
    EXPECT_NEAR(centre.x, safe.width * 0.5f, 1) << at;
    EXPECT_NEAR(centre.y, safe.height * 0.5f, 1) << at;
  }
}

TEST_F(ScreenShapesTest, EveryButtonInsideTheSafeAreaAtEverySize) {
  for (const Size s : kSizes) {
    Screen::SetSize(s.w, s.h);
    const Rect screen(0, 0, float(Screen::width()), float(Screen::height()));
    for (const Step& step : kSteps) {
      const std::string where = std::string(step.what) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      ASSERT_TRUE(engine->LoadNow(step.scene)) << engine->lastError();
      Frames(step.frames);
      if (step.component) {
        GameObject* target = WithComponent(step.component);
        ASSERT_NE(target, nullptr) << where;
        ASSERT_GT(SendMessage(target, step.message), 0) << where;
        Frames(step.after);
        // A run's end asks for a top-ten name first; the panel it then opens is the screen looked at here.
        if (GameObject* box = WithComponent("HighScoreEntry"); box && box->GetComponent<HighScoreEntry>()->asking) {
          box->GetComponent<HighScoreEntry>()->Skip();
          Frames(step.after);
        }
      }
      ASSERT_EQ(scene().index, step.scene) << where;
      const auto retained = RetainedButtons();
      // The menu shows a standard 320 x 50 banner along the bottom: no button may hide under it.
      const float bannerTop = step.scene == 1 ? screen.height - 50.f * screen.width / 360.f : screen.height;
      for (const auto& [name, r] : retained) {
        EXPECT_FALSE(step.endPanel && (name == "PauseButton" || name == "SoundButton")) << where << ": " << name << " shows";
        EXPECT_TRUE(Inside(screen, r)) << where << ": button " << name << " at " << Describe(r);
        EXPECT_LE(r.y + r.height, bannerTop + 1) << where << ": button " << name << " under the banner";
      }
      for (const Rect& r : gui::buttonsDrawn())
        EXPECT_TRUE(Inside(screen, r)) << where << ": GUI button at " << Describe(r);
      EXPECT_FALSE(retained.empty() && gui::buttonsDrawn().empty()) << where << ": no button to press";
      ExpectNoTextCut(screen, where);
      ExpectGradientBarCentred(screen, where);
    }
  }
}

// What the player reads stays whole at every size: no text runs into another text or into a button it does
// not label, and nothing drawn over a text or the panel it sits on reaches across their edge.
TEST_F(ScreenShapesTest, NoTextRunsIntoAnotherOrUnderAShapeAtEverySize) {
  Input::state().tiltSensor = true;  // a phone's texts: the calibration hint and the tilt hint are the longest
  Prefs::Set(controls::kHelpSeen, 1);  // the screens themselves, not the first start's help over them
  for (const Size s : kSizes) {
    Screen::SetSize(s.w, s.h);
    const Rect screen(0, 0, float(Screen::width()), float(Screen::height()));
    for (const Step& step : kSteps) {
      const std::string where = std::string(step.what) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      ASSERT_TRUE(engine->LoadNow(step.scene)) << engine->lastError();
      Frames(step.frames);
      if (step.component) {
        ASSERT_GT(SendMessage(WithComponent(step.component), step.message), 0) << where;
        Frames(step.after);
      }
      const Drawn drawn = Read(screen);
      // A shape drawn between `after` and `before` that holds `r` hides it.
      auto covered = [&](const Rect& r, int after, int before) {
        return std::any_of(drawn.opaque.begin(), drawn.opaque.end(), [&](const auto& q) {
          return q.first > after && q.first < before && Inside(q.second, r, 0);
        });
      };
      constexpr int kLast = 1 << 30;
      // A button is drawn as the shape of its rectangle (none: it counts as drawn first).
      auto orderOf = [&](const Rect& b) {
        int order = -1;
        for (const auto& [i, q] : drawn.opaque)
          if (Inside(q, b, 1) && Inside(b, q, 1)) order = i;
        return order;
      };
      std::vector<Rect> buttons = gui::buttonsDrawn();
      for (const auto& named : RetainedButtons()) buttons.push_back(named.second);
      for (size_t i = 0; i < drawn.texts.size(); ++i) {
        const Drawn::Block& t = drawn.texts[i];
        if (covered(t.bounds, t.order, kLast)) continue;
        const std::string text = "\"" + t.text + "\" at " + Describe(t.bounds);
        for (const auto& [order, q] : drawn.opaque) {
          if (order <= t.order) continue;
          EXPECT_FALSE(Straddles(q, t.bounds)) << where << ": " << text << " is cut by a shape at " << Describe(q);
          EXPECT_FALSE(t.panel.width < screen.width && Straddles(q, t.panel))
              << where << ": the panel " << Describe(t.panel) << " of " << text << " is cut by a shape at " << Describe(q);
        }
        for (size_t k = i + 1; k < drawn.texts.size(); ++k) {
          const Drawn::Block& u = drawn.texts[k];
          if (u.text == t.text || covered(u.bounds, u.order, kLast)) continue;
          EXPECT_FALSE(Overlap(Inset(t.bounds), Inset(u.bounds)))
              << where << ": " << text << " runs into \"" << u.text << "\" at " << Describe(u.bounds);
        }
        for (const Rect& b : buttons) {
          const int order = orderOf(b);
          if (order > t.order || covered(b, order, t.order)) continue;
          EXPECT_FALSE(Overlap(Inset(t.bounds), Inset(b)) && !Inside(b, t.bounds, 2))
              << where << ": " << text << " runs into a button at " << Describe(b);
        }
      }
    }
  }
  Input::state().tiltSensor = false;
}

// The tutorial's hints stand in the road ahead, under the score and the gradient bar at the top, from the
// first hint of a run, while the camera still eases into its driving pose, at every size.
TEST_F(ScreenShapesTest, TheTutorialHintsStayBelowTheScoreAtEverySize) {
  Input::state().tiltSensor = true;  // the tilt hint is the longer one
  for (const auto& [s, level] : {std::pair{kSizes[0], 3}, {kSizes[1], 5}, {kSizes[2], 7}, {kSizes[3], 9}, {kSizes[4], 3},
                                 {kSizes[5], 3}, {kSizes[5], 5}, {kSizes[5], 7}, {kSizes[5], 9}}) {
    Screen::SetSize(s.w, s.h);
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " in scene " + std::to_string(level);
    ASSERT_TRUE(engine->LoadNow(level)) << engine->lastError();
    GameObject* hint = FindObject("HintText");
    const GameObject* score = FindObject("ScoreOnUI");
    const GameObject* barObject = WithComponent("GUIBar");
    ASSERT_TRUE(hint && score && barObject) << at;
    const GUIBar* bar = barObject->GetComponent<GUIBar>();
    const TextMesh* text = hint->GetComponent<TextMesh>();
    const MeshRenderer* look = hint->GetComponent<MeshRenderer>();
    ASSERT_TRUE(text && look) << at;
    std::vector<Font::Line> lines;
    std::vector<BillboardVertex> quads;
    int shown = 0;
    for (int frame = 0; frame < 900 && shown < 400; ++frame) {
      Frames(1);
      if (text->text.empty() || look->material.color.a < 0.05f) continue;
      ++shown;
      // The top of the HUD: the score's letters and the gradient bar below them.
      float hudBottom = 0;
      const std::string& scoreText = score->GetComponent<Text>()->text;
      std::vector<GlyphQuad> glyphs;
      const DrawList& list = DrawList::Get();
      for (size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i];
        if (c.type == DrawCommand::Quad && bar->Foreground && c.texture == bar->Foreground) {
          const Rect r = Bounds(c.corners);
          if (r.width > r.height) hudBottom = std::max(hudBottom, r.y + r.height);
        }
        if (c.type != DrawCommand::Text || c.text != scoreText) continue;
        LayoutText(c, glyphs);
        for (const GlyphQuad& g : glyphs) {
          const Rect r = Bounds(g.corners);
          hudBottom = std::max(hudBottom, r.y + r.height);
        }
      }
      ASSERT_GT(hudBottom, 0) << at << ": no score drawn";
      quads.clear();
      AppendTextQuads({text, hint->transform().localToWorld(), Color::White(), true}, lines, quads);
      float hintTop = 1e9f;
      for (const BillboardVertex& v : quads) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(v.position);
        hintTop = std::min(hintTop, float(Screen::height()) - p.y);
      }
      ASSERT_FALSE(quads.empty()) << at;
      ASSERT_GT(hintTop, hudBottom) << at << " frame " << frame << ": the hint \"" << text->text << "\" reaches up to "
                                    << hintTop << ", over the score down to " << hudBottom;
    }
    EXPECT_GT(shown, 0) << at << ": no hint shown";
  }
  Input::state().tiltSensor = false;
}

TEST_F(ScreenShapesTest, TheMenuBannerDimsWithTheDialogsAtEveryShape) {
  Settings::Set("ads.fill", "fill");
  for (const Size s : {Size{1920, 1080}, Size{720, 1600}, Size{768, 1024}}) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    Screen::SetSize(s.w, s.h);
    for (const std::string dialog : {"", "settings", "exit", "first-run help"}) {
      if (dialog == "first-run help") Prefs::Delete(controls::kHelpSeen);
      else Prefs::Set(controls::kHelpSeen, 1);
      ASSERT_TRUE(engine->LoadNow(1)) << engine->lastError();
      Frames(240);
      if (dialog == "settings") ASSERT_GT(SendMessage(WithComponent("NewMenuScript"), "ShowSettings"), 0);
      if (dialog == "exit") Input::state().backDown = true;  // the back key asks whether to quit
      Frames(90);
      // What lies over a point of the standard 320 x 50 banner clear of its frame and lettering: the
      // banner, then (under a dialog) its dim.
      const DrawList& list = DrawList::Get();
      const float w = float(Screen::width());
      const Vector2 middle(w * 0.07f, float(Screen::height()) - 25 * w / 360);
      float banner = -1, dimmedAfter = -1;
      for (size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i];
        const Rect r = Bounds(c.corners);
        if (c.type != DrawCommand::Quad || c.texture || !r.Contains(middle)) continue;
        if (c.color.r > 0.95f && c.color.g > 0.8f && c.color.b < 0.3f) banner = float(i);
        else if (banner >= 0 && c.color.a >= 0.3f && c.color.r < 0.3f) dimmedAfter = float(i);
      }
      EXPECT_GE(banner, 0) << at << " " << dialog << ": no banner";
      EXPECT_EQ(dimmedAfter >= 0, !dialog.empty()) << at << " " << dialog << ": the banner's dim";
    }
  }
  Settings::Set("ads.fill", "");
}
