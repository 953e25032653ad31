/*
 * Runs interface bindings by operation name and works out where elements stand on the screen.
 * Canvas::LayoutNow fits the canvas to the window, then walks down the tree, passing each
 * element's size to its children so that a parent is settled before them. Sliders and buttons
 * report to game code through InvokeUiCalls. A slider's UpdateVisuals writes anchors or a fill
 * amount; changed anchors move the element at a later layout. An element's anchored position and
 * its transform mirror each other, and lastLocal_ shows whether the transform has moved since they
 * last agreed.
 */
#include "platform/Ui.h"

#include "platform/GameObject.h"
#include "platform/InterfaceSound.h"
#include "platform/Log.h"
#include "platform/Screen.h"

// ---- Bound calls

void UiCall::Reflect(TypeBuilder<UiCall>& t) {
  t.field("target", &UiCall::target)
      .field("method", &UiCall::method)
      .field("stringArgument", &UiCall::stringArgument)
      .field("floatArgument", &UiCall::floatArgument)
      .field("intArgument", &UiCall::intArgument)
      .field("boolArgument", &UiCall::boolArgument);
}

namespace {
/// The argument an operation of one argument gets from a binding.
Value ArgumentFor(const UiCall& call, const OpInfo& op, const Value* eventValue, GameObject* target) {
  const Kind k = op.args[0].kind;
  // The event's value goes before the binding's own arguments if its kind fits. Float and Int pass
  // for each other without conversion here; a Float event for a String operation falls through to
  // stringArgument.
  if (eventValue && !eventValue->isNone()) {
    const Kind e = eventValue->kind();
    const bool numeric = e == Kind::Float || e == Kind::Int;
    if (k == e || (numeric && (k == Kind::Float || k == Kind::Int))) return *eventValue;
  }
  switch (k) {
    case Kind::String: return Value(call.stringArgument);
    case Kind::Float: return Value(call.floatArgument);
    case Kind::Int: return Value(call.intArgument);
    case Kind::Bool: return Value(call.boolArgument);
    // An operation that takes an object gets the one its own component sits on.
    case Kind::Object: return Value(target);
    default: return Value();
  }
}

bool InvokeOn(const UiCall& call, Component* c, std::string_view opName, const Value* eventValue) {
  if (!c || !c->alive()) return false;
  const OpInfo* op = c->type()->FindOp(opName);
  if (!op || op->args.size() > 1) return false;
  // The operation found here is called straight away (a live component, at most one argument).
  const Value arg = op->args.empty() ? Value() : ArgumentFor(call, *op, eventValue, &c->gameObject());
  // The count tells the operation whether to read `arg`; with no parameters it is 0 and `arg` is
  // an empty value.
  return op->invoke(static_cast<void*>(c), &arg, op->args.size());
}
}  // namespace

bool UiCall::Invoke(const Value* eventValue) const {
  GameObject* go = target.get();
  // True once one component has accepted the call. The loop below puts the call before the ||, so
  // the remaining components are still called after a success.
  bool ok = false;
  if (go && !method.empty()) {
    const std::string_view m = method;
    // Splits at the last dot: "A.B.Click" is operation "Click" on the component of class "A.B". A
    // name without a dot is tried on the target's components in turn.
    const size_t dot = m.rfind('.');
    if (dot != std::string_view::npos) {
      const TypeInfo* cls = Registry::Get().Find(m.substr(0, dot));
      ok = cls && InvokeOn(*this, go->GetComponent(cls), m.substr(dot + 1), eventValue);
    } else {
      // Every component of the target that has the operation (index loop: a call may add components).
      for (size_t i = 0; i < go->components().size() && go->alive(); ++i)
        ok = InvokeOn(*this, go->components()[i].get(), m, eventValue) || ok;
    }
  }
  // Logged once per binding, so a button pressed again and again does not fill the log. A binding
  // without a target fails silently.
  if (!ok && !warned && go) {
    warned = true;
    Log::Write("UI binding " + method + " on " + go->name + " has no receiver");
  }
  return ok;
}

