/*
 * Keeps the player's choices in Prefs and turns them back into values the game can use. The number
 * getters clamp or replace what they read, and the sensitivity and steering setters delete the key
 * instead of writing the default. For tilt, Calibrate stores a direction, Neutral reads it back
 * and Tune applies it to each reading. Key bindings are one string per action, and BindKey keeps a
 * key from serving two actions.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace controls {
namespace {
constexpr Vector3 kUpright{0, -1, 0};

// Indexed by Action, so the order must follow the enum; the assertion below catches a wrong count
// but not a wrong order.
constexpr StringKey kActionKeys[] = {kKeyLeft, kKeyRight, kKeyPause, kKeyBack};
static_assert(std::size(kActionKeys) == size_t(Action::Count));

StringKey KeyOf(Action a) { return kActionKeys[std::clamp(int(a), 0, int(Action::Count) - 1)]; }

// A missing key reads as 100, which gives 1. A stored 250 with the range 0 to 1 also gives 1.
float Percent(IntKey k, float lo, float hi) {
  return std::clamp(float(Prefs::Get(k, 100)) / 100.f, lo, hi);
}
}  // namespace

const char* SteerLabel(Steer s) {
  constexpr const char* kLabels[] = {"Auto", "Tilt", "Keys", "Touch buttons", "Mouse"};
  const int i = int(s);
  return i >= 0 && i < int(Steer::Count) ? kLabels[i] : kLabels[0];
}

void DeclareKeys() {
  for (IntKey k : {kSensitivity, kNeutralX, kNeutralY, kNeutralZ, kSteer, kMusicVolume, kEffectsVolume, kRumble,
                   kHelpSeen})
    Prefs::Declare(k);
  for (StringKey k : {kKeyLeft, kKeyRight, kKeyPause, kKeyBack, kPlayerName}) Prefs::Declare(k);
}

float Sensitivity() { return Percent(kSensitivity, kMinSensitivity, kMaxSensitivity); }

void SetSensitivity(float s) {
  // Rounding comes before the comparison, so 1.004 becomes 100 and deletes the key just as 1 does.
  const int percent = int(std::lround(std::clamp(s, kMinSensitivity, kMaxSensitivity) * 100));
  if (percent == 100) Prefs::Delete(kSensitivity);
  else Prefs::Set(kSensitivity, percent);
}

Vector3 Neutral() {
  if (!Prefs::Has(kNeutralX) || !Prefs::Has(kNeutralY) || !Prefs::Has(kNeutralZ)) return kUpright;
  const Vector3 n(float(Prefs::Get(kNeutralX)), float(Prefs::Get(kNeutralY)), float(Prefs::Get(kNeutralZ)));
  // The stored parts were rounded to thousandths, so the vector is brought back to unit length
  // here.
  const float len = glm::length(n);
  return len > 100 ? n / len : kUpright;  // under 0.1 g there is no direction to speak of
}

bool Calibrate(Vector3 reading) {
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) return false;
  const float len = glm::length(reading);
  // Only the direction is kept: a reading of (0.6, -0.8, 0) is stored as 600, -800, 0 whatever its
  // strength was.
  if (!(len > 0.1f)) return false;
  const Vector3 n = reading / len;
  Prefs::Set(kNeutralX, int(std::lround(n.x * 1000)));
  Prefs::Set(kNeutralY, int(std::lround(n.y * 1000)));
  Prefs::Set(kNeutralZ, int(std::lround(n.z * 1000)));
  return true;
}

void ResetCalibration() {
  Prefs::Delete(kNeutralX);
  Prefs::Delete(kNeutralY);
  Prefs::Delete(kNeutralZ);
}

bool Calibrated() { return Neutral() != kUpright; }

Vector3 Tune(Vector3 a, Vector3 neutral, float sensitivity) {
  if (neutral != kUpright) {
    // The shortest turn that carries the neutral direction onto upright, applied to the reading.
    const float d = glm::dot(neutral, kUpright);
    Quaternion q;
    if (d < -0.9999f) q = Quaternion(0, 0, 0, 1);  // held upside down: half a turn about z
    else q = glm::normalize(Quaternion(1 + d, glm::cross(neutral, kUpright)));
    a = q * a;
  }
  // Scaled after the turn, so x is already sideways relative to the player's own neutral pose.
  if (sensitivity != 1) a.x *= sensitivity;
  return a;
}

const char* ActionLabel(Action a) {
  constexpr const char* kLabels[] = {"Steer left", "Steer right", "Pause", "Back"};
  return kLabels[std::clamp(int(a), 0, int(Action::Count) - 1)];
}

bool SameKeyName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string BoundKey(Action a) { return Prefs::Get(KeyOf(a)); }

void BindKey(Action a, std::string_view name) {
  if (name.empty()) return;
  // Clearing must come before the Set below, or the new binding would delete itself.
  for (StringKey k : kActionKeys)
    if (SameKeyName(Prefs::Get(k), name)) Prefs::Delete(k);
  Prefs::Set(KeyOf(a), name);
}

void ResetKeys() {
  for (StringKey k : kActionKeys) Prefs::Delete(k);
}

std::string KeysFor(Action a) {
  // The window's names of the game's own keys; a key bound to any action does that action instead.
  constexpr std::string_view kGameKeys[][2] = {{"Left", "A"}, {"Right", "D"}, {}, {"Escape"}};
  std::string keys = BoundKey(a);
  // If steer left is bound to J and pause to A, steer left gives "J / Left". Rows shorter than two
  // are padded with empty names, which are skipped.
  for (std::string_view key : kGameKeys[std::clamp(int(a), 0, int(Action::Count) - 1)]) {
    if (key.empty() || std::any_of(std::begin(kActionKeys), std::end(kActionKeys),
                                   [&](StringKey k) { return SameKeyName(Prefs::Get(k), key); }))
      continue;
    if (!keys.empty()) keys += " / ";
    keys += key;
  }
  return keys.empty() ? "none" : keys;
}

Steer SteerChoice() {
  const int s = Prefs::Get(kSteer, 0);
  return s >= 0 && s < int(Steer::Count) ? Steer(s) : Steer::Auto;
}

void SetSteerChoice(Steer s) {
  if (s == Steer::Auto) Prefs::Delete(kSteer);
  else Prefs::Set(kSteer, int(s));
}

float MusicVolume() { return Percent(kMusicVolume, 0, 1); }
float EffectsVolume() { return Percent(kEffectsVolume, 0, 1); }
bool RumbleOn() { return Prefs::Get(kRumble, 1) != 0; }

}  // namespace controls
