#include <algorithm>
#include <memory>
#include <vector>

#include "engine/gui/UiModule.h"
#include "engine/Engine.h"
#include "engine/gui/Draw2D.h"
#include "engine/LoadErrorScreen.h"
#include "engine/gui/GuiPass.h"
#include "platform/Describe.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

namespace {

/// Tweens, the retained UI (pointer routing and drawing) and the immediate-mode GUI passes.
class UiSystem : public System {
public:
  UiSystem() {
    canvases_.reserve(16);
    walked_.reserve(16);
    nodes_.reserve(512);
    sizes_.reserve(512);
    elements_.reserve(512);
    guiComponents_.reserve(64);
    takenByUi_.reserve(16);
  }
  const char* name() const override { return "UI"; }

  void AfterUpdate(Scene&, float dt) override { Tween::Advance(dt); }

  void SceneUnloading(Scene&) override {
    Tween::Clear();
    gui::Reset();
    pressed_ = nullptr;
    dragged_ = nullptr;
    nodes_.clear();
    elements_.clear();
    canvases_.clear();
    walked_.clear();
    guiComponents_.clear();
  }

  void Gui(Scene& scene) override {
    CollectCanvases(scene);
    Walk();
    const int width = Screen::width(), height = Screen::height();
    const auto& events = Input::state().events;
    // The GUI is drawn above the retained UI, so it lays out first and keeps the presses on its controls:
    // one press, one control, the one on top.
    CollectGuiComponents(scene);
    if (!guiComponents_.empty()) Pass(EventType::Layout, Input::state().pointer);
    takenByUi_.assign(events.size(), false);
    for (size_t i = 0; i < events.size(); ++i) takenByUi_[i] = Route(events[i]);
    const bool dragging = FollowDrag();
    // Lay out again only when something may have moved: the clicks may have shown, hidden or moved elements,
    // and a handler may have resized the screen.
    if (width != Screen::width() || height != Screen::height()) CollectCanvases(scene);
    if (!events.empty() || dragging || width != Screen::width() || height != Screen::height()) Walk();
    if (DrawList::Get().recording()) Draw();
    if (!events.empty()) CollectGuiComponents(scene);  // the clicks may have shown or hidden some
    ImmediatePasses();
  }

private:
  // ---- canvases and their elements, in drawing order

  static bool UnderCanvas(const GameObject& go) {
    // The climb starts at the parent, so a canvas doesn't count as being under itself. A disabled
    // canvas on the way is passed over.
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
      const Canvas* c = t->gameObject().GetComponent<Canvas>();
      if (c && c->enabled) return true;
    }
    return false;
  }

  void CollectCanvases(Scene& scene) {
    canvases_.clear();
    static const TypeInfo* tCanvas = TypeOf<Canvas>();
    const auto& all = scene.ComponentsOf(tCanvas);
    for (size_t i = 0; i < all.size(); ++i) {
      GameObject* go = &all[i]->gameObject();
      if (!go->alive() || !go->activeInHierarchy()) continue;
      Canvas* c = go->GetComponent<Canvas>();  // the object's first canvas stands for it
      if (c != all[i] || !c->enabled || !c->alive() || UnderCanvas(*go)) continue;
      if (!go->GetComponent<RectTransform>()) go->AddComponent<RectTransform>();
      c->FitScreen();
      canvases_.push_back(c);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < canvases_.size(); ++i)
      for (size_t k = i; k > 0 && canvases_[k - 1]->sortingOrder > canvases_[k]->sortingOrder; --k)
        std::swap(canvases_[k - 1], canvases_[k]);
  }

  /// What the walk lays out, one for each of `elements_` (the elements under the canvases in drawing order):
  /// the element's rectangle, its slider and the element whose size it is laid out within. Found again only
  /// when the object tree or the canvases changed.
  struct Node {
    RectTransform* rect;
    Slider* slider;
    int within;  // index of the parent's node when the parent has a rectangle, else -1
  };