void InvokeUiCalls(const std::vector<UiCall>& calls, const Value* eventValue) {
  // A call may change the list's owner (destroy it): read the size each time.
  for (size_t i = 0; i < calls.size(); ++i) calls[i].Invoke(eventValue);
}

// ---- RectTransform

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .property<Vector2>("anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
                         [](RectTransform& r, Vector2 p) { r.setAnchoredPosition(p); })
      .readonly<Vector2>("size", [](RectTransform& r) { return r.size(); })
      .op("Layout", &RectTransform::Layout);
}

const RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  const RectTransform* seen = parentRect_.get();
  // Looked up again when the parent changes or the cached handle yields nothing. A parent without
  // a RectTransform is therefore searched on each call, and one that gains it later is noticed.
  if (parent != parentSeen_ || !seen) {
    parentSeen_ = parent;
    parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    seen = parentRect_.get();
  }
  return seen;
}

Vector2 RectTransform::ParentSizeAndOrigin(Vector2& origin, const Vector2* parentSize) const {
  origin = Vector2(0);
  const RectTransform* p = ParentRect();
  if (!p) return Vector2(0);
  // A size passed in saves asking the parent, whose size() would in turn climb the chain of its
  // own parents.
  const Vector2 s = parentSize ? *parentSize : p->size();
  // The parent's pivot is its local zero, so this is its bottom-left corner: size 200 by 100 with
  // pivot (0.5, 0.5) gives (-100, -50).
  origin = -p->pivot * s;
  return s;
}

Vector2 RectTransform::AnchorPoint(const Vector2* parentSize) const {
  Vector2 origin;
  const Vector2 ps = ParentSizeAndOrigin(origin, parentSize);
  return AnchorIn(origin, ps);
}

Vector2 RectTransform::size() const { return SizeWithin(nullptr); }

Vector2 RectTransform::SizeWithin(const Vector2* parentSize) const {
  Vector2 origin;
  const Vector2 ps = ParentSizeAndOrigin(origin, parentSize);
  return SizeIn(ps);
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  // Relative to the pivot: size 200 by 100 with pivot (0.5, 0) gives x -100 and y 0.
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SyncFromTransform() const {
  // The transform moved since the anchored position was last applied: it is the truth now.
  if (!synced_) return;
  const Vector3 lp = transform().localPosition();
  // Exact comparison works because lastLocal_ was read back from the transform, so an unmoved one
  // matches to the bit.
  if (lp.x == lastLocal_.x && lp.y == lastLocal_.y) return;
  lastLocal_ = Vector2(lp.x, lp.y);
  // The reverse of setAnchoredPosition: with the anchor point at (100, 0), a local position of
  // (130, 20) gives (30, 20).
  anchoredPosition_ = lastLocal_ - AnchorPoint();
}

Vector2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  // One bad component refuses the whole write, which keeps NaN and infinity out of the transform
  // and its children.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  anchoredPosition_ = p;
  const Vector2 at = AnchorPoint() + p;
  Transform& tf = transform();
  tf.setLocalPosition(Vector3(at, tf.localPosition().z));
  const Vector3 lp = tf.localPosition();
  // Records the write just made, so that SyncFromTransform does not take it for a move from
  // outside.
  lastLocal_ = Vector2(lp.x, lp.y);
  synced_ = true;
}

void RectTransform::Awake() {
  // Until now the scene data's anchored position (or its default) stands; from now on moves count.
  if (synced_) return;
  const Vector3 lp = transform().localPosition();
  // Only the starting point is recorded. The anchored position reaches the transform at the next
  // layout, or earlier through setAnchoredPosition.
  lastLocal_ = Vector2(lp.x, lp.y);
  synced_ = true;
}

