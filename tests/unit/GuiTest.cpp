/*
 * Checks the immediate-mode GUI by running a test's lambda inside a component's OnGUI and reading
 * back the draw commands it recorded. A test sets the probe's callback, queues pointer events and
 * runs frames; the callback then runs once for layout, once for repaint and once more per event,
 * so counters inside it add up over several calls. Colours, matrix and input are shared static
 * state, which the fixture or the test has to put back. The font tests measure, wrap and place
 * text directly, and the last test splits commands into the quads a renderer takes.
 */
#include <cstdio>
#include <functional>

#include "EngineFixture.h"
#include "engine/DrawList.h"
#include "engine/gui/Draw2D.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace {

/// Runs whatever the test gives it in every GUI pass.
class GuiProbe : public Component {
public:
  // Tests hand in lambdas that capture their locals by reference, so no GUI pass may call one
  // after the test body has returned.
  std::function<void()> onGui;
  void OnGUI() override {
    if (onGui) onGui();
  }
};

// One entry per OnGUI call, pairing the pass with what the button returned in it.
struct PassRecord {
  EventType pass;
  bool clicked;
};

// The pointers lead into the draw list itself, so read them before another frame records over it.
std::vector<const DrawCommand*> CommandsWithTexture(const Texture* t) {
  std::vector<const DrawCommand*> out;
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].type == DrawCommand::Quad && d[i].texture == t) out.push_back(&d[i]);
  return out;
}

// Matches the whole string, so a longer label that contains the text does not count. The pointers
// last no longer than those of CommandsWithTexture.
std::vector<const DrawCommand*> TextCommands(const std::string& text) {
  std::vector<const DrawCommand*> out;
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].type == DrawCommand::Text && d[i].text == text) out.push_back(&d[i]);
  return out;
}

