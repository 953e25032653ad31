/*
 * Drives the settings panel and the help panel over it. Each handler stores its value through
 * `controls` or `Prefs` and then calls Refresh, which reads the stored values back into the
 * sliders and labels, so the screen shows what was really kept. The calibration status is outside
 * Refresh and is written by the handlers that change it. The help panel has its own small cycle:
 * ShowHelp notes the click count, Update watches for a dismissal and CloseHelp records that the
 * help was seen.
 */
#include "menus/ControlsScreen.h"

#include <cmath>
#include <cstdio>

#include "menus/ControlsHelp.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace {
// A missing object or one without a Text is skipped, so a scene may leave out any label.
void SetText(GameObject* go, const std::string& s) {
  if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->text = s;
}

// The bounds are the scene's; setting them here would notify the slider's own handler.
void ShowSlider(GameObject* go, float v) {
  // Refresh runs inside the sliders' own handlers, so notifying here would call the handler again
  // from within itself.
  if (Slider* s = go ? go->GetComponent<Slider>() : nullptr) s->SetValueWithoutNotify(v);
}

// Rounds to the nearest whole percent: 0.996 becomes 99.6 and then 100, where a plain cast would
// give 99.
int Percent(float v) { return int(std::lround(v * 100)); }

// A computer steers with keys, mouse or gamepad: only a tilt sensor (or the console's tilt, which stands for
// one) has a pose to calibrate.
bool HasTiltSensor() {
  const Input::State& in = Input::state();
  return in.tiltSensor || in.sensorTilt;
}
constexpr const char* kNoSensor = "No tilt sensor here: nothing to calibrate";

// Stores a volume as a whole percent from 0 to 100. 0.5 is kept as 50, while 1.3 is clamped to 1,
// gives 100 and removes the key.
void SetPercent(IntKey key, float v) {
  const int p = Percent(math::Clamp01(v));
  if (p == 100) Prefs::Delete(key);  // the default needs no key
  else Prefs::Set(key, p);
}
}  // namespace

// The help panel is hidden before the first-start check, since ShowHelp may turn it on again. The
// seen mark is written on closing, so a game left with the help still open shows it again next
// time.
void ControlsScreen::Start() {
  if (Panel) Panel->SetActive(false);
  if (HelpPanel) HelpPanel->SetActive(false);
  if (!Prefs::Has(controls::kHelpSeen)) ShowHelp();  // the first start
}

void ControlsScreen::Update() {
  if (!HelpPanel || !HelpPanel->activeSelf()) return;
  // A tap anywhere is the panel's own (its press closes it; the control beneath never sees it). Any control
  // worked otherwise (a gamepad's, a script's) or the back key dismisses it too; the back key goes no further.
  Input::State& in = Input::state();
  // Compares with the count noted by ShowHelp, so any click since then dismisses the help,
  // whichever button it was on.
  if (!in.backDown && Button::clicks == clicksAtHelp_) return;
  in.backDown = false;
  CloseHelp();
}

void ControlsScreen::Show() {
  if (Panel) Panel->SetActive(true);
  // The missing sensor is tested first, so a machine without one gets that message even if a
  // calibration is stored.
  SetText(CalibrationStatus, !HasTiltSensor()          ? kNoSensor
                             : controls::Calibrated() ? "Calibrated: your own pose steers straight"
                                                      : "Hold the phone as you play, then Calibrate");
  Refresh();
}

void ControlsScreen::Close() {
  if (Panel) Panel->SetActive(false);
}

// Leaves CalibrationStatus alone, otherwise the result that Calibrate or ResetCalibration has just
// written would be lost when they call this.
void ControlsScreen::Refresh() {
  ShowSlider(SensitivitySlider, controls::Sensitivity());
  ShowSlider(MusicSlider, controls::MusicVolume());
  ShowSlider(EffectsSlider, controls::EffectsVolume());
  char buf[32];
  // Two decimals at all times, so 1.5 reads "1.50".
  std::snprintf(buf, sizeof buf, "%.2f", double(controls::Sensitivity()));
  SetText(SensitivityValue, buf);
  SetText(SteerLabel, std::string("Steering: ") + controls::SteerLabel(controls::SteerChoice()));
  SetText(RumbleLabel, controls::RumbleOn() ? "Rumble: On" : "Rumble: Off");
}