Vector2 RectTransform::LayoutWithin(const Vector2* parentSize) {
  // The parent is looked up once for the place and the size alike.
  const RectTransform* p = ParentRect();
  const Vector2 ps = p ? (parentSize ? *parentSize : p->size()) : Vector2(0);
  // A root canvas places itself over the screen; a canvas inside another is an element of it.
  if (!p && gameObject().GetComponent<Canvas>()) return SizeIn(ps);
  return Place(p, ps);
}

Vector2 RectTransform::Place(const RectTransform* p, Vector2 ps) {
  Transform& tf = transform();
  const Vector3 lp = tf.localPosition();
  // A move from outside must become the new anchored position before the place is worked out, or
  // the layout would put the element back.
  if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y)) SyncFromTransform();  // moved since
  const Vector2 at = AnchorIn(p ? -p->pivot * ps : Vector2(0), ps) + anchoredPosition_;
  // Skipping an unchanged place avoids Touch(), which would mark the whole subtree stale on each
  // layout.
  if (lp.x != at.x || lp.y != at.y) tf.setLocalPosition(Vector3(at, lp.z));
  const Vector3 now = tf.localPosition();
  lastLocal_ = Vector2(now.x, now.y);
  synced_ = true;
  return SizeIn(ps);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect r = rect();
  const Matrix4 m = transform().localToWorld();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(local[i], 0, 1));
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  Vector3 w[4];
  GetWorldCorners(w);
  const float h = float(Screen::height());
  // World corners run bottom-left, top-left, top-right, bottom-right.
  const int order[4] = {1, 2, 3, 0};
  // Gives top-left, top-right, bottom-right, bottom-left, with y counted down from the top: on a
  // screen 1000 high, world y 900 becomes 100.
  for (int i = 0; i < 4; ++i) out[i] = Vector2(w[order[i]].x, h - w[order[i]].y);
}

namespace {
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
/// Inside a convex quad given in order; a collapsed quad holds nothing.
bool QuadContains(const Vector2 c[4], Vector2 p) {
  // Twice the signed area, from the two triangles that share corner 0: a 2 by 1 rectangle gives 4
  // or -4 by its winding.
  const float area = Cross(c[1] - c[0], c[2] - c[0]) + Cross(c[2] - c[0], c[3] - c[0]);
  // The negated comparison also turns away NaN corners, which would otherwise pass the sign test
  // below as neither positive nor negative.
  if (!(std::fabs(area) > 1e-6f)) return false;
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    // The sign tells the side of the edge on which the point lies. Inside, the signs agree for
    // either winding, so mirrored elements work too; a zero, on the edge itself, counts as inside.
    const float s = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
    pos = pos || s > 0;
    neg = neg || s < 0;
  }
  return !(pos && neg);
}
}  // namespace

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  Vector2 c[4];
  GetScreenCorners(c);
  return QuadContains(c, p);
}

// ---- Canvas

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("sortingOrder", &Canvas::sortingOrder)
      .readonly<float>("scaleFactor", [](Canvas& c) { return c.scaleFactor(); })
      .op("LayoutNow", &Canvas::LayoutNow);
}

float Canvas::scaleFactor() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  // A reference size of zero or less falls back to 768 by 1024, one axis at a time.
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 768.f;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1024.f;
  // The smaller ratio keeps the whole reference area visible: a window of 1536 by 1536 against 768
  // by 1024 gives min(2, 1.5) = 1.5.
  const float s = std::min(w / rw, h / rh);
  // FitScreen divides by this factor, so a window without size yields 1 instead of 0.
  return std::isfinite(s) && s > 0 ? s : 1.f;
}