// Corners run clockwise on screen from the upper left: 0 upper left, 1 upper right, 2 lower right,
// 3 lower left. The tolerance absorbs float rounding from the matrix work.
void ExpectCorner(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

class GuiTest : public EngineTest {
protected:
  GuiProbe* probe = nullptr;
  Texture tex{8, 8};

  void SetUp() override {
    // The type registry outlives a single test, so the probe is registered by the first test that
    // gets here and found by the later ones.
    if (!TypeOf<GuiProbe>()) {
      RegisterClass<GuiProbe>("GuiProbe");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    // An event left in the queue would add a pass and upset the tests that count passes.
    Input::state().events.clear();
    GUI::color = GUI::contentColor = GUI::backgroundColor = Color::White();
    probe = scene().Create("Probe")->AddComponent<GuiProbe>();
    // Runs the probe's Awake and Start now instead of leaving them to the first frame of a test.
    engine->AwakeAndStart(*probe);
  }
  void TearDown() override {
    // Some tests leave a colour set, such as black content, and it would tint whatever the next
    // test draws.
    GUI::color = GUI::contentColor = GUI::backgroundColor = Color::White();
    EngineTest::TearDown();
  }
  // Only queues the event; nothing sees it until the next frame. Events are handled in the order
  // they were pushed.
  static void Press(Vector2 p) { Input::state().events.push_back({Input::PointerEvent::Down, p}); }
  static void Release(Vector2 p) { Input::state().events.push_back({Input::PointerEvent::Up, p}); }
};

TEST_F(GuiTest, ButtonActsOnceInThePassThatHandlesTheReleaseOfAClickPressedOnIt) {
  const Rect button{100, 100, 200, 80};
  const Rect other{100, 300, 200, 80};
  std::vector<PassRecord> passes;
  int otherClicks = 0;
  probe->onGui = [&] {
    // Read before the button runs, so the record shows the pass as it began, whatever the button
    // does with the event.
    const EventType pass = Event::current().type;
    passes.push_back({pass, GUI::Button(button, "Play")});
    if (GUI::Button(other, "Other")) ++otherClicks;
  };
  struct Case {
    const char* what;
    Vector2 down, up;
    int clicks;
  };
  // The button covers x 100 to 300 and y 100 to 180, the other one y 300 to 380. So (150, 140) and
  // (250, 170) are two points on the same button, and (150, 340) is on the other.
  const Case cases[] = {
      {"press and release inside", {150, 140}, {250, 170}, 1},
      {"press inside, release outside", {150, 140}, {50, 50}, 0},
      {"press outside, release inside", {50, 50}, {150, 140}, 0},
      {"press on it, release on another button", {150, 140}, {150, 340}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passes.clear();
    otherClicks = 0;
    Press(c.down);
    Release(c.up);
    Frames(1);
    // Layout, repaint, then one pass per pointer event.
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].pass, EventType::Layout);
    EXPECT_EQ(passes[1].pass, EventType::Repaint);
    EXPECT_EQ(passes[2].pass, EventType::MouseDown);
    EXPECT_EQ(passes[3].pass, EventType::MouseUp);
    int clicks = 0;
    for (const PassRecord& p : passes) clicks += p.clicked;
    EXPECT_EQ(clicks, c.clicks);
    // The click has to be reported in the release pass, not in the press or repaint pass.
    if (c.clicks) EXPECT_TRUE(passes[3].clicked);
    EXPECT_EQ(otherClicks, 0);
    Frames(1);  // nothing is left pressed
    // The list was not cleared, so entries from index 4 on belong to the second frame, which had
    // no pointer events.
    for (size_t i = 4; i < passes.size(); ++i) EXPECT_FALSE(passes[i].clicked);
  }
}

TEST_F(GuiTest, ClickSpanningFramesOnAMovingButton) {
  Rect button{100, 100, 200, 80};
  int clicks = 0;
  // A click is reported in a single pass, so adding up the results of all passes counts clicks.
  probe->onGui = [&] { clicks += GUI::Button(button, "Go"); };
  Press({150, 140});
  Frames(1);
  Frames(3);  // held down
  Release({150, 140});
  Frames(1);
  EXPECT_EQ(clicks, 1);

  // A button on a sliding panel is the same button a frame later; one of another size in its place is not.
  Press({150, 140});
  Frames(1);
  // Now y runs from 90 to 170, so the release at 140 still lands on the button.
  button.y = 90;
  Release({150, 140});
  Frames(1);
  EXPECT_EQ(clicks, 2);
  Press({150, 140});
  Frames(1);
  // Now y runs from 90 to 150. The release is still inside the rectangle, so the lost click comes
  // from the changed size and not from a miss.
  button.height = 60;
  Release({150, 140});
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(GuiTest, DrawingRecordsOnlyInTheRepaintPass) {
  int calls = 0;
  probe->onGui = [&] {
    ++calls;
    GUI::Label({10, 20, 300, 40}, "Hello");
    GUI::DrawTexture({0, 0, 64, 32}, &tex);
    GUI::Button({400, 400, 100, 50}, "");
  };
  // This point is away from the button. The two events raise the frame to four passes, yet each
  // item must be recorded once.
  Press({5, 5});
  Release({5, 5});
  Frames(1);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(TextCommands("Hello").size(), 1u);
  const auto quads = CommandsWithTexture(&tex);
  ASSERT_EQ(quads.size(), 1u);
  ExpectCorner(quads[0]->corners[0], {0, 0});
  ExpectCorner(quads[0]->corners[2], {64, 32});
  // The label's text lies inside its rectangle (upper-left, after the label's padding).
  const DrawCommand* t = TextCommands("Hello")[0];
  // The label covers x 10 to 310 and starts at y 20.
  EXPECT_GE(t->corners[0].x, 10.f);
  EXPECT_GE(t->corners[0].y, 20.f);
  EXPECT_LE(t->corners[2].x, 310.f);
}

TEST_F(GuiTest, MatrixRotationAppliesToDrawingAndToThePointer) {
  int clicks = 0;
  probe->onGui = [&] {
    // Put back at the end of the callback, so the rotation does not reach what is drawn later.
    const Matrix4 saved = GUI::matrix;
    // The pivot is the rectangle's centre: 100 + 200 / 2 = 200 and 100 + 50 / 2 = 125.
    GUIUtility::RotateAroundPivot(90, {200, 125});
    GUI::DrawTexture({100, 100, 200, 50}, &tex);
    clicks += GUI::Button({100, 100, 200, 50}, "");
    GUI::matrix = saved;
  };
  Frames(1);
  const auto quads = CommandsWithTexture(&tex);
  ASSERT_EQ(quads.size(), 1u);
  // A quarter turn clockwise on screen (y down) about the rectangle's centre.
  ExpectCorner(quads[0]->corners[0], {225, 25});
  // The turn maps an offset (x, y) from the pivot to (-y, x). The upper right corner (300, 100) is
  // offset by (100, -25), which becomes (25, 100) and lands on (225, 225).
  ExpectCorner(quads[0]->corners[1], {225, 225});
  ExpectCorner(quads[0]->corners[2], {175, 225});
  ExpectCorner(quads[0]->corners[3], {175, 25});
  // The rotated button now stands upright: (200, 60) is on it, (120, 125) no longer is.
  Press({200, 60});
  Release({200, 60});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // This point is inside the unrotated rectangle. The turned button covers x 175 to 225 and y 25
  // to 225, so a hit test that ignored the matrix would count a second click.
  Press({120, 125});
  Release({120, 125});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, GroupsOffsetAndClipDrawingAndInput) {
  int clicks = 0;
  probe->onGui = [&] {
    GUI::BeginGroup({50, 50, 100, 100});
    // On screen this covers x 130 to 170 and y 40 to 240. The group ends at 150 on both axes and
    // starts at 50, so x 130 to 150 and y 50 to 150 remain.
    GUI::DrawTexture({80, -10, 40, 200}, &tex);
    GUI::Label({0, 0, 100, 20}, "Inside");
    // On screen it covers 110 to 190 on both axes, of which the group leaves 110 to 150.
    clicks += GUI::Button({60, 60, 80, 80}, "");  // half of it lies outside the group
    GUI::EndGroup();
  };
  Frames(1);
  const auto quads = CommandsWithTexture(&tex);
  ASSERT_EQ(quads.size(), 1u);
  const DrawCommand& q = *quads[0];
  ExpectCorner(q.corners[0], {130, 50});
  ExpectCorner(q.corners[2], {150, 150});
  EXPECT_NEAR(q.uv.x, 0.f, 1e-5f);
  // The texture coordinates shrink with the cut quad: 20 of 40 pixels remain across and 100 of 200
  // down, so both sizes are 0.5. The 10 pixels lost at the top move uv.y to 10 / 200 = 0.05.
  EXPECT_NEAR(q.uv.width, 0.5f, 1e-5f);
  EXPECT_NEAR(q.uv.y, 0.05f, 1e-5f);
  EXPECT_NEAR(q.uv.height, 0.5f, 1e-5f);
  const auto text = TextCommands("Inside");
  ASSERT_EQ(text.size(), 1u);
  // Text is not cut like a texture. Its command carries the group's rectangle in screen
  // coordinates for clipping later.
  EXPECT_EQ(text[0]->clip, (Rect{50, 50, 100, 100}));

  Press({120, 120});  // group-relative (70, 70): on the button, inside the group
  Release({120, 120});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  Press({170, 170});  // on the button's rectangle but clipped away
  Release({170, 170});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ColoursTintWhatTheyCoverAndCarryOverBetweenPasses) {
  bool setBlack = true;
  probe->onGui = [&] {
    GUI::color = Color(1, 1, 1, 0.5f);
    GUI::DrawTexture({0, 0, 10, 10}, &tex);
    if (setBlack) GUI::contentColor = Color::Black();
    GUI::Label({0, 0, 200, 30}, "Tinted");
    // The general colour is put back in each pass, while the content colour stays as it was set.
    GUI::color = Color::White();
  };
  Frames(1);
  ASSERT_EQ(CommandsWithTexture(&tex).size(), 1u);
  EXPECT_EQ(CommandsWithTexture(&tex)[0]->color, Color(1, 1, 1, 0.5f));
  ASSERT_EQ(TextCommands("Tinted").size(), 1u);
  // Text takes the product of both colours: black times (1, 1, 1, 0.5) is (0, 0, 0, 0.5). The
  // texture above takes the general colour alone.
  EXPECT_EQ(TextCommands("Tinted")[0]->color, Color(0, 0, 0, 0.5f));
  setBlack = false;
  Frames(1);
  ASSERT_EQ(TextCommands("Tinted").size(), 1u);
  EXPECT_EQ(TextCommands("Tinted")[0]->color, Color(0, 0, 0, 0.5f));  // nothing set it back
}

TEST_F(GuiTest, ButtonsDrawWithTheNamedStyleOfTheSkin) {
  GUISkin skin;
  skin.name = "TestSkin";
  // Two separate textures, so a search by texture tells which look of the button was drawn.
  Texture retry(4, 4), retryPressed(4, 4);
  GUIStyle s("Retry");
  s.normal.background = &retry;
  s.active.background = &retryPressed;
  skin.customStyles.push_back(s);
  int clicks = 0;
  probe->onGui = [&] {
    GUI::skin = &skin;
    clicks += GUI::Button({10, 10, 100, 100}, "", "Retry");
    GUI::Button({200, 10, 100, 100}, "", "NoSuchStyle");
  };
  Log::TakeNew();
  // Two frames of two passes look up the missing style four times, yet one warning is expected.
  // The draw list holds the last frame alone, hence the single quad.
  Frames(2);
  EXPECT_EQ(CommandsWithTexture(&retry).size(), 1u);
  int warnings = 0;
  for (const std::string& l : Log::TakeNew()) warnings += l.find("NoSuchStyle") != std::string::npos;
  EXPECT_EQ(warnings, 1);  // once, not once per pass
  // Held down, the button shows its pressed look.
  Press({50, 50});
  Frames(1);
  EXPECT_EQ(CommandsWithTexture(&retryPressed).size(), 0u);  // the press comes after this frame's repaint
  Frames(1);
  EXPECT_EQ(CommandsWithTexture(&retryPressed).size(), 1u);
  Release({50, 50});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // The skin resets for every OnGUI: a component that sets none gets the default skin.
  probe->onGui = [&] { EXPECT_EQ(GUI::skin, nullptr); };
  Frames(1);
}

TEST_F(GuiTest, ToggleFlipsOnAClickAndMousePositionIsInGroupSpace) {
  bool value = false;
  Vector2 seen{0, 0};
  probe->onGui = [&] {
    // The caller keeps the value: each pass hands in the current one and stores the one returned.
    // A press and release together flip it once.
    value = GUI::Toggle({10, 10, 200, 30}, value, "Sound");
    GUI::BeginGroup({100, 200, 300, 300});
    // The position is relative to the open group: (130, 260) less the group's origin (100, 200) is
    // (30, 60).
    if (Event::current().type == EventType::MouseDown) seen = Event::current().mousePosition;
    GUI::EndGroup();
  };
  Press({20, 20});
  Release({20, 20});
  Frames(1);
  EXPECT_TRUE(value);
  Press({130, 260});
  Frames(1);
  ExpectCorner(seen, {30, 60});
  Release({130, 260});
  Frames(1);
  // The second click was outside the toggle, so the value must not flip back.
  EXPECT_TRUE(value);
}

TEST_F(GuiTest, TextIsMeasuredAndLaidOutTheSameWay) {
  const Font* f = Font::Default();
  ASSERT_NE(f, nullptr);
  const Vector2 small = f->Measure("Score: 1234", 20), big = f->Measure("Score: 1234", 40);
  EXPECT_GT(small.x, 40.f);
  // Width grows in proportion to the font size, so twice the size gives twice the width.
  EXPECT_NEAR(big.x, small.x * 2, 1e-3f);
  EXPECT_NEAR(small.y, f->LineHeight(20), 1e-4f);
  // Empty text measures zero in height too, not one line.
  EXPECT_EQ(f->Measure("", 20), Vector2(0, 0));
  EXPECT_NEAR(f->Measure("a\nb", 20).y, 2 * f->LineHeight(20), 1e-4f);

  const std::string desc = "Play as an AutoRikshaw! Avoid Vehicles, Roadblocks and Police";
  const Vector2 wrapped = f->Measure(desc, 30, 300);
  EXPECT_LE(wrapped.x, 300.f + 0.5f);
  EXPECT_GE(wrapped.y, 3 * f->LineHeight(30) - 1e-3f);
  std::vector<Font::Line> lines;
  f->BreakLines(desc, 30, 300, lines);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(desc[lines[i].begin], ' ');  // lines break between words

  GUIStyle style;
  style.fontSize = 24;
  // The checks below fix which values belong to which axis: 3 + 5 = 8 is added to the width and 7
  // + 11 = 18 to the height.
  style.padding = {3, 5, 7, 11};
  const Vector2 size = style.CalcSize("LOADING");
  EXPECT_NEAR(size.x, f->Measure("LOADING", 24).x + 8, 1e-3f);
  EXPECT_NEAR(size.y, f->LineHeight(24) + 18, 1e-3f);

  // A centred label in a zero-size rectangle is centred on its point, and its glyphs fill the measured block.
  GUIStyle centred;
  centred.fontSize = 30;
  centred.alignment = UpperCenter;
  // The zero width must not wrap or cut the text: the block spreads evenly to both sides of x 384
  // and hangs down from y 850.
  probe->onGui = [&] { GUI::Label({384, 850, 0, 0}, "LOADING", centred); };
  Frames(1);
  const auto cmds = TextCommands("LOADING");
  ASSERT_EQ(cmds.size(), 1u);
  const DrawCommand& c = *cmds[0];
  const float w = f->Measure("LOADING", 30).x;
  EXPECT_NEAR(c.corners[0].x, 384 - w / 2, 1e-3f);
  EXPECT_NEAR(c.corners[1].x, 384 + w / 2, 1e-3f);
  EXPECT_NEAR(c.corners[0].y, 850, 1e-3f);
  std::vector<GlyphQuad> glyphs;
  LayoutText(c, glyphs);
  ASSERT_EQ(glyphs.size(), 7u);
  for (const GlyphQuad& g : glyphs) {
    // Glyph quads may reach slightly past the measured block, so two pixels of slack are allowed.
    EXPECT_GE(g.corners[0].x, c.corners[0].x - 2);
    EXPECT_LE(g.corners[1].x, c.corners[1].x + 2);
    EXPECT_GT(g.uv.width, 0.f);
  }
  EXPECT_LT(glyphs[0].corners[0].x, glyphs[6].corners[0].x);
}

TEST_F(GuiTest, MissingOrDamagedFontFilesFallBackToTheBuiltInFace) {
  EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", "x"), nullptr);
  const std::string path = ::testing::TempDir() + "/garbage.ttf";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const char junk[] = "\x00\x01\x00\x00\x00\x10garbage that is not a font table at all, not at all";
  // The data starts with a zero byte, so its length comes from sizeof; a string length would stop
  // at once.
  std::fwrite(junk, 1, sizeof junk, f);
  std::fclose(f);
  EXPECT_EQ(Font::LoadFile(path.c_str(), "x"), nullptr);

  auto face = Font::BuiltIn("Fallback", false);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->builtIn());
  const Vector2 m = face->Measure("Ab1", 16);
  // In the built-in face these three characters are all as wide as 'A', so the text measures three
  // times that advance.
  EXPECT_NEAR(m.x, 3 * face->Advance('A', 16), 1e-4f);
  Font::Placed g;
  EXPECT_TRUE(face->Place('a', 16, g));  // lower case draws as upper case
  // False means there is nothing to draw. A space still takes up width but has no glyph.
  EXPECT_FALSE(face->Place(' ', 16, g));
  EXPECT_TRUE(face->Place(0x4E2D, 16, g));  // a character the face lacks draws as a stand-in
  // The atlas holds the glyph: its cell has covered pixels.
  const Texture* atlas = face->atlas();
  // Placed anew because the checks above reused the same variable for other characters.
  ASSERT_TRUE(face->Place('H', 16, g));
  int covered = 0;
  for (int y = 0; y < atlas->height(); ++y)
    for (int x = 0; x < atlas->width(); ++x) {
      // Samples each pixel at its centre. Rows are counted from the top while v runs upwards, so
      // row 0 has the largest v.
      const float u = (x + 0.5f) / atlas->width(), v = 1 - (y + 0.5f) / atlas->height();
      if (u >= g.u0 && u <= g.u1 && v >= g.v0 && v <= g.v1 && atlas->GetPixel(x, y).a > 0.5f) ++covered;
    }
  EXPECT_GT(covered, 100);
}

TEST(FontLines, AnyBytesBreakIntoLinesThatStayInsideTheTextAndTheWrapWidth) {
  const Font* f = Font::Default();
  // A fixed seed gives the same texts in each run, so a failing round can be repeated.
  uint64_t seed = 12345;
  const auto next = [&] {
    // Unsigned overflow wraps by definition. The low bits of such a generator repeat quickly, so
    // the top 31 are returned, which also fit a non-negative int.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(seed >> 33);
  };
  // Plain characters, spaces and line ends are mixed with multi-byte UTF-8 and bytes that are
  // invalid alone. The longest piece has four bytes and a closing zero, hence the 5.
  const char pieces[][5] = {"a", "W", " ", "  ", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\xFF", "\t", "-"};
  std::vector<Font::Line> lines;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int n = int(next() % 40);
    for (int i = 0; i < n; ++i) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
    // Sizes run from 8 to 47 and wrap widths from 0 to 199, where 0 means no wrapping.
    const float size = 8 + float(next() % 40), wrap = float(next() % 200);
    f->BreakLines(text, size, wrap, lines);
    SCOPED_TRACE(text);
    uint32_t last = 0;
    for (const Font::Line& l : lines) {
      ASSERT_LE(l.begin, l.end);
      ASSERT_LE(l.end, text.size());
      // Lines come in order and do not overlap. Gaps are allowed, because spaces and line ends at
      // a break belong to neither line.
      EXPECT_GE(l.begin, last);
      last = l.end;
      // Measured from its own characters, and within the wrap width unless it holds a single character.
      float w = 0;
      int chars = 0;
      // NextCodepoint moves i forward, so it has to consume at least one byte, even an invalid
      // one, or this loop would not end.
      for (size_t i = l.begin; i < l.end; ++chars) w += f->Advance(Font::NextCodepoint(text, i), size);
      EXPECT_NEAR(l.width, w, 1e-3f);
      if (wrap > 0 && chars > 1) EXPECT_LE(l.width, wrap + 0.01f * size + 1e-3f);
    }
  }
}

TEST_F(GuiTest, EveryCommandComesApartIntoTexturedQuadsForTheRenderer) {
  probe->onGui = [&] {
    GUI::DrawTexture({0, 0, 64, 32}, &tex);
    GUI::Label({10, 100, 300, 40}, "Go!");
  };
  Frames(1);
  // The glyph buffer is owned here and reused for each command, so no new one is made per text.
  std::vector<GlyphQuad> scratch;
  int quads = 0, glyphs = 0;
  const DrawList& d = DrawList::Get();
  for (size_t i = 0; i < d.size(); ++i)
    ForEachQuad(d[i], scratch, [&](const Vector2* corners, Rect uv, const Texture* t) {
      if (t == &tex) ++quads;
      // The callback gets the quads of all commands: the texture's are known by their pointer, the
      // label's by the command they came from.
      if (d[i].type == DrawCommand::Text && d[i].text == "Go!") {
        EXPECT_EQ(t, d[i].font->atlas());
        EXPECT_GE(corners[0].y, 100.f);
        EXPECT_GT(uv.width, 0.f);
        ++glyphs;
      }
    });
  EXPECT_EQ(quads, 1);
  // One quad per character of "Go!", none lost or doubled.
  EXPECT_EQ(glyphs, 3);
}
