/*
 * Lets the player rebind four actions through a handshake with the input state. Capture raises
 * `capturingKey` and notes the action in `capturing_`; once the flag is down again, Update takes
 * `capturedKey` as the new binding, or an empty one as a cancel. Closing the screen, resetting the
 * keys or destroying the component ends a running capture, so the keyboard is not left waiting.
 */
#include "menus/KeysScreen.h"

#include "platform/Input.h"
#include "platform/Ui.h"

namespace {
void SetText(GameObject* go, const std::string& s) {
  if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->text = s;
}

constexpr const char* kHint = "Press a row, then the key for it";
}  // namespace

// A screen that goes with its scene while it waits must not leave the keys captured.
KeysScreen::~KeysScreen() {
  // Lowers the flag only if this screen raised it.
  if (capturing_ >= 0) Input::state().capturingKey = false;
}

void KeysScreen::Start() {
  if (Panel) Panel->SetActive(false);
}

void KeysScreen::Show() {
  if (Panel) Panel->SetActive(true);
  SetText(Status, kHint);
  Refresh();
}

// The capture ends before the panel hides, since a key pressed later would otherwise still be
// bound.
void KeysScreen::Close() {
  StopCapture();
  if (Panel) Panel->SetActive(false);
}

// Clears the last key first, so that an old one is not mistaken for the answer. Calling it for
// another row while one waits just moves the capture there.
void KeysScreen::Capture(controls::Action a) {
  Input::State& in = Input::state();
  in.capturingKey = true;
  in.capturedKey.clear();
  capturing_ = int(a);
  SetText(Status, "Now press the key (Escape cancels)");
  Refresh();
}

void KeysScreen::StopCapture() {
  Input::state().capturingKey = false;
  capturing_ = -1;
}

void KeysScreen::Update() {
  Input::State& in = Input::state();
  // A back button (a phone's, a gamepad's) gives up a capture as Escape does, else closes the screen; it goes
  // no further back.
  if (in.backDown && Panel && Panel->activeSelf()) {
    in.backDown = false;
    // With no row waiting, back closes the screen. Otherwise the two lines below imitate a cancel,
    // and the code further down finishes it in the same frame.
    if (capturing_ < 0) return Close();
    in.capturingKey = false;
    in.capturedKey.clear();
  }
  // Goes on only when a row was waiting and the input side has finished.
  if (capturing_ < 0 || in.capturingKey) return;
  const auto action = controls::Action(capturing_);
  if (!in.capturedKey.empty()) {
    controls::BindKey(action, in.capturedKey);
    SetText(Status, std::string(controls::ActionLabel(action)) + ": " + in.capturedKey);
  } else {
    SetText(Status, kHint);
  }
  in.capturedKey.clear();
  // Must come before Refresh, which would otherwise still draw "..." on the row instead of its
  // key.
  capturing_ = -1;
  Refresh();
}

void KeysScreen::ResetKeys() {
  // Stops a waiting row first, so the next key pressed cannot change the bindings just reset.
  StopCapture();
  controls::ResetKeys();
  SetText(Status, "The game's own keys again");
  Refresh();
}

void KeysScreen::Refresh() {
  using controls::Action;
  const std::pair<GameObject*, Action> rows[] = {{SteerLeftLabel.get(), Action::SteerLeft},
                                                 {SteerRightLabel.get(), Action::SteerRight},
                                                 {PauseLabel.get(), Action::Pause},
                                                 {BackLabel.get(), Action::Back}};
  for (const auto& [label, action] : rows) {
    // With `capturing_` at -1 no row matches, and all of them show their keys.
    const bool waiting = capturing_ == int(action);
    SetText(label, std::string(controls::ActionLabel(action)) + ": " + (waiting ? "..." : controls::KeysFor(action)));
  }
}

void KeysScreen::Reflect(TypeBuilder<KeysScreen>& t) {
  using M = KeysScreen;
  t.field("Panel", &M::Panel)
      .field("SteerLeftLabel", &M::SteerLeftLabel)
      .field("SteerRightLabel", &M::SteerRightLabel)
      .field("PauseLabel", &M::PauseLabel)
      .field("BackLabel", &M::BackLabel)
      .field("Status", &M::Status)
      .op("Show", &M::Show)
      .op("Close", &M::Close)
      .op("BindSteerLeft", &M::BindSteerLeft)
      .op("BindSteerRight", &M::BindSteerRight)
      .op("BindPause", &M::BindPause)
      .op("BindBack", &M::BindBack)
      .op("ResetKeys", &M::ResetKeys);
}