void Canvas::FitScreen() {
  // A screen-space canvas ignores the objects it hangs under: its world pose is the screen's.
  Transform& tf = transform();
  const float w = float(Screen::width()), h = float(Screen::height()), s = scaleFactor();
  const Vector3 pos(w * 0.5f, h * 0.5f, 0);
  Vector3 scale(s, s, 1);
  if (const Transform* parent = tf.parent()) {
    const Vector3 ps = parent->lossyScale();
    // Divides out the parents' scale: a factor of 1.5 under a parent scaled by 3 needs a local
    // scale of 0.5. A parent axis scaled to almost nothing is left out to avoid dividing by zero.
    for (int i = 0; i < 3; ++i) scale[i] = std::fabs(ps[i]) > 1e-6f ? scale[i] / ps[i] : scale[i];
  }
  // The tolerances here and below keep rounding noise from rewriting the pose, and so staling the
  // whole canvas, on each layout.
  if (glm::length(tf.position() - pos) > 1e-3f) tf.setPosition(pos);
  const Quaternion q = tf.rotation();
  // q and -q are the same rotation, so a w near either 1 or -1 means the canvas is not turned.
  if (std::fabs(q.w) < 1 - 1e-6f) tf.setRotation(Quaternion(1, 0, 0, 0));
  if (glm::length(tf.localScale() - scale) > 1e-6f) tf.setLocalScale(scale);
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f);
    // The window in canvas units: 1536 by 1536 at a factor of 1.5 is 1024 by 1024, so the axis
    // with room to spare gets more than its reference length.
    rt->sizeDelta = Vector2(w / s, h / s);
  }
}

namespace {
void LayoutTree(GameObject& go, const Vector2* parentSize) {
  Vector2 size;
  // Stays null for an object without a RectTransform. Its children then get no size from it, and
  // as ParentRect looks just one level up, they are laid out against a zero-sized parent.
  const Vector2* own = nullptr;
  if (RectTransform* rt = go.GetComponent<RectTransform>()) {
    size = rt->LayoutWithin(parentSize);
    own = &size;
  }
  const auto& kids = go.transform().children();
  for (size_t i = 0; i < kids.size(); ++i) LayoutTree(kids[i]->gameObject(), own);
}
}  // namespace

void Canvas::LayoutNow() {
  // Must come first: it sets the anchors, pivot and size from which the walk starts.
  FitScreen();
  LayoutTree(gameObject(), nullptr);
}

// ---- Graphics

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("preserveAspect", &Image::preserveAspect)
      .field("filled", &Image::filled)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount);
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("wordWrap", &Text::wordWrap)
      .field("font", &Text::font)
      .field("outlineColor", &Text::outlineColor);
}

// ---- Slider

void Slider::Reflect(TypeBuilder<Slider>& t) {
  // Bounds before the value, so that a scene file's value is clamped by its own bounds.
  t.property<float>("minValue", [](Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.setMinValue(v); })
      .property<float>("maxValue", [](Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.setMaxValue(v); })
      .property<bool>("wholeNumbers", [](Slider& s) { return s.wholeNumbers(); }, [](Slider& s, bool w) { s.setWholeNumbers(w); })
      .property<float>("value", [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); })
      .readonly<float>("normalizedValue", [](Slider& s) { return s.normalizedValue(); })
      .field("onValueChanged", &Slider::onValueChanged)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("interactable", &Slider::interactable)
      .op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

