#include "engine/gui/GuiPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <cstring>
#include <vector>

#include "engine/gui/Draw2D.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/InterfaceSound.h"
#include "platform/Log.h"

namespace GUI {
const GUISkin* skin = nullptr;
Color color = Color::White(), contentColor = Color::White(), backgroundColor = Color::White();
Matrix4 matrix{1.f};
}  // namespace GUI

namespace {

// Both fields are already combined with the enclosing group's, so the last entry of the stack is
// enough for any nesting depth.
struct Group {
  Vector2 offset;  // corner of the group in unclipped GUI space
  Rect clip;       // visible part, unclipped GUI space
};

struct PassState {
  bool inPass = false;
  EventType type = EventType::Layout;
  Vector2 screenPointer{0, 0};
  uint64_t componentKey = 0;
  uint32_t control = 0;
  std::vector<Group> groups;
  uint64_t hot = 0;
  bool warnedGroups = false;
  std::vector<Rect> buttonsDrawn;  // screen rectangles of the last Repaint pass's buttons
  /// What takes presses (buttons, toggles, boxes), in drawing order, as the last Layout pass laid it out:
  /// a press belongs to the last one under it, the one drawn on top.
  struct Target {
    Rect screen;
    uint64_t key;
    bool button;  // a button or toggle, else a box
  };
  std::vector<Target> targets;
  uint64_t topmost = 0;  // the control the running MouseDown pass gives its press to
};
PassState& S() {
  static PassState s;
  return s;
}

Vector2 Offset() { return S().groups.empty() ? Vector2(0) : S().groups.back().offset; }
bool Clipped() { return !S().groups.empty(); }
Rect ClipRect() { return S().groups.empty() ? kNoClip : S().groups.back().clip; }

// Rectangles that do not meet give a zero extent, not a negative one: x ranges 0 to 10 and 20 to
// 30 yield x 20, width 0.
Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
// Keeps the covered area but makes the extents positive: x 10 with width -4 becomes x 6 with width
// 4.
Rect Normalized(Rect r) {
  if (r.width < 0) { r.x += r.width; r.width = -r.width; }
  if (r.height < 0) { r.y += r.height; r.height = -r.height; }
  return r;
}

Frame2D MatrixFrame() {
  const Matrix4& m = GUI::matrix;
  Frame2D f;
  // glm stores columns first: m[3] holds the translation, m[0] and m[1] the mapped x and y axes.
  // Anything the matrix does with z is dropped.
  f.origin = Vector2(m[3][0], m[3][1]);
  f.ax = Vector2(m[0][0], m[0][1]);
  f.ay = Vector2(m[1][0], m[1][1]);
  return f;
}

/// The screen rectangle that holds the clip region (exact without rotation).
Rect ScreenClip() {
  if (!Clipped()) return kNoClip;
  const Rect c = ClipRect();
  const Frame2D f = MatrixFrame();
  const Vector2 p[4] = {f.Map({c.x, c.y}), f.Map({c.x + c.width, c.y}), f.Map({c.x, c.y + c.height}),
                        f.Map({c.x + c.width, c.y + c.height})};
  // Takes the bounding box of the mapped corners. Under rotation it is larger than the region
  // itself, which is why Quad also cuts its rectangle in GUI space beforehand.
  Vector2 lo = p[0], hi = p[0];
  for (const Vector2& v : p) { lo = glm::min(lo, v); hi = glm::max(hi, v); }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// The repaint pass of a frame whose drawing someone reads: with no screen and no test reading the draw list,
/// nothing is laid out for it (fonts are not even looked up).
bool Drawing() { return S().inPass && S().type == EventType::Repaint && DrawList::Get().recording(); }

/// A quad in the current GUI space, clipped exactly to the open groups (uv follows the cut).
void Quad(Rect r, const Texture* tex, Rect uv, Color c) {
  if (!Drawing()) return;
  const Vector2 o = Offset();
  r.x += o.x;
  r.y += o.y;
  // Mirrored rectangles mirror their texture.
  if (r.width < 0) { r.x += r.width; r.width = -r.width; uv.x += uv.width; uv.width = -uv.width; }
  // For example, y 30 with height -10 becomes y 20 with height 10, and v running 0 to 1 now runs 1
  // to 0. The cut below relies on positive extents.
  if (r.height < 0) { r.y += r.height; r.height = -r.height; uv.y += uv.height; uv.height = -uv.height; }
  if (Clipped()) {
    const Rect k = Intersect(r, ClipRect());
    if (k.width <= 0 || k.height <= 0) return;
    if (r.width > 0 && r.height > 0) {
      // The cut edges become fractions of the full rectangle: if only 25 to 75 of a width of 100
      // is visible, u0 is 0.25 and u1 0.75, so a full texture is sampled from 0.25 over a width of
      // 0.5.
      const float u0 = (k.x - r.x) / r.width, u1 = (k.x + k.width - r.x) / r.width;
      const float v0 = (k.y - r.y) / r.height, v1 = (k.y + k.height - r.y) / r.height;
      uv = {uv.x + uv.width * u0, uv.y + uv.height * v0, uv.width * (u1 - u0), uv.height * (v1 - v0)};
    }
    r = k;
  }
  RecordQuad(MatrixFrame(), r, tex, uv, c, ScreenClip());
}

void Text(Rect r, std::string_view text, const GUIStyle& st, Color textColor) {
  if (!Drawing() || text.empty()) return;
  const Vector2 o = Offset();
  Rect content{r.x + o.x + st.padding.left, r.y + o.y + st.padding.top,
               r.width - float(st.padding.left + st.padding.right), r.height - float(st.padding.top + st.padding.bottom)};
  // Padding larger than the rectangle leaves an empty content area instead of a negative one; at
  // zero width RecordText also stops wrapping.
  if (content.width < 0) content.width = 0;
  if (content.height < 0) content.height = 0;
  Rect clip = ScreenClip();
  if (st.clipping) {
    const Frame2D f = MatrixFrame();
    const Vector2 a = f.Map({content.x, content.y}), b = f.Map({content.x + content.width, content.y + content.height});
    // A negative scale in the matrix swaps the two corners, so the rectangle is normalized before
    // it is intersected.
    clip = Intersect(clip, Normalized({a.x, a.y, b.x - a.x, b.y - a.y}));
  }
  RecordText(MatrixFrame(), content, text, st.ResolvedFont(), st.ResolvedSize(), st.alignment, st.wordWrap,
             Mul(Mul(textColor, GUI::color), GUI::contentColor), clip);
}

/// The style's background in one state, sliced by its border.
void Background(Rect r, const GUIStyle& st, const GUIStyleState& state) {
  // A state without its own background borrows the normal one.
  const Texture* tex = state.background ? state.background : st.normal.background;
  if (!tex || !Drawing()) return;
  const Color c = Mul(GUI::color, GUI::backgroundColor);
  const RectOffset& b = st.border;
  const float tw = float(std::max(tex->width(), 1)), th = float(std::max(tex->height(), 1));
  // Without borders there is nothing to slice, and a mirrored rectangle is left to Quad, which
  // flips the texture; the grid below needs positive sizes.
  if ((b.left | b.right | b.top | b.bottom) == 0 || r.width <= 0 || r.height <= 0) {
    Quad(r, tex, {0, 0, 1, 1}, c);
    return;
  }
  // Borders keep their pixel size unless the rectangle is too small for them.
  float l = float(b.left), rr = float(b.right), t = float(b.top), bo = float(b.bottom);
  // Borders of 12 and 12 in a width of 18 are scaled by 0.75 to 9 each; the middle column then has
  // no width and is skipped.
  const float sx = l + rr > r.width ? r.width / (l + rr) : 1.f, sy = t + bo > r.height ? r.height / (t + bo) : 1.f;
  const float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rr * sx, r.x + r.width};
  const float ys[4] = {r.y, r.y + t * sy, r.y + r.height - bo * sy, r.y + r.height};
  // Texture cuts use the unscaled borders, so a squeezed border still shows its whole strip: 8 of
  // 32 texels ends at 0.25.
  const float us[4] = {0, l / tw, 1 - rr / tw, 1};
  const float vs[4] = {0, t / th, 1 - bo / th, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      Quad(cell, tex, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
    }
}

/// An image inside the style's content rectangle, shrunk to fit and placed by the alignment.
void Image(Rect r, const Texture* image, const GUIStyle& st) {
  if (!image || !Drawing()) return;
  const Rect content{r.x + st.padding.left, r.y + st.padding.top, r.width - float(st.padding.left + st.padding.right),
                     r.height - float(st.padding.top + st.padding.bottom)};
  if (content.width <= 0 || content.height <= 0) return;
  float w = float(image->width()), h = float(image->height());
  if (w <= 0 || h <= 0) return;
  // The 1 in the list prevents enlarging. An image of 100 by 40 in a content area of 50 by 40 gets
  // 0.5 and becomes 50 by 20; with alignment 4 it then sits 10 down.
  const float k = std::min({1.f, content.width / w, content.height / h});
  w *= k;
  h *= k;
  const int col = st.alignment % 3, row = st.alignment / 3;
  const Rect at{content.x + (content.width - w) * 0.5f * col, content.y + (content.height - h) * 0.5f * row, w, h};
  Quad(at, image, {0, 0, 1, 1}, Mul(GUI::color, GUI::contentColor));
}

const GUISkin& Skin() { return GUI::skin ? *GUI::skin : GUISkin::Default(); }

uint64_t Mix(uint64_t h, uint64_t v) {
  // The result depends on the order of the calls as well as on the values, so keys match only when
  // the parts are mixed in the same sequence.
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
uint32_t Bits(float f) {
  uint32_t u;
  // Copying the bytes avoids reading a float through an integer pointer, which the language does
  // not allow.
  std::memcpy(&u, &f, 4);
  return u;
}

/// A control's identity: its component, its place in the call order and its size. The position is left
/// out so that a button on a sliding panel is still the same button when the release comes a frame later.
uint64_t ControlKey(Rect r) {
  PassState& s = S();
  // The counter advances on each call, so skipping a control in one pass changes the key of those
  // after it in the same component.
  uint64_t h = Mix(s.componentKey, ++s.control);
  // Absolute sizes give a mirrored rectangle the same key, but any other change of size between
  // press and release makes it a different control.
  h = Mix(h, (uint64_t(Bits(std::fabs(r.width))) << 32) | Bits(std::fabs(r.height)));
  // Zero is reserved for "nothing pressed" in the hot field.
  return h ? h : 1;
}

bool InsideClip(Vector2 guiPoint) {
  if (!Clipped()) return true;
  // The point is relative to the innermost group while the clip is not, so the offset is added
  // before comparing.
  const Vector2 q = guiPoint + Offset();
  return ClipRect().Contains(q);
}

bool Contains(Rect r, Vector2 p) { return Normalized(r).Contains(p); }

/// Where a control lies on screen: its rectangle as the GUI space maps it.
Rect OnScreen(Rect r) {
  const Frame2D f = MatrixFrame();
  r = Normalized(r);
  const Vector2 o = Offset();
  const Vector2 p[4] = {f.Map(o + Vector2(r.x, r.y)), f.Map(o + Vector2(r.x + r.width, r.y)),
                        f.Map(o + Vector2(r.x, r.y + r.height)), f.Map(o + Vector2(r.x + r.width, r.y + r.height))};
  Vector2 lo = p[0], hi = p[0];
  for (const Vector2& v : p) { lo = glm::min(lo, v); hi = glm::max(hi, v); }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

/// The Layout pass notes where each control that takes presses lies, as far as its groups let it show.
void NoteTarget(Rect r, uint64_t key, bool button) {
  PassState& s = S();
  if (!s.inPass || s.type != EventType::Layout) return;
  const Rect shown = Clipped() ? Intersect(OnScreen(r), ScreenClip()) : OnScreen(r);
  if (shown.width > 0 && shown.height > 0) s.targets.push_back({shown, key, button});
}

/// The key of the control drawn on top at a screen point, 0 when none takes presses there.
uint64_t TopmostAt(Vector2 screenPoint) {
  const auto& t = S().targets;
  for (size_t i = t.size(); i-- > 0;)
    if (t[i].screen.Contains(screenPoint)) return t[i].key;
  return 0;
}

/// Press on the control, release on it: true in the pass that handles that release. Only the control
/// drawn on top under the pointer takes a press.
bool ButtonLogic(Rect r, uint64_t key) {
  PassState& s = S();
  if (!s.inPass) return false;
  NoteTarget(r, key, true);
  if (Drawing()) s.buttonsDrawn.push_back(OnScreen(r));
  Event& e = Event::current();
  if (e.type == EventType::MouseDown) {
    if (key == s.topmost && Contains(r, e.mousePosition) && InsideClip(e.mousePosition)) {
      s.hot = key;
      e.Use();
    }
    return false;
  }
  if (e.type == EventType::MouseUp && s.hot == key) {
    s.hot = 0;
    e.Use();
    const bool clicked = Contains(r, e.mousePosition) && InsideClip(e.mousePosition);
    if (clicked) InterfaceSound::ButtonClick();
    return clicked;
  }
  return false;
}

bool DoButton(Rect r, std::string_view text, const Texture* image, const GUIStyle& st) {
  // Key and logic run in every pass, drawn or not, to keep the control count in step between
  // press, release and repaint.
  const uint64_t key = ControlKey(r);
  const bool clicked = ButtonLogic(r, key);
  if (Drawing()) {
    // The pressed look follows the held key, not the pointer, so it remains while the pointer is
    // dragged outside.
    const bool pressed = S().hot == key;
    const GUIStyleState& state = pressed ? st.active : st.normal;
    Background(r, st, state);
    Image(r, image, st);
    // The active text colour applies only if the active state has its own background; otherwise
    // the text keeps its normal colour.
    Text(r, text, st, (pressed && st.active.background ? st.active : st.normal).textColor);
  }
  return clicked;
}

}  // namespace

Event& Event::current() {
  static Event e;
  PassState& s = S();
  // Converted anew on each call, because the matrix and the open groups may have changed since the
  // last one. Outside a pass the live input pointer is used.
  e.mousePosition = GUIUtility::ScreenToGUIPoint(s.inPass ? s.screenPointer : Input::state().pointer);
  return e;
}

namespace gui {

void BeginPass(EventType type, Vector2 screenPointer) {
  PassState& s = S();
  s.inPass = true;
  s.type = type;
  s.screenPointer = screenPointer;
  if (type == EventType::Repaint) s.buttonsDrawn.clear();
  if (type == EventType::Layout) s.targets.clear();
  s.topmost = type == EventType::MouseDown ? TopmostAt(screenPointer) : 0;
  Event& e = Event::current();
  e.type = type;
  e.button = 0;
  if (s.groups.capacity() < 16) s.groups.reserve(16);
  if (s.targets.capacity() < 64) s.targets.reserve(64);
}

void EndPass() {
  PassState& s = S();
  // A release that no control took ends the press all the same.
  if (s.type == EventType::MouseUp) s.hot = 0;
  s.inPass = false;
  s.groups.clear();
  GUI::matrix = Matrix4(1.f);
  GUI::skin = nullptr;
  Event::current().type = EventType::Layout;
}

void BeginComponent(const Component& c) {
  PassState& s = S();
  const Handle h = c.handle();
  // Index and generation together tell apart two components that hold the same index with
  // different generations.
  s.componentKey = (uint64_t(h.index) << 32) | h.generation;
  // Numbering restarts per component, so the controls of one do not shift the keys of another.
  s.control = 0;
  s.groups.clear();
  GUI::skin = nullptr;
  GUI::matrix = Matrix4(1.f);
}

void EndComponent() {
  PassState& s = S();
  if (!s.groups.empty() && !s.warnedGroups) {
    s.warnedGroups = true;
    Log::Write("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced.");
  }
  // Groups left open would otherwise offset and clip whatever is drawn next.
  s.groups.clear();
}

void Reset() {
  S().hot = 0;
  S().groups.clear();
  S().targets.clear();
}

bool TakesPressAt(Vector2 screenPoint) { return TopmostAt(screenPoint) != 0; }

std::optional<Rect> LastButtonLaidOut() {
  const auto& t = S().targets;
  for (size_t i = t.size(); i-- > 0;)
    if (t[i].button) return t[i].screen;
  return std::nullopt;
}

uint64_t hotControl() { return S().hot; }
const std::vector<Rect>& buttonsDrawn() { return S().buttonsDrawn; }
bool inPass() { return S().inPass; }

}  // namespace gui

namespace GUI {

void Label(Rect r, std::string_view text) { Label(r, text, Skin().label); }
void Label(Rect r, std::string_view text, const GUIStyle& st) {
  // Labels take no control key, so adding or removing one leaves the keys of buttons and toggles
  // unchanged.
  if (!Drawing()) return;
  Background(r, st, st.normal);
  Text(r, text, st, st.normal.textColor);
}
void Label(Rect r, std::string_view text, std::string_view styleName) { Label(r, text, Skin().GetStyle(styleName)); }
void Label(Rect r, const Texture* image) { Label(r, image, Skin().label); }
void Label(Rect r, const Texture* image, const GUIStyle& st) {
  if (!Drawing()) return;
  Background(r, st, st.normal);
  Image(r, image, st);
}

bool Button(Rect r, std::string_view text) { return DoButton(r, text, nullptr, Skin().button); }
bool Button(Rect r, std::string_view text, const GUIStyle& st) { return DoButton(r, text, nullptr, st); }
bool Button(Rect r, std::string_view text, std::string_view styleName) {
  return DoButton(r, text, nullptr, Skin().GetStyle(styleName));
}
bool Button(Rect r, const Texture* image) { return DoButton(r, {}, image, Skin().button); }
bool Button(Rect r, const Texture* image, const GUIStyle& st) { return DoButton(r, {}, image, st); }

void Box(Rect r, std::string_view text) { Box(r, text, Skin().box); }
void Box(Rect r, std::string_view text, const GUIStyle& st) {
  // A box with a face is a panel: a press on it is its own, never the control's beneath.
  if (st.normal.background) {
    const uint64_t key = ControlKey(r);
    NoteTarget(r, key, false);
    Event& e = Event::current();
    if (S().inPass && e.type == EventType::MouseDown && key == S().topmost) e.Use();
  }
  if (!Drawing()) return;
  Background(r, st, st.normal);
  Text(r, text, st, st.normal.textColor);
}

bool Toggle(Rect r, bool value, std::string_view text) { return Toggle(r, value, text, Skin().toggle); }
bool Toggle(Rect r, bool value, std::string_view text, const GUIStyle& st) {
  const uint64_t key = ControlKey(r);
  const bool clicked = ButtonLogic(r, key);
  if (Drawing()) {
    const GUIStyleState& state = value ? st.onNormal : st.normal;
    const Texture* box = state.background ? state.background : st.normal.background;
    if (box) {
      // The box is at most 16 high and centred: in a row of height 30 it starts 7 down.
      const float side = std::min(std::fabs(r.height), 16.f);
      Quad({r.x + 2, r.y + (r.height - side) * 0.5f, side, side}, box, {0, 0, 1, 1}, Mul(GUI::color, GUI::backgroundColor));
    }
    // The text starts at the style's left padding, not after the box, so that padding has to leave
    // room for it.
    Text(r, text, st, state.textColor);
  }
  // The flipped value is returned only in the pass that handles the release; the caller has to
  // store it for the next pass.
  return clicked ? !value : value;
}

void TextArea(Rect r, std::string_view text) { TextArea(r, text, Skin().textArea); }
void TextArea(Rect r, std::string_view text, const GUIStyle& st) {
  if (!Drawing()) return;
  Background(r, st, st.normal);
  Text(r, text, st, st.normal.textColor);
}

void DrawTexture(Rect r, const Texture* image, ScaleMode mode) {
  if (!image || !Drawing()) return;
  Rect uv{0, 0, 1, 1};
  const float iw = float(image->width()), ih = float(image->height());
  if (mode != ScaleMode::StretchToFill && iw > 0 && ih > 0 && r.width != 0 && r.height != 0) {
    // Absolute aspect lets mirrored rectangles be compared like plain ones; their sign is put back
    // on the fitted size.
    const float ra = std::fabs(r.width / r.height), ia = iw / ih;
    if (mode == ScaleMode::ScaleToFit) {
      if (ia > ra) {
        // An image of 200 by 100 in a rectangle of 100 by 100 has aspect 2 against 1, so the
        // height becomes 50 and y moves down by 25.
        const float h = r.width / ia;
        r.y += (r.height - (r.height < 0 ? -std::fabs(h) : std::fabs(h))) * 0.5f;
        r.height = r.height < 0 ? -std::fabs(h) : std::fabs(h);
      } else {
        const float w = std::fabs(r.height) * ia;
        r.x += (r.width - (r.width < 0 ? -w : w)) * 0.5f;
        r.width = r.width < 0 ? -w : w;
      }
    } else {  // crop the texture to the rectangle's aspect
      if (ia > ra) {
        // The same image when cropping keeps half its width: u starts at 0.25 and spans 0.5.
        const float f = ra / ia;
        uv = {(1 - f) * 0.5f, 0, f, 1};
      } else {
        const float f = ia / ra;
        uv = {0, (1 - f) * 0.5f, 1, f};
      }
    }
  }
  Quad(r, image, uv, GUI::color);
}

void DrawTextureWithTexCoords(Rect r, const Texture* image, Rect uv) {
  if (!image) return;
  Quad(r, image, uv, GUI::color);
}

void BeginGroup(Rect r) {
  PassState& s = S();
  const Vector2 o = Offset();
  const Rect q = Normalized({r.x + o.x, r.y + o.y, r.width, r.height});
  const Rect clip = Clipped() ? Intersect(ClipRect(), q) : q;
  // Only the clip is cut to the parent; the offset stays at the group's true corner, so content
  // does not slide when that corner is hidden. A group at 10, 10 inside one at 100, 50 gets offset
  // 110, 60.
  s.groups.push_back({Vector2(q.x, q.y), clip});
}

void EndGroup() {
  PassState& s = S();
  // A surplus call is logged once and otherwise ignored, since popping an empty vector is
  // undefined.
  if (s.groups.empty()) {
    if (!s.warnedGroups) {
      s.warnedGroups = true;
      Log::Write("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced.");
    }
    return;
  }
  s.groups.pop_back();
}

}  // namespace GUI

namespace GUIUtility {

void RotateAroundPivot(float angle, Vector2 pivot) {
  // The pivot is given relative to the current group, but the matrix acts after group offsets are
  // added.
  const Vector3 p(pivot + Offset(), 0);
  // Applied to a point in reverse order of writing: pivot to the origin, rotate, then back. With y
  // down, positive angles turn clockwise.
  Matrix4 m = glm::translate(Matrix4(1.f), p);
  m = glm::rotate(m, angle * math::kDegToRad, Vector3(0, 0, 1));
  m = glm::translate(m, -p);
  // Multiplying from the left applies the rotation after the matrix in force, so the pivot is
  // measured in the space that matrix maps to.
  GUI::matrix = m * GUI::matrix;
}

void ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
  const Vector3 p(pivot + Offset(), 0);
  Matrix4 m = glm::translate(Matrix4(1.f), p);
  // A zero factor makes the matrix singular, in which case ScreenToGUIPoint reports a far-off
  // pointer.
  m = glm::scale(m, Vector3(scale, 1));
  m = glm::translate(m, -p);
  GUI::matrix = m * GUI::matrix;
}

Vector2 GUIToScreenPoint(Vector2 g) {
  const Vector4 s = GUI::matrix * Vector4(g + Offset(), 0, 1);
  return {s.x, s.y};
}

Vector2 ScreenToGUIPoint(Vector2 screen) {
  // Most passes draw unscaled: the pointer then needs no inverse of the matrix (the same point results).
  if (GUI::matrix == Matrix4(1.f) && std::isfinite(screen.x) && std::isfinite(screen.y)) return screen - Offset();
  const float det = glm::determinant(GUI::matrix);
  if (!(std::fabs(det) > 1e-12f)) return {-1e9f, -1e9f};  // a collapsed GUI hides the pointer
  const Vector4 g = glm::inverse(GUI::matrix) * Vector4(screen, 0, 1);
  return Vector2(g.x, g.y) - Offset();
}

}  // namespace GUIUtility
