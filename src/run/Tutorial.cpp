#include "run/Tutorial.h"

#include <cmath>

#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {
const char* const kHintTexts[] = {
    "",
    "TILT TO MOVE\nLEFT/RIGHT",
    "AVOID ROAD \nBLOCKS, CARS \nAND CONVOY",
    "COLLECT COINS",
    "POLICE ARE ON\nTO YOU",
    "COLLECT STARS\nTO AVOID POLICE",
    "COLLECT VOTES",
    "COLLECT VOTES\nAVOID COINS",
    "AVOID CRASHING OTHER\nVEHICLES",
    "COLLECT VOTES \nONLY AND\nAVOID COINS",
    "COLLECT FUEL\nCANS TO FILL\nFUEL METER",
    "FILL THE\nDISTANCE\nMETER TO FULL",
    "TESTING MODE\n EVERTHING DISABLED\nEXCEPT COINS",
};
constexpr int kHintCount = int(sizeof(kHintTexts) / sizeof(kHintTexts[0]));
const char* const kKeysHint = "LEFT/RIGHT KEYS\nTO MOVE";

// The first hint names the controls that steer: the player's chosen input, else what the machine has.
const char* SteeringHint() {
  switch (controls::SteerChoice()) {
    case controls::Steer::Tilt: return kHintTexts[1];
    case controls::Steer::Keys: return kKeysHint;
    case controls::Steer::Touch: return "HOLD THE BUTTONS\nBELOW TO MOVE";
    case controls::Steer::Mouse: return "MOVE THE MOUSE\nLEFT/RIGHT";
    default: break;
  }
  // Without a tilt sensor the player steers with keys (or a mouse or a stick).
  return Input::state().tiltSensor ? kHintTexts[1] : kKeysHint;
}
}  // namespace

// The table is in place from creation, so a request made before this scene-start step still finds it.
Tutorial::Tutorial() : Hints(kHintTexts, kHintTexts + kHintCount), HintCounts(kCountedHints, 0) {}

void Tutorial::Start() {
  HintCounts.assign(kCountedHints, 0);
  if (Hints.size() > 1 && Hints[1] == kHintTexts[1]) Hints[1] = SteeringHint();
  text_ = GetComponent<TextMesh>();
  renderer_ = GetComponent<Renderer>();
  if (renderer_) renderer_->sortingLayerName = "HintLayer";
  c1 = Color::Bytes(255, 235, 4, 0);
  c2 = Color::Bytes(255, 235, 4, 210);
}

void Tutorial::ShowHintTimes(int id, int times) {
  if (t > 0) return;
  ShowHintTimesForced(id, times);
}

void Tutorial::ShowHintTimesForced(int id, int times) {
  // Only ids with a counter can be asked for a number of times.
  if (id < 0 || id >= int(HintCounts.size())) return;
  if (HintCounts[id] < times) {
    ShowHint(id);
    HintCounts[id] += 1;
  }
}

void Tutorial::ShowHint(int id) {
  if (id < 0 || id >= kHintCount) return;  // no such text: keep what is showing
  targetId = id;
  // Drops any waiting request, so ShowHintLater has to come after the call that shows the hint it
  // follows.
  queued = false;
  t = float(HintDisplayTime);
}

void Tutorial::ShowHintLater(int id, int times) {
  queued = true;
  qid = id;
  qtimes = times;
}

void Tutorial::Update() {
  Transform& tr = transform();
  const bool far = Player && Player->transform().position().z < -5.f;
  const float targetZ = far ? farPoint : nearPoint;
  Vector3 p = tr.position();
  p.z = math::Lerp(p.z, targetZ, 0.1f);
  if (const Camera* camera = Camera::main()) {
    // Up or down its own plane to where the camera sees the foot's height (the camera looks down the road).
    const Ray ray = camera->ViewportPointToRay({0.5f, footHeight, 0});
    const float along = std::abs(ray.direction.z) > 1e-4f ? (p.z - ray.origin.z) / ray.direction.z : -1.f;
    if (along > 0 && std::isfinite(along)) p.y = ray.GetPoint(along).y;
  }
  tr.setPosition(p);
  if (text_) text_->fontSize = far ? farSize : nearSize;
  ShowText();
}

void Tutorial::ShowText() {
  if (text_ && targetId >= 0 && targetId < int(Hints.size())) text_->text = Hints[targetId];
  // The text's colour lives in its renderer's material when it has one (the text mesh multiplies by it).
  Color* colour = renderer_ ? &renderer_->material.color : (text_ ? &text_->color : nullptr);
  if (t > 0) {
    if (colour) *colour = math::Lerp(*colour, c2, 0.1f);
  } else {
    if (colour) *colour = math::Lerp(*colour, c1, 0.1f);
    // Raised on every tick without a running hint, so a reader that clears it must start the next
    // hint before this runs again.
    HintFinished = true;
  }
  t -= Time::deltaTime();
  // t keeps falling below zero, which leaves a second for the fade-out. A request whose count is
  // used up stays queued.
  if (t < -1.f && queued) ShowHintTimes(qid, qtimes);
}

void Tutorial::Reflect(TypeBuilder<Tutorial>& b) {
  b.field("Player", &Tutorial::Player)
      .field("HintDisplayTime", &Tutorial::HintDisplayTime)
      .field("farPoint", &Tutorial::farPoint)
      .field("nearPoint", &Tutorial::nearPoint)
      .field("footHeight", &Tutorial::footHeight)
      .field("farSize", &Tutorial::farSize)
      .field("nearSize", &Tutorial::nearSize)
      .field("HintFinished", &Tutorial::HintFinished)
      .field("Hints", &Tutorial::Hints)
      .field("HintCounts", &Tutorial::HintCounts)
      .field("targetId", &Tutorial::targetId)
      .field("t", &Tutorial::t)
      .field("queued", &Tutorial::queued)
      .field("qid", &Tutorial::qid)
      .field("qtimes", &Tutorial::qtimes)
      .field("c1", &Tutorial::c1)
      .field("c2", &Tutorial::c2)
      .op("ShowHintTimes", &Tutorial::ShowHintTimes)
      .op("ShowHintTimesForced", &Tutorial::ShowHintTimesForced)
      .op("ShowHint", &Tutorial::ShowHint)
      .op("ShowHintLater", &Tutorial::ShowHintLater)
      .op("ShowText", &Tutorial::ShowText);
}
