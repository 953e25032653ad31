/*
 * Runs timed changes of a number, a position or a scale from a shared pool of slots. Starting a
 * tween fills a free slot and returns a handle of slot index and id, and the handle's options
 * apply only while that id still occupies the slot. Advance steps each slot once per frame, writes
 * the pose and sends the named operations. Those operations may start or end tweens, so slot
 * references must not be kept across a send.
 */
#include "platform/Tween.h"

#include <cstring>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Messages.h"

namespace {

enum class TweenKind : uint8_t { Value, Move, Scale };

constexpr size_t kNameCapacity = 64;

/// An operation name held without a heap string, so that starting tweens allocates nothing.
struct OpName {
  char text[kNameCapacity] = {};
  uint8_t length = 0;
  bool Set(std::string_view s) {
    // The longest name that fits has 63 characters; a longer one leaves the stored name as it was.
    if (s.size() >= kNameCapacity) return false;
    std::memcpy(text, s.data(), s.size());
    length = uint8_t(s.size());
    return true;
  }
  std::string_view view() const { return {text, length}; }
};

struct Slot {
  uint32_t id = 0;  // 0: free
  TweenKind kind = TweenKind::Value;
  Ease ease = Ease::EaseOutExpo;
  bool started = false;
  Ref<GameObject> target;
  float from = 0, to = 0;
  Vector3 from3{0}, to3{0};
  float time = 0, delay = 0, elapsed = 0;
  // Tick at which the tween was started; Advance skips slots born in the current tick, so a tween
  // started by a callback first moves on the next call.
  uint64_t born = 0;
  // The explicit flags tell "no receiver given", which means the tweened object, from a given
  // receiver that has since gone.
  bool updateSet = false, updateExplicit = false, completeSet = false, completeExplicit = false;
  Ref<GameObject> updateReceiver, completeReceiver;
  OpName updateOp, completeOp;
};

struct Pool {
  Pool() { slots.reserve(64); }  // room for every tween the game runs at once, taken at start-up
  std::vector<Slot> slots;
  uint32_t nextId = 1;
  uint64_t tick = 0;
  // Count of slots with a non-zero id; Start and Free keep it in step.
  size_t active = 0;
};
Pool& P() {
  static Pool p;
  return p;
}

// A reused slot carries a new id, so an old handle finds nothing. The pointer holds only until the
// pool grows.
Slot* Resolve(uint32_t slot, uint32_t id) {
  Pool& p = P();
  if (id == 0 || slot >= p.slots.size() || p.slots[slot].id != id) return nullptr;
  return &p.slots[slot];
}

void Free(Slot& s) {
  // Makes a second call harmless, which keeps the active count from dropping twice.
  if (s.id == 0) return;
  s.id = 0;
  s.target = nullptr;
  s.updateReceiver = nullptr;
  s.completeReceiver = nullptr;
  --P().active;
}

// Hands back the filled slot through out, or null and an empty handle when the target is missing
// or dead. The slot is reset completely, so no option of its last tween carries over.
TweenHandle Start(TweenKind kind, GameObject* target, float time, Slot*& out) {
  out = nullptr;
  if (!target || !target->alive()) return {};
  Pool& p = P();
  // A new tween of the same kind on the same object takes over from the running one.
  for (Slot& s : p.slots)
    if (s.id && s.kind == kind && s.target.get() == target) Free(s);
  size_t index = p.slots.size();
  for (size_t i = 0; i < p.slots.size(); ++i)
    if (p.slots[i].id == 0) { index = i; break; }
  if (index == p.slots.size()) p.slots.emplace_back();
  Slot& s = p.slots[index];
  s = Slot();
  s.id = p.nextId++;
  // On wrap-around 0 is skipped, since it marks a free slot.
  if (p.nextId == 0) p.nextId = 1;
  s.kind = kind;
  s.target = target;
  // A zero, negative or non-finite time becomes 0, which finishes on the first step after the
  // delay.
  s.time = time > 0 && std::isfinite(time) ? time : 0.f;
  s.born = p.tick;
  ++p.active;
  out = &s;
  return {uint32_t(index), s.id};
}

Vector3 Mix(Vector3 a, Vector3 b, float e) { return a + (b - a) * e; }

}  // namespace