void ControlsScreen::SetSensitivity(float value) {
  controls::SetSensitivity(value);
  Refresh();
}

// Takes the unprocessed acceleration as the new neutral pose. A refused reading is reported in the
// status line, and the player can simply try again.
void ControlsScreen::Calibrate() {
  if (!HasTiltSensor()) {
    SetText(CalibrationStatus, kNoSensor);
    return;
  }
  const bool ok = controls::Calibrate(Input::rawAcceleration());
  SetText(CalibrationStatus, ok ? "Calibrated: this pose now steers straight" : "No steady reading: try again");
  Refresh();
}

void ControlsScreen::ResetCalibration() {
  controls::ResetCalibration();
  SetText(CalibrationStatus, "Calibration reset: upright steers straight");
  Refresh();
}

void ControlsScreen::NextSteerChoice() {
  // Steps through the choices and wraps: the last one is Count - 1, adding one gives Count, and
  // the remainder is 0. This needs the enum to run without gaps from 0 with Count at its end.
  const int next = (int(controls::SteerChoice()) + 1) % int(controls::Steer::Count);
  controls::SetSteerChoice(controls::Steer(next));
  Refresh();
}

void ControlsScreen::SetMusicVolume(float value) {
  SetPercent(controls::kMusicVolume, value);
  Refresh();
}

void ControlsScreen::SetEffectsVolume(float value) {
  SetPercent(controls::kEffectsVolume, value);
  Refresh();
}

// Off is stored as 0 and on is the absence of the key, the same rule the volumes follow for their
// default.
void ControlsScreen::ToggleRumble() {
  if (controls::RumbleOn()) Prefs::Set(controls::kRumble, 0);
  else Prefs::Delete(controls::kRumble);
  Refresh();
}

// The text is built at each opening, so it follows a steering choice or key binding changed since
// the last time.
void ControlsScreen::ShowHelp() {
  SetText(HelpText, ControlsHelpText(CurrentInput()));
  if (HelpPanel) HelpPanel->SetActive(true);
  clicksAtHelp_ = Button::clicks;
}

// Sets the seen mark on every close, including when the player opened the help by hand.
void ControlsScreen::CloseHelp() {
  if (HelpPanel) HelpPanel->SetActive(false);
  Prefs::Set(controls::kHelpSeen, 1);
}

void ControlsScreen::Reflect(TypeBuilder<ControlsScreen>& t) {
  using M = ControlsScreen;
  t.field("Panel", &M::Panel)
      .field("HelpPanel", &M::HelpPanel)
      .field("SensitivitySlider", &M::SensitivitySlider)
      .field("MusicSlider", &M::MusicSlider)
      .field("EffectsSlider", &M::EffectsSlider)
      .field("SensitivityValue", &M::SensitivityValue)
      .field("CalibrationStatus", &M::CalibrationStatus)
      .field("SteerLabel", &M::SteerLabel)
      .field("RumbleLabel", &M::RumbleLabel)
      .field("HelpText", &M::HelpText)
      .op("Show", &M::Show)
      .op("Close", &M::Close)
      .op("SetSensitivity", &M::SetSensitivity)
      .op("Calibrate", &M::Calibrate)
      .op("ResetCalibration", &M::ResetCalibration)
      .op("NextSteerChoice", &M::NextSteerChoice)
      .op("SetMusicVolume", &M::SetMusicVolume)
      .op("SetEffectsVolume", &M::SetEffectsVolume)
      .op("ToggleRumble", &M::ToggleRumble)
      .op("ShowHelp", &M::ShowHelp)
      .op("CloseHelp", &M::CloseHelp);
}