float Slider::Constrain(float v) const {
  v = math::Clamp(v, min_, max_);
  // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (whole_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;  // a broken reading keeps the meter where it is
  v = Constrain(v);
  // Compared after constraining, so pushing a slider past its end notifies nobody. It also ends
  // the recursion when a handler sets the same value again.
  if (v == value_) return;
  // Stored before the bindings run, so a handler that asks for value() gets the new one.
  value_ = v;
  if (notify && awoken()) {  // changes while a scene file is read notify nobody
    const Value arg(v);
    InvokeUiCalls(onValueChanged, &arg);
  }
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::setMinValue(float v) {
  if (!std::isfinite(v) || v == min_) return;
  min_ = v;
  Set(value_, true);
}

void Slider::setMaxValue(float v) {
  if (!std::isfinite(v) || v == max_) return;
  max_ = v;
  // Brings the value inside the new bound: lowering the maximum from 10 to 5 with the value at 8
  // sets it to 5 and notifies. A value that still fits causes no call.
  Set(value_, true);
}

void Slider::setWholeNumbers(bool w) {
  if (w == whole_) return;
  whole_ = w;
  // Switching on rounds the current value at once; switching off leaves it as it is.
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal bounds give 0 instead of a division by zero. Otherwise 15 between 10 and 30 gives 0.25.
  if (std::fabs(max_ - min_) < 1e-12f) return 0;
  return math::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = direction == LeftToRight || direction == RightToLeft ? 0 : 1;
  const bool reverse = direction == RightToLeft || direction == TopToBottom;
  // Both anchors meet in one point, so the handle keeps its own length along the axis: at 0.25 it
  // stands at 0.25, or at 0.75 when reversed.
  if (RectTransform* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1 - n : n;
  RectTransform* fill = fillRect.get();
  if (!fill) return;
  // A filled image shows the amount itself and keeps its anchors. The slider's direction is not
  // applied to it, so the image's own fill settings decide which side it grows from.
  if (Image* img = fill->GetComponent<Image>(); img && img->filled) {
    img->fillAmount = n;
    return;
  }
  // A plain fill is stretched between its anchors: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
  // reversed.
  fill->anchorMin[axis] = reverse ? 1 - n : 0;
  fill->anchorMax[axis] = reverse ? 1 : n;
}

// ---- Button

void Button::Reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .op("Click", &Button::Click);
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Counted before the bindings run, so a handler already sees this click.
  ++clicks;
  InterfaceSound::ButtonClick();
  InvokeUiCalls(onClick);
}

// ---- Screen points and rectangles

namespace RectTransformUtility {

bool RayToWorldPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction, Vector3& worldPoint) {
  worldPoint = Vector3(0);
  if (!rect || !rect->alive()) return false;
  const Transform& tf = rect->transform();
  const Vector3 n = tf.rotation() * Vector3(0, 0, 1), p0 = tf.position();
  const float denom = glm::dot(direction, n);
  if (!(std::fabs(denom) > 1e-6f)) return false;
  // In lengths of `direction`, which need not be normalized: from z -10 along (0, 0, 2), the plane
  // z = 0 is met at t = 5. The plane has no edges here, so the point may lie outside the
  // rectangle.
  const float t = glm::dot(p0 - origin, n) / denom;
  if (!std::isfinite(t)) return false;
  worldPoint = origin + direction * t;
  // A plane behind the origin returns false, though worldPoint already holds the point where the
  // line meets it.
  return t >= 0;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, std::nullptr_t, Vector3& worldPoint) {
  // A screen-space canvas: the screen is the plane z = 0 seen straight on, and the ray may meet the
  // element's plane on either side.
  worldPoint = Vector3(0);
  if (!rect || !rect->alive()) return false;
  const Transform& tf = rect->transform();
  const Vector3 n = tf.rotation() * Vector3(0, 0, 1), p0 = tf.position(), origin(screenPoint, 0), dir(0, 0, 1);
  const float denom = glm::dot(dir, n);
  // An element turned edge-on to the screen has no single point under the pointer.
  if (!(std::fabs(denom) > 1e-6f)) return false;
  const float t = glm::dot(p0 - origin, n) / denom;
  if (!std::isfinite(t)) return false;
  // x and y stay those of the screen point; z alone follows the element's tilt.
  worldPoint = origin + dir * t;
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  if (!rect || !rect->alive()) return false;
  // This point counts y from the bottom, ContainsScreenPoint from the top: on a screen 1000 high,
  // 900 becomes 100.
  return rect->ContainsScreenPoint(Vector2(screenPoint.x, float(Screen::height()) - screenPoint.y));
}

}  // namespace RectTransformUtility