float EaseValue(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  constexpr float kPi = 3.14159265358979f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseInQuad: return t * t;
    case Ease::EaseOutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::EaseInCubic: return t * t * t;
    case Ease::EaseOutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case Ease::EaseInOutCubic: { const float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    case Ease::EaseInSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::EaseOutSine: return std::sin(t * kPi * 0.5f);
    case Ease::EaseInOutSine: return 0.5f * (1 - std::cos(t * kPi));
    // A bare power would start at 2^-10, not 0. The linear term removes exactly that at t = 0 and
    // fades to nothing at t = 1; the ease-out mirrors it.
    case Ease::EaseInExpo: return std::pow(2.f, 10 * (t - 1)) - 0.0009765625f * (1 - t);
    case Ease::EaseOutExpo: return 1 - std::pow(2.f, -10 * t) + 0.0009765625f * t;
    case Ease::EaseInOutExpo:
      return t < 0.5f ? 0.5f * EaseValue(Ease::EaseInExpo, 2 * t) : 0.5f + 0.5f * EaseValue(Ease::EaseOutExpo, 2 * t - 1);
    case Ease::EaseOutBack: {
      const float c = 1.70158f, u = t - 1;
      // Overshoots on purpose: it peaks near 1.1 at about t = 0.58 and then settles back to 1.
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
    case Ease::EaseOutBounce: {
      // Four parabolas that meet at 1: at t = 1 / 2.75 both the first and the second give 1, and
      // the second then dips to 0.75.
      if (t < 1 / 2.75f) return 7.5625f * t * t;
      if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
      if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
      t -= 2.625f / 2.75f;
      return 7.5625f * t * t + 0.984375f;
    }
  }
  return t;
}

TweenHandle& TweenHandle::delay(float seconds) {
  if (Slot* s = Resolve(slot_, id_)) s->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0.f;
  return *this;
}

TweenHandle& TweenHandle::ease(Ease e) {
  if (Slot* s = Resolve(slot_, id_)) s->ease = e;
  return *this;
}

TweenHandle& TweenHandle::onUpdate(GameObject* receiver, std::string_view operation) {
  if (Slot* s = Resolve(slot_, id_)) {
    // A name that is too long is logged and any earlier callback stays in force.
    if (!s->updateOp.Set(operation)) {
      Log::Write("Tween callback name too long: " + std::string(operation));
      return *this;
    }
    s->updateSet = true;
    s->updateExplicit = receiver != nullptr;
    s->updateReceiver = receiver;
  }
  return *this;
}

TweenHandle& TweenHandle::onComplete(GameObject* receiver, std::string_view operation) {
  if (Slot* s = Resolve(slot_, id_)) {
    if (!s->completeOp.Set(operation)) {
      Log::Write("Tween callback name too long: " + std::string(operation));
      return *this;
    }
    s->completeSet = true;
    s->completeExplicit = receiver != nullptr;
    s->completeReceiver = receiver;
  }
  return *this;
}

bool TweenHandle::running() const { return Resolve(slot_, id_) != nullptr; }

void TweenHandle::Cancel() {
  if (Slot* s = Resolve(slot_, id_)) Free(*s);
}

namespace Tween {

TweenHandle ValueTo(GameObject* target, float from, float to, float time) {
  Slot* s;
  TweenHandle h = Start(TweenKind::Value, target, time, s);
  if (s) {
    s->from = from;
    s->to = to;
  }
  return h;
}

TweenHandle MoveTo(GameObject* target, Vector3 worldPosition, float time) {
  Slot* s;
  TweenHandle h = Start(TweenKind::Move, target, time, s);
  if (s) s->to3 = worldPosition;
  return h;
}

TweenHandle ScaleTo(GameObject* target, Vector3 localScale, float time) {
  Slot* s;
  TweenHandle h = Start(TweenKind::Scale, target, time, s);
  if (s) s->to3 = localScale;
  return h;
}

void Stop(GameObject* target) {
  for (Slot& s : P().slots)
    if (s.id && s.target.get() == target) Free(s);
}

size_t Count() { return P().active; }

// Ticks even when dt is 0. A negative or non-finite dt counts as 0, so elapsed time never runs
// backwards.
void Advance(float dt) {
  Pool& p = P();
  const uint64_t now = ++p.tick;
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  // Index loop: callbacks may start tweens (which may grow the pool) or end this one.
  for (size_t i = 0; i < p.slots.size(); ++i) {
    if (p.slots[i].id == 0 || p.slots[i].born >= now) continue;
    Slot& s = p.slots[i];
    GameObject* target = s.target.get();
    if (!target) {  // its object was destroyed: end without callbacks
      Free(s);
      continue;
    }
    float step = dt;
    if (s.delay > 0) {
      s.delay -= step;
      if (s.delay > 0) continue;
      // Time left over after the delay goes into the motion: a delay of 0.03 with a step of 0.05
      // moves the tween by 0.02.
      step = -s.delay;
      s.delay = 0;
    }
    Transform& tf = target->transform();
    // The start pose is read on the first step after the delay, so moves made while waiting are
    // taken into account.
    if (!s.started) {
      s.started = true;
      if (s.kind == TweenKind::Move) s.from3 = tf.position();
      if (s.kind == TweenKind::Scale) s.from3 = tf.localScale();
    }
    s.elapsed += step;
    // The final step writes the end value itself, which avoids rounding from the easing.
    const bool done = s.time <= 0 || s.elapsed >= s.time;
    const float e = done ? 1.f : EaseValue(s.ease, s.elapsed / s.time);
    float value = 0;
    switch (s.kind) {
      case TweenKind::Value: value = done ? s.to : s.from + (s.to - s.from) * e; break;
      case TweenKind::Move: tf.setPosition(done ? s.to3 : Mix(s.from3, s.to3, e)); break;
      case TweenKind::Scale: tf.setLocalScale(done ? s.to3 : Mix(s.from3, s.to3, e)); break;
    }
    // The update callback may cancel this tween or let another take its slot; comparing ids
    // afterwards detects both.
    const uint32_t id = s.id;
    if (s.updateSet) {
      GameObject* receiver = s.updateExplicit ? s.updateReceiver.get() : target;
      const OpName op = s.updateOp;  // the slot may be reused by the callback
      if (s.kind == TweenKind::Value) SendMessage(receiver, op.view(), Value(value));
      else SendMessage(receiver, op.view());
    }
    if (!done) continue;
    // Fetched again because the callback may have grown the pool and moved the slots.
    Slot& after = p.slots[i];
    if (after.id != id) continue;  // the update callback replaced or cancelled it
    const bool complete = after.completeSet;
    GameObject* receiver = after.completeExplicit ? after.completeReceiver.get() : after.target.get();
    const OpName op = after.completeOp;
    // Freed before the completion is sent, so the callback sees this tween as ended and can start
    // another on the same object. Receiver and name are copied out first because freeing clears
    // the references.
    Free(after);
    if (complete) SendMessage(receiver, op.view());
  }
}

void Clear() {
  // Slots stay in the pool and ids keep counting, so handles from before do not match later
  // tweens.
  for (Slot& s : P().slots) Free(s);
}

}  // namespace Tween