  void Gather(GameObject& go, int within) {
    if (!go.alive() || !go.activeSelf()) return;
    // The element's first rectangle and first slider, found in one look through its components.
    const TypeInfo* tRect = CachedTypeOf<RectTransform>();
    const TypeInfo* tSlider = CachedTypeOf<Slider>();
    Node node{nullptr, nullptr, within};
    for (const auto& c : go.components()) {
      if (!c->alive()) continue;
      if (!node.rect && c->type()->IsA(tRect)) node.rect = static_cast<RectTransform*>(c.get());
      else if (!node.slider && c->type()->IsA(tSlider)) node.slider = static_cast<Slider*>(c.get());
    }
    const int self = int(nodes_.size());
    nodes_.push_back(node);
    elements_.push_back(&go);
    const auto& kids = go.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) Gather(kids[i]->gameObject(), node.rect ? self : -1);
  }

  /// Lays out every element, parents first, each within its parent's size of this very walk.
  void Walk() {
    if (TreeChanges() != treeSeen_ || canvases_ != walked_) {
      treeSeen_ = TreeChanges();
      walked_ = canvases_;
      nodes_.clear();
      elements_.clear();
      for (Canvas* c : canvases_)
        if (c->alive()) Gather(c->gameObject(), -1);
      sizes_.resize(nodes_.size());
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const Node& n = nodes_[i];
      const Vector2* within = n.within >= 0 ? &sizes_[size_t(n.within)] : nullptr;
      Vector2 size(0);
      if (n.rect && within) size = n.rect->LayoutUnder(*nodes_[size_t(n.within)].rect, *within);
      else if (n.rect) size = n.rect->LayoutWithin(nullptr);
      if (n.slider && n.slider->enabled) {
        n.slider->UpdateVisuals();
        // A slider that fills its own rectangle has just changed the size its children sit in.
        if (n.rect && n.slider->fillRect.get() == n.rect) size = n.rect->SizeWithin(within);
      }
      sizes_[i] = size;
    }
  }

  // ---- pointer routing

  /// Whether the element takes the pointer (and so hides what lies below it).
  static bool Targets(const GameObject& go) {
    for (const auto& up : go.components()) {
      const Component* c = up.get();
      if (!c->alive() || !c->enabled) continue;
      if (const auto* g = dynamic_cast<const Graphic*>(c); g && g->raycastTarget) return true;
      // A slider that isn't interactable lets the pointer through unless another component takes
      // it. The Button test below has no such condition, so a greyed-out button still covers what
      // lies under it.
      if (const auto* s = dynamic_cast<const Slider*>(c); s && s->interactable) return true;
      // Controls take presses over their rectangle even without a picture of their own.
      if (dynamic_cast<const Button*>(c) || (c->type()->hooks & kHookPointerDown)) return true;
    }
    return false;
  }

  /// The topmost element under a screen point that takes the pointer.
  GameObject* HitTest(Vector2 p) const {
    // The test runs before the decrement, so the body sees size - 1 down to 0 and an empty list is
    // skipped without the unsigned index wrapping.
    for (size_t i = elements_.size(); i-- > 0;) {
      GameObject* go = elements_[i];
      // Checked again here because the handlers of an earlier event in the same call may have
      // destroyed or hidden elements since Walk listed them.
      if (!go->alive() || !go->activeInHierarchy() || !Targets(*go)) continue;
      const RectTransform* rt = go->GetComponent<RectTransform>();
      if (rt && rt->ContainsScreenPoint(p)) return go;
    }
    return nullptr;
  }

  // The nearest live, enabled Button on the object or its ancestors, so a press on a button's
  // label counts for the button. A null object gives null.
  static Button* ButtonAbove(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
      Button* b = t->gameObject().GetComponent<Button>();
      if (b && b->alive() && b->enabled) return b;
    }
    return nullptr;
  }

  /// The first object up from the hit one that answers a press, and its press handlers run.
  static void PressDown(GameObject* hit) {
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
      GameObject& go = t->gameObject();
      // A Button ends the climb even when nothing on its object handles presses, so handlers
      // further up don't run.
      bool handles = go.GetComponent<Button>() != nullptr;
      for (const auto& c : go.components()) handles = handles || (c->alive() && c->enabled && (c->type()->hooks & kHookPointerDown));
      if (!handles) continue;
      // The size is read afresh on each turn and the object checked for life, since a handler may
      // add components or destroy its own object.
      for (size_t k = 0; k < go.components().size() && go.alive(); ++k) {
        Component* c = go.components()[k].get();
        if (c->alive() && c->enabled && (c->type()->hooks & kHookPointerDown)) c->OnPointerDown();
      }
      return;
    }
  }

  static void DragSlider(Slider& s, Vector2 p) {
    const RectTransform* rt = s.GetComponent<RectTransform>();
    if (!rt) return;
    const Matrix4 m = s.transform().localToWorld();
    // A matrix scaled to nothing has no inverse. Written as a negated >, the test also turns away
    // NaN.
    if (!(std::fabs(glm::determinant(m)) > 1e-12f)) return;
    // Pointer y runs down and world y runs up: on a screen 1080 high, a pointer y of 100 becomes
    // 980 before it is taken into the slider's own space.
    const Vector4 local = glm::inverse(m) * Vector4(p.x, float(Screen::height()) - p.y, 0, 1);
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    float f = 0;
    switch (s.direction) {
      case Slider::LeftToRight: f = (local.x - r.x) / r.width; break;
      case Slider::RightToLeft: f = 1 - (local.x - r.x) / r.width; break;
      case Slider::BottomToTop: f = (local.y - r.y) / r.height; break;
      default: f = 1 - (local.y - r.y) / r.height; break;
    }
    // With r.x = -100, width 200 and local.x = 50, LeftToRight gives f = 0.75, which for a range
    // of 0 to 10 sets 7.5. Points beyond the ends clamp to them.
    s.setValue(s.minValue() + (s.maxValue() - s.minValue()) * math::Clamp01(f));
  }

  /// Gives a press or release to the element under it; true when the retained UI took the press.
  bool Route(const Input::PointerEvent& e) {
    GameObject* hit = gui::TakesPressAt(e.position) ? nullptr : HitTest(e.position);
    if (e.type == Input::PointerEvent::Down) {
      pressed_ = ButtonAbove(hit);
      if (!hit) return false;
      PressDown(hit);
      if (hit->alive())
        if (Slider* s = hit->GetComponent<Slider>(); s && s->enabled && s->interactable) {
          dragged_ = s;
          DragSlider(*s, e.position);
        }
      return true;
    }
    if (Slider* s = dragged_.get()) DragSlider(*s, e.position);  // where the drag let go
    dragged_ = nullptr;
    Button* released = ButtonAbove(hit);
    Button* pressed = pressed_.get();
    pressed_ = nullptr;
    if (pressed && pressed == released) pressed->Click();
    return false;
  }

  /// A slider pressed and still held follows the pointer; true while one does.
  bool FollowDrag() {
    const Input::State& in = Input::state();
    Slider* s = dragged_.get();
    if (!s || !in.pointerHeld || !s->enabled || !s->interactable || !s->gameObject().activeInHierarchy()) {
      if (!in.pointerHeld) dragged_ = nullptr;
      return false;
    }
    DragSlider(*s, in.pointer);
    return true;
  }

  // ---- drawing

  /// The element's own rectangle as a drawing space: x right, y down, in its units.
  static bool ElementFrame(const RectTransform& rt, Frame2D& f, Rect& r) {
    const Rect local = rt.rect();
    const Matrix4 m = rt.transform().localToWorld();
    const float h = float(Screen::height());
    // The top-left corner in local space, where y runs up, becomes the origin. The axes are the
    // matrix columns with screen y flipped, and ay is negated once more because it points down: a
    // plain scale of 2 gives ax = (2, 0) and ay = (0, 2).
    const Vector4 o = m * Vector4(local.x, local.y + local.height, 0, 1);
    f.origin = Vector2(o.x, h - o.y);
    f.ax = Vector2(m[0][0], -m[0][1]);
    f.ay = Vector2(-m[1][0], m[1][1]);
    // The cross product of the axes is the area of one unit square. Its absolute value is tested,
    // so mirrored elements still draw.
    if (!(std::fabs(f.ax.x * f.ay.y - f.ax.y * f.ay.x) > 1e-9f)) return false;  // scaled to nothing
    r = {0, 0, local.width, local.height};
    return r.width > 0 && r.height > 0;
  }

  static Rect SpriteUV(const Sprite* s) {
    // Without a usable sprite rectangle the whole texture is used.
    if (!s || !s->texture || s->rect.width <= 0 || s->rect.height <= 0) return {0, 0, 1, 1};
    // For a 256 x 128 texture and a rectangle at (64, 32) sized 64 x 32, the result is u 0.25, v 1
    // - 64/128 = 0.5, and 0.25 for both width and height.
    const float tw = float(std::max(s->texture->width(), 1)), th = float(std::max(s->texture->height(), 1));
    // Sprite rectangles count rows from the bottom; uv counts from the top.
    return {s->rect.x / tw, 1 - (s->rect.y + s->rect.height) / th, s->rect.width / tw, s->rect.height / th};
  }

  static Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

  void DrawImage(const Image& img, const Frame2D& f, Rect r) const {
    Color color = img.color;
    if (const Button* b = img.GetComponent<Button>(); b && b->enabled) {
      if (!b->interactable) color = Mul(color, b->disabledColor);
      else if (pressed_.get() == b) color = Mul(color, b->pressedColor);
    }
    const Texture* tex = img.sprite ? img.sprite->texture : nullptr;
    Rect uv = SpriteUV(img.sprite);
    if (img.preserveAspect && img.sprite) {
      const Vector2 s = img.sprite->rect.width > 0 ? Vector2(img.sprite->rect.width, img.sprite->rect.height)
                                                   : Vector2(tex ? tex->width() : 0, tex ? tex->height() : 0);
      if (s.x > 0 && s.y > 0) {
        const float k = std::min(r.width / s.x, r.height / s.y);
        r = {r.x + (r.width - s.x * k) * 0.5f, r.y + (r.height - s.y * k) * 0.5f, s.x * k, s.y * k};
      }
    }
    if (img.filled && !CutToFill(img, r, uv)) return;
    RecordQuad(f, r, tex, uv, color);
  }

  /// Keeps the filled share of a rectangle (y down) and of its picture (v from the top); false when empty.
  static bool CutToFill(const Image& img, Rect& r, Rect& uv) {
    const float n = math::Clamp01(img.fillAmount);
    if (!(n > 0)) return false;
    if (img.fillMethod == Image::Horizontal) {
      if (img.fillOrigin == 1) {
        r.x += r.width * (1 - n);
        uv.x += uv.width * (1 - n);
      }
      r.width *= n;
      uv.width *= n;
    } else {
      if (img.fillOrigin != 1) {
        r.y += r.height * (1 - n);
        uv.y += uv.height * (1 - n);
      }
      r.height *= n;
      uv.height *= n;
    }
    return true;
  }

  static void DrawText(const Text& t, const Frame2D& f, Rect r) {
    const Font* font = t.font ? t.font : Font::Get(t.bold);
    if (t.bold && font == Font::Default()) font = Font::Bold();
    const float size = float(t.fontSize);
    if (t.outlineColor.a > 0) {
      // The rim: the text drawn in the rim's colour at eight offsets around its place, then over them.
      const float w = std::max(1.f, size * 0.06f);
      constexpr Vector2 kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      for (Vector2 d : kAround)
        RecordText(f, {r.x + d.x * w, r.y + d.y * w, r.width, r.height}, t.text, font, size, t.alignment, t.wordWrap,
                   t.outlineColor);
    }
    RecordText(f, r, t.text, font, size, t.alignment, t.wordWrap, t.color);
  }

  void Draw() {
    for (GameObject* go : elements_) {
      if (!go->alive() || !go->activeInHierarchy()) continue;
      const RectTransform* rt = go->GetComponent<RectTransform>();
      Frame2D f;
      Rect r;
      if (!rt || !ElementFrame(*rt, f, r)) continue;
      for (const auto& up : go->components()) {
        const Component* c = up.get();
        if (!c->alive() || !c->enabled) continue;
        if (const auto* img = dynamic_cast<const Image*>(c)) DrawImage(*img, f, r);
        else if (const auto* tx = dynamic_cast<const Text*>(c)) DrawText(*tx, f, r);
      }
    }
  }

  // ---- immediate-mode passes

  void CollectGuiComponents(Scene& scene) {
    guiComponents_.clear();
    const auto& withGui = scene.ticks().WithHook(kHookGUI);
    for (Component* c : withGui)
      if (c->started() && c->enabled && c->alive() && c->gameObject().alive() && c->gameObject().activeInHierarchy())
        guiComponents_.push_back(c);
  }

  /// Repaint, then a pass for each press and release (the presses the retained UI took excepted).
  void ImmediatePasses() {
    if (guiComponents_.empty()) return;
    const Input::State& in = Input::state();
    Pass(EventType::Repaint, in.pointer);
    for (size_t i = 0; i < in.events.size(); ++i) {
      const Input::PointerEvent e = in.events[i];
      if (i < takenByUi_.size() && takenByUi_[i]) continue;
      Pass(e.type == Input::PointerEvent::Down ? EventType::MouseDown : EventType::MouseUp, e.position);
    }
  }

  void Pass(EventType type, Vector2 pointer) {
    gui::BeginPass(type, pointer);
    for (Component* c : guiComponents_) {
      // An OnGUI earlier in this pass or in a previous one may have disabled or destroyed
      // components still on the list.
      if (!c->alive() || !c->enabled || !c->gameObject().alive() || !c->gameObject().activeInHierarchy()) continue;
      gui::BeginComponent(*c);
      c->OnGUI();
      gui::EndComponent();
    }
    gui::EndPass();
  }

  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> walked_;  // the canvases the nodes were gathered under
  uint64_t treeSeen_ = 0;        // TreeChanges() when they were
  std::vector<Node> nodes_;
  std::vector<Vector2> sizes_;   // of each node's element in the latest walk
  std::vector<GameObject*> elements_;
  std::vector<Component*> guiComponents_;
  std::vector<bool> takenByUi_;  // for each pointer event of the frame
  Ref<Button> pressed_;
  Ref<Slider> dragged_;  // the slider a held press moves
};

}  // namespace

void RegisterUiTypes() {
  RegisterClass<RectOffset>("RectOffset");
  RegisterClass<GUIStyleState>("GUIStyleState");
  RegisterClass<GUIStyle>("GUIStyle");
  RegisterClass<GUISkin>("GUISkin");
  RegisterClass<UiCall>("UiCall");
  RegisterClass<RectTransform>("RectTransform");
  RegisterClass<Canvas>("Canvas");
  RegisterClass<Graphic>("Graphic");
  RegisterClass<Image>("Image");
  RegisterClass<Text>("Text");
  RegisterClass<Slider>("Slider");
  RegisterClass<Button>("Button");
  RegisterClass<SceneLoadError>("SceneLoadError");
}

void InstallUi(Engine& engine) { engine.AddSystem(std::make_unique<UiSystem>()); }
